// Scenarios of the player: eight-way walking, the animations, opposite keys, the action.
#include <cmath>
#include <string>
#include <vector>

#include "cell_pictures.h"
#include "game/player.h"
#include "game_fixture.h"
#include "ku/system.h"

namespace {

using kuSystem::kVkDown;
using kuSystem::kVkLeft;
using kuSystem::kVkRight;
using kuSystem::kVkUp;
constexpr int kVkC = 'C';

// Consecutive runs of a recorded value: (value, length).
std::vector<std::pair<int, int>> runs(const std::vector<int>& values) {
  std::vector<std::pair<int, int>> out;
  for (int v : values) {
    if (!out.empty() && out.back().first == v) {
      ++out.back().second;
    } else {
      out.push_back({v, 1});
    }
  }
  return out;
}

struct WalkCase {
  const char* name;
  std::vector<int> keys;
  float dx, dy;  // pixels per second
  int facing;
};

class Walking : public GameTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, HeldArrowsMoveThePrincessAt100PixelsPerSecondOfGameTime) {
  const WalkCase& c = GetParam();
  start_and_first_frame();
  for (int vk : c.keys) hold(vk);
  // The frame a key goes down it only counts as pressed: no step yet.
  frames(1);
  EXPECT_EQ(player.player_x, 300.0f);
  EXPECT_EQ(player.player_y, 430.0f);
  frames(60);
  EXPECT_NEAR(player.player_x - 300.0f, c.dx, 0.01);
  EXPECT_NEAR(player.player_y - 430.0f, c.dy, 0.01);
  EXPECT_EQ(player.facing, c.facing);
  // On the frame the keys are released she no longer moves.
  for (int vk : c.keys) release(vk);
  const float x = player.player_x, y = player.player_y;
  frames(2);
  EXPECT_EQ(player.player_x, x);
  EXPECT_EQ(player.player_y, y);
  EXPECT_EQ(player.facing, c.facing);
}

constexpr float kDiag = 70.710678f;
INSTANTIATE_TEST_SUITE_P(
    EightWays, Walking,
    ::testing::Values(WalkCase{"down", {kVkDown}, 0, 100, 0},
                      WalkCase{"right", {kVkRight}, 100, 0, 1},
                      WalkCase{"up", {kVkUp}, 0, -100, 2},
                      WalkCase{"left", {kVkLeft}, -100, 0, 3},
                      WalkCase{"down_right", {kVkDown, kVkRight}, kDiag, kDiag, 4},
                      WalkCase{"up_right", {kVkUp, kVkRight}, kDiag, -kDiag, 5},
                      WalkCase{"down_left", {kVkDown, kVkLeft}, -kDiag, kDiag, 6},
                      WalkCase{"up_left", {kVkUp, kVkLeft}, -kDiag, -kDiag, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// Sheet column of the princess's picture as the back buffer shows it (cell pictures loaded); the
// picture must lie exactly at her position, on the row of her facing.
int shown_column() {
  const int x = static_cast<int>(player.player_x), y = static_cast<int>(player.player_y);
  const std::optional<cells::Cell> cell = cells::drawn_at(x, y, 96, 96);
  if (!cell || cell->sheet != cells::kPrincess || cell->row != player.facing) {
    ADD_FAILURE() << "at (" << x << "," << y << ") facing " << player.facing << ": "
                  << cells::to_string(cell);
    return -1;
  }
  return cell->col;
}

using PlayerAnimation = GameTest;

TEST_F(PlayerAnimation, WalkingPingPongsColumns2To5AndStandingAlternates0And1) {
  struct Case {
    bool walk;
    std::vector<int> columns;
  } cases[] = {{true, {2, 3, 4, 5, 4, 3, 2, 3, 4}}, {false, {0, 1, 0, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    TearDown();
    SetUp();
    cells::PictureDir pictures;
    start_and_first_frame();
    if (c.walk) hold(kVkRight);
    std::vector<int> shown;
    for (int n = 0; n < 19 * static_cast<int>(c.columns.size()); ++n) {
      frames(1);
      shown.push_back(shown_column());
    }
    auto r = runs(shown);
    ASSERT_GE(r.size(), c.columns.size() - 1);
    for (std::size_t k = 0; k + 1 < c.columns.size(); ++k) {
      EXPECT_EQ(r[k].first, c.columns[k]) << "step " << k;
      // 0.3 s per step at 1/60 s per frame (the very first step also counts the start frame).
      if (k > 0) {
        EXPECT_NEAR(r[k].second, 18.5, 1.0) << "step " << k;
      }
    }
  }
}

struct OppositeCase {
  const char* name;
  std::vector<int> keys;
};

class OppositeKeys : public GameTest, public ::testing::WithParamInterface<OppositeCase> {};

TEST_P(OppositeKeys, StandStillWithoutTurningButStillAnimateTheWalk) {
  cells::PictureDir pictures;
  start_and_first_frame();
  hold(kVkRight);
  frames(3);
  release(kVkRight);
  frames(2);
  ASSERT_EQ(player.facing, 1);
  const float x = player.player_x, y = player.player_y;
  for (int vk : GetParam().keys) hold(vk);
  std::vector<int> shown;
  for (int n = 0; n < 40; ++n) {
    frames(1);
    shown.push_back(shown_column());
  }
  EXPECT_EQ(player.heading, 400.0f);
  EXPECT_EQ(player.facing, 1);
  EXPECT_EQ(player.player_x, x);
  EXPECT_EQ(player.player_y, y);
  auto r = runs(shown);
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r[0].first, 2);
  EXPECT_EQ(r[1].first, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, OppositeKeys,
    ::testing::Values(OppositeCase{"up_down", {kVkUp, kVkDown}},
                      OppositeCase{"left_right", {kVkLeft, kVkRight}},
                      OppositeCase{"three_keys", {kVkUp, kVkLeft, kVkDown}},
                      OppositeCase{"all_four", {kVkUp, kVkLeft, kVkDown, kVkRight}}),
    [](const auto& info) { return std::string(info.param.name); });

using PlayerAction = GameTest;

// C plays columns 6, 7, 8 for 0.2 s each while she stands; only column 8 is live.
TEST_F(PlayerAction, TheActionLastsSixTenthsAndOnlyItsThirdFrameIsLive) {
  cells::PictureDir pictures;
  start_and_first_frame();
  hold(kVkRight);  // walking into the action: she stops and does not turn
  frames(5);
  hold(kVkC);
  frames(1);
  ASSERT_EQ(player.acting, 1);
  release(kVkC);
  std::vector<int> shown;
  std::vector<int> live;
  const float x = player.player_x;
  int facing = -1;
  // The companions' launch test runs before the player draws herself in a frame: what it finds
  // pairs with the column drawn in the frame that follows.
  for (int n = 0; n < 50 && player.acting; ++n) {
    // A companion box centred on the sweet spot of facing right (below her centre).
    const int bx = static_cast<int>(player.player_x + 48.0f) - 28;
    const int by = static_cast<int>(player.player_y + 48.0f + 36.0f) - 28;
    live.push_back(player_swing_test(bx, by, 56, 56, 48, 48, &facing));
    if (n == 5) {
      // Pressing C again while acting does nothing.
      hold(kVkC);
    }
    if (n == 6) release(kVkC);
    frames(1);
    shown.push_back(shown_column());
  }
  EXPECT_EQ(player.acting, 0);
  EXPECT_EQ(player.player_x, x);
  EXPECT_EQ(facing, 1);
  auto r = runs(shown);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].first, 6);
  EXPECT_EQ(r[1].first, 7);
  EXPECT_EQ(r[2].first, 8);
  for (auto [col, len] : r) EXPECT_NEAR(len, 12.0, 1.5) << col;
  for (std::size_t n = 0; n < live.size(); ++n) EXPECT_EQ(live[n], shown[n] == 8 ? 2 : 0) << n;
  // A walk after the action starts again at column 2.
  frames(1);
  EXPECT_EQ(shown_column(), 2);
}

// An arrow key pressed or released during the action sets it back to its first column without
// restarting its timer: she neither moves nor turns, and the live third frame comes later.
TEST_F(PlayerAction, ArrowKeysTappedDuringTheActionProlongIt) {
  cells::PictureDir pictures;
  start_and_first_frame();
  hold(kVkC);
  frames(1);
  release(kVkC);
  ASSERT_EQ(player.acting, 1);
  frames(15);  // 0.25 s: the second column shows
  ASSERT_EQ(shown_column(), 7);
  const float timer = player.anim_timer;
  const float x = player.player_x, y = player.player_y;
  hold(kVkLeft);
  frames(1);
  EXPECT_EQ(shown_column(), 6);
  EXPECT_FLOAT_EQ(player.anim_timer, timer + 1.0f / 60.0f);
  frames(1);
  release(kVkLeft);
  frames(1);
  EXPECT_EQ(shown_column(), 6);
  int more = 0;
  while (player.acting && more < 100) {
    EXPECT_EQ(player.player_x, x);
    EXPECT_EQ(player.player_y, y);
    EXPECT_EQ(player.facing, 0);
    frames(1);
    ++more;
  }
  // Three whole columns again from the last tap, less the time the timer had already run.
  EXPECT_NEAR(more, 36 - 3, 3);
}

TEST(PlayerSwingTest, SweetSpotAndContactBoxesLieAQuarterTurnFromTheFacing) {
  struct Case {
    int facing;
    int dx, dy;  // companion centre from the player's centre
    int result;
  } cases[] = {
      {0, -36, 0, 2}, {0, 0, 36, 0}, {0, -36, 40, 1}, {0, -36, -46, 1}, {0, -36, -60, 0},
      {1, 0, 36, 2},  {1, 40, 36, 1}, {1, 36, 0, 0},
      {2, 36, 0, 2},  {2, 36, 40, 1}, {3, 0, -36, 2}, {3, -40, -36, 1},
      {4, -36, 36, 2}, {4, 20, 50, 1}, {4, 60, 60, 0},
      {5, 36, 36, 2}, {6, -36, -36, 2}, {6, -60, 10, 1}, {7, 36, -36, 2}, {7, 60, 10, 1},
  };
  player_reset();
  player.player_x = 300;
  player.player_y = 430;
  player.acting = 1;
  player.frame = 2;
  for (const Case& c : cases) {
    player.facing = c.facing;
    const int x = 348 + c.dx - 28, y = 478 + c.dy - 28;
    int facing = -1;
    EXPECT_EQ(player_swing_test(x, y, 56, 56, 48, 48, &facing), c.result)
        << "facing " << c.facing << " at " << c.dx << "," << c.dy;
    EXPECT_EQ(facing, c.facing);
  }
  // Outside the third action frame nothing is touched.
  player.facing = 0;
  int facing;
  for (auto [acting, frame] : {std::pair{1, 0}, {1, 1}, {0, 2}}) {
    player.acting = static_cast<std::uint8_t>(acting);
    player.frame = frame;
    EXPECT_EQ(player_swing_test(348 - 36 - 28, 478 - 28, 56, 56, 48, 48, &facing), 0);
  }
  player_reset();
}

}  // namespace
