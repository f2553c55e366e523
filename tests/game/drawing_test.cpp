// What the game draws, read back from the back buffer with cell pictures: which cell of which
// sheet shows where, for the princess, the companions, the enemies, arrows, rings and effects.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cell_pictures.h"
#include "game/archer_shield.h"
#include "game/arrows.h"
#include "game/companions.h"
#include "game/enemies.h"
#include "game/hits.h"
#include "game/player.h"
#include "game/world.h"
#include "game_fixture.h"
#include "ku/system.h"

namespace {

using cells::Cell;
using cells::Rect;
using kuSystem::kVkDown;
using kuSystem::kVkLeft;
using kuSystem::kVkRight;
using kuSystem::kVkUp;

int trunc_of(float v) { return static_cast<int>(v); }

Rect princess_rect() {
  const int x = trunc_of(player.player_x), y = trunc_of(player.player_y);
  return {x, y, x + 96, y + 96};
}
Rect companion_rect(int i) {
  const int x = trunc_of(companions.companion[i].x), y = trunc_of(companions.companion[i].y);
  return {x, y, x + 56, y + 56};
}
Rect enemy_rect(int kind) {
  const int x = trunc_of(enemies.enemy_x[kind - 1]), y = trunc_of(enemies.enemy_y[kind - 1]);
  return {x, y, x + 48, y + 48};
}

// Consecutive runs of equal values: (value, length).
template <typename T>
std::vector<std::pair<T, int>> runs(const std::vector<T>& values) {
  std::vector<std::pair<T, int>> out;
  for (const T& v : values) {
    if (!out.empty() && out.back().first == v) {
      ++out.back().second;
    } else {
      out.push_back({v, 1});
    }
  }
  return out;
}

class Drawing : public GameTest {
 protected:
  // Cell pictures, the first frame, and the companions parked in the bottom corners, out of
  // every soldier's sight.
  void start_drawing() {
    pictures_.use();
    start_and_first_frame();
    // The princess in the bottom right corner, out of every enemy's sight and range.
    player.player_x = 650;
    player.player_y = 470;
    const float xs[3] = {20, 80, 700};
    for (int i = 0; i < 3; ++i) {
      companions.companion[i].x = xs[i];
      companions.companion[i].y = 520;
    }
  }

  // No enemy in the way: all four absent, and not coming back for the test's length.
  void remove_enemies() {
    for (int kind = kSoldierA; kind <= kShield; ++kind) enemies.respawn_timer[kind - 1] = 1e6f;
    enemies.soldier_a.state = enemies.soldier_b.state = kEnemyAbsent;
    archer_shield.archer.state = archer_shield.shield.state = kEnemyAbsent;
  }

  // The column of `sheet` drawn at the w x h box at (x, y) after each of n frames; -1 where
  // that sheet does not show whole and in place, or on another row than `row`.
  template <typename Place>
  std::vector<int> columns(int n, int sheet, int row, int w, int h, Place place) {
    std::vector<int> out;
    for (int k = 0; k < n; ++k) {
      frames(1);
      const auto [x, y] = place();
      const std::optional<Cell> c = cells::drawn_at(x, y, w, h);
      out.push_back(c && c->sheet == sheet && c->row == row ? c->col : -1);
    }
    return out;
  }

  cells::PictureDir pictures_;
};

// "col x len, ..." of a recorded sequence, for failure messages.
std::string runs_text(const std::vector<int>& values) {
  std::string out;
  for (auto [v, len] : runs(values)) out += std::to_string(v) + "x" + std::to_string(len) + " ";
  return out;
}

// The first columns of each run, in order.
std::vector<int> column_order(const std::vector<int>& shown) {
  std::vector<int> out;
  for (auto [col, len] : runs(shown)) out.push_back(col);
  return out;
}

// ---- The princess ----------------------------------------------------------------------------

struct FacingCase {
  const char* name;
  std::vector<int> keys;
  int row;
};

class PrincessFacing : public Drawing, public ::testing::WithParamInterface<FacingCase> {};

// Each walking direction shows its own row of the sheet; the walk starts at column 2.
TEST_P(PrincessFacing, EachDirectionWalksOnItsRow) {
  start_drawing();
  player.player_x = 350;
  player.player_y = 250;
  for (int vk : GetParam().keys) hold(vk);
  // The frame a key goes down she has not turned yet.
  frames(1);
  const std::vector<int> shown = columns(30, cells::kPrincess, GetParam().row, 96, 96, [] {
    return std::pair{trunc_of(player.player_x), trunc_of(player.player_y)};
  });
  EXPECT_EQ(column_order(shown), (std::vector<int>{2, 3})) << runs_text(shown);
}

INSTANTIATE_TEST_SUITE_P(
    EightWays, PrincessFacing,
    ::testing::Values(FacingCase{"down", {kVkDown}, 0}, FacingCase{"right", {kVkRight}, 1},
                      FacingCase{"up", {kVkUp}, 2}, FacingCase{"left", {kVkLeft}, 3},
                      FacingCase{"down_right", {kVkDown, kVkRight}, 4},
                      FacingCase{"up_right", {kVkUp, kVkRight}, 5},
                      FacingCase{"down_left", {kVkDown, kVkLeft}, 6},
                      FacingCase{"up_left", {kVkUp, kVkLeft}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// The two range rings lie centred on her: 300 x 300 at (x - 102, y - 102), 152 x 152 at
// (x - 28, y - 28).
TEST_F(Drawing, TheRangeRingsAreCentredOnThePrincess) {
  start_drawing();
  for (auto [x, y] : {std::pair{300.0f, 250.0f}, {451.7f, 180.2f}}) {
    player.player_x = x;
    player.player_y = y;
    frames(1);
    const int px = trunc_of(x), py = trunc_of(y);
    EXPECT_EQ(cells::check_ring(cells::kLargeRing, trunc_of(x - 102.0f), trunc_of(y - 102.0f), 300), "");
    EXPECT_EQ(cells::check_ring(cells::kSmallRing, trunc_of(x - 28.0f), trunc_of(y - 28.0f), 152), "");
    const std::optional<Cell> princess = cells::drawn_at(px, py, 96, 96);
    EXPECT_TRUE(princess && princess->sheet == cells::kPrincess) << cells::to_string(princess);
  }
}

// ---- Companions ------------------------------------------------------------------------------

// At the start each companion waits at its spawn point, drawn from its own sheet: columns 0 and 1
// for 0.3 s each on row 0.
TEST_F(Drawing, WaitingCompanionsShowColumnsZeroAndOneOfTheirOwnSheets) {
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TearDown();
    SetUp();
    cells::PictureDir pictures;
    start_and_first_frame();
    const std::vector<int> shown = columns(80, cells::kCompanion0 + i, 0, 56, 56, [i] {
      return std::pair{280 + 110 * i, 240};
    });
    const auto r = runs(shown);
    ASSERT_GE(r.size(), 4u) << runs_text(shown);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(r[k].first, k % 2 == 0 ? r[0].first : 1 - r[0].first);
    EXPECT_TRUE(r[0].first == 0 || r[0].first == 1);
    EXPECT_NEAR(r[1].second, 18.5, 1.0);
    EXPECT_NEAR(r[2].second, 18.5, 1.0);
  }
}

// A following companion walks on the row of its heading through columns 2, 3, 4, 5 at 0.3 s.
TEST_F(Drawing, AFollowingCompanionWalksColumnsTwoToFiveOnTheRowOfItsHeading) {
  start_drawing();
  player.player_x = 640;
  player.player_y = 300;
  Companion& c = companions.companion[0];
  c.x = 100;
  c.y = 320;
  companions.companion_state[0] = kFollowing;
  companions.companion_slot[0] = 3;  // left of her: straight to the right of the companion
  const std::vector<int> shown = columns(90, cells::kCompanion0, 1, 56, 56, [&c] {
    return std::pair{trunc_of(c.x), trunc_of(c.y)};
  });
  const auto r = runs(shown);
  ASSERT_GE(r.size(), 5u) << runs_text(shown);
  const std::vector<int> order = column_order(shown);
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    EXPECT_EQ(order[k + 1], order[k] == 5 ? 2 : order[k] + 1) << runs_text(shown);
  }
  for (std::size_t k = 1; k + 1 < r.size(); ++k) EXPECT_NEAR(r[k].second, 18.5, 1.0);
}

struct LaunchCase {
  const char* name;
  int facing;              // the princess's facing at the launch
  int spot_dx, spot_dy;    // the sweet spot for that facing, from her centre
  int effect_dx, effect_dy;
};

class FlightPictures : public Drawing, public ::testing::WithParamInterface<LaunchCase> {};

// Launched by the princess facing f, a companion flies on column f of rows 4 and 5 (0.3 s each);
// companion 0 draws the flight effect's cell (f, 0 or 1) at (x + effect_dx + 28, y + effect_dy + 28).
TEST_P(FlightPictures, ColumnOfTheLaunchFacingRowsFourAndFiveAndTheEffectBeside) {
  const LaunchCase& lc = GetParam();
  start_drawing();
  remove_enemies();
  player.player_x = 352;
  player.player_y = 252;
  player.facing = lc.facing;
  place_companion_near_player(0, static_cast<float>(lc.spot_dx), static_cast<float>(lc.spot_dy));
  player.acting = 1;
  player.frame = 2;
  frames(1);
  ASSERT_EQ(companions.companion_state[0], kFlying);
  const Companion& c = companions.companion[0];
  std::vector<int> rows, effect_rows;
  for (int n = 0; n < 42; ++n) {
    frames(1);
    const int x = trunc_of(c.x), y = trunc_of(c.y);
    const int ex = x + lc.effect_dx + 28, ey = y + lc.effect_dy + 28;
    const std::vector<Rect> over_companion = {princess_rect()};
    const std::vector<Rect> over_effect = {princess_rect(), companion_rect(0)};
    int row = -1, effect_row = -1;
    for (int r : {4, 5}) {
      if (cells::check(Cell{cells::kCompanion0, lc.facing, r}, x, y, 56, 56, over_companion).empty()) row = r;
    }
    for (int r : {0, 1}) {
      if (cells::check(Cell{cells::kEffect, lc.facing, r}, ex, ey, 56, 56, over_effect).empty()) effect_row = r;
    }
    rows.push_back(row);
    effect_rows.push_back(effect_row);
  }
  const auto r = runs(rows);
  ASSERT_GE(r.size(), 3u) << runs_text(rows);
  EXPECT_EQ(r[0].first, 4);
  EXPECT_EQ(r[1].first, 5);
  EXPECT_EQ(r[2].first, 4);
  EXPECT_NEAR(r[1].second, 18.5, 1.0);
  // The effect flips with the flight: row 0 with row 4, row 1 with row 5.
  for (std::size_t n = 0; n < rows.size(); ++n) EXPECT_EQ(effect_rows[n], rows[n] - 4) << n << " " << runs_text(effect_rows);
}

INSTANTIATE_TEST_SUITE_P(
    LaunchFacings, FlightPictures,
    ::testing::Values(LaunchCase{"down", 0, -36, 0, -28, 0}, LaunchCase{"right", 1, 0, 36, 0, -28},
                      LaunchCase{"up", 2, 36, 0, -28, -56}, LaunchCase{"left", 3, 0, -36, -56, -28},
                      LaunchCase{"down_right", 4, -36, 36, 0, 0},
                      LaunchCase{"up_right", 5, 36, 36, 0, -56},
                      LaunchCase{"down_left", 6, -36, -36, -56, 0},
                      LaunchCase{"up_left", 7, 36, -36, -56, -56}),
    [](const auto& info) { return std::string(info.param.name); });

// Knocked down, a companion shows columns 6 and 7 for 0.3 s each on the row that faces the soldier
// (from the knock heading), then its walk or rest again; landed, column 8 on its facing's row.
TEST_F(Drawing, KnockedAndLandedCompanionsShowTheirColumns) {
  struct Knock {
    float heading;
    int row;
  } knocks[] = {{4.0f, 2}, {0.0f, 1}, {2.0f, 3}, {1.0f, 0}};
  start_drawing();
  Companion& c = companions.companion[1];
  for (const Knock& k : knocks) {
    SCOPED_TRACE(k.heading);
    c.x = 400;
    c.y = 100;
    companions.companion_state[1] = kWaiting;
    c.hit_lock = 1;
    c.knock_heading = k.heading;
    c.knock_stage = 0;
    c.anim_timer = 0;
    c.blink_timer = 4.0f;
    std::vector<int> shown = columns(36, cells::kCompanion1, k.row, 56, 56, [] {
      return std::pair{400, 100};
    });
    // The frame the knock ends still draws column stage + 6, 8.
    const auto r = runs(shown);
    ASSERT_GE(r.size(), 2u) << runs_text(shown);
    EXPECT_EQ(r[0].first, 6);
    EXPECT_EQ(r[1].first, 7);
    EXPECT_NEAR(r[0].second, 18, 1);
    EXPECT_NEAR(r[1].second, 18, 1);
    c.blink_timer = 0;
    frames(2);
  }
  for (int facing = 0; facing < 4; ++facing) {
    companions.companion_state[1] = kLanded;
    c.land_timer = 0;
    c.facing = facing;
    frames(1);
    EXPECT_EQ(cells::to_string(cells::drawn_at(400, 100, 56, 56)),
              cells::to_string(Cell{cells::kCompanion1, 8, facing}));
  }
}

// Gathering for a room change, a companion walks with a step of 0.6 s.
TEST_F(Drawing, AGatheringCompanionStepsEverySixTenthsOfASecond) {
  start_drawing();
  player.player_x = 740;
  player.player_y = 450;
  // Far up and to the left of her centre (788, 498), so that it takes most of a second.
  place_companion_near_player(0, -600, -400);
  place_companion_near_player(1, -10, 0);
  place_companion_near_player(2, 10, 0);
  frames(1);
  ASSERT_EQ(companions.companion_state[0], kGathering);
  Companion& c = companions.companion[0];
  c.anim_timer = 0;
  std::vector<int> shown;
  for (int n = 0; n < 44 && companions.companion_state[0] == kGathering; ++n) {
    frames(1);
    const std::optional<Cell> cell = cells::drawn_at(trunc_of(c.x), trunc_of(c.y), 56, 56);
    shown.push_back(cell && cell->sheet == cells::kCompanion0 ? cell->col : -1);
  }
  const auto r = runs(shown);
  ASSERT_GE(r.size(), 2u) << runs_text(shown);
  EXPECT_NEAR(r[0].second, 36, 1) << runs_text(shown);
  EXPECT_TRUE(r[0].first >= 2 && r[0].first <= 5);
  EXPECT_EQ(r[1].first, r[0].first == 5 ? 2 : r[0].first + 1);
}

// ---- Soldiers -------------------------------------------------------------------------------

struct SoldierCase {
  const char* name;
  int kind;
  int dir;  // wander direction of the cycle
  int row;
  std::vector<int> columns;  // the first columns shown, one every 0.5 s
};

class SoldierPictures : public Drawing, public ::testing::WithParamInterface<SoldierCase> {};

// Wandering, a soldier walks on the row of its direction through columns 1, 2, 1, 3; standing, it
// shows columns 0 and 1; both at 0.5 s a step, each soldier from its own sheet.
TEST_P(SoldierPictures, WalkAndIdleColumnsThroughTheFrameTable) {
  const SoldierCase& sc = GetParam();
  start_drawing();
  SoldierEnemy& s = soldier_of(sc.kind);
  const int index = sc.kind - 1;
  enemies.enemy_x[index] = 400;
  enemies.enemy_y[index] = 300;
  s.wander_picked = 1;
  s.wander_dir = sc.dir;
  s.wander_timer = 0;
  s.anim_timer = 0;
  const int sheet = sc.kind == kSoldierA ? cells::kSoldierA : cells::kSoldierB;
  const std::vector<int> shown = columns(115, sheet, sc.row, 48, 48, [index] {
    return std::pair{trunc_of(enemies.enemy_x[index]), trunc_of(enemies.enemy_y[index])};
  });
  const auto r = runs(shown);
  ASSERT_GE(r.size(), sc.columns.size()) << runs_text(shown);
  for (std::size_t k = 0; k < sc.columns.size(); ++k) {
    EXPECT_EQ(r[k].first, sc.columns[k]) << k << " " << runs_text(shown);
    if (k > 0 && k + 1 < r.size()) {
      EXPECT_NEAR(r[k].second, 30.5, 1.0) << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Wander, SoldierPictures,
    ::testing::Values(SoldierCase{"a_right", kSoldierA, 1, 2, {0, 1, 2, 1}},
                      SoldierCase{"a_left", kSoldierA, 2, 1, {0, 1, 2, 1}},
                      SoldierCase{"a_up", kSoldierA, 3, 3, {0, 1, 2, 1}},
                      SoldierCase{"b_down", kSoldierB, 4, 0, {0, 1, 2, 1}},
                      SoldierCase{"a_standing", kSoldierA, 0, 0, {0, 1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk goes on 1, 2, 1, 3, 1: over a long walk every step shows through the table.
TEST_F(Drawing, ALongWalkShowsColumnThreeEveryFourthStep) {
  start_drawing();
  SoldierEnemy& s = enemies.soldier_b;
  enemies.enemy_x[2] = 200;
  enemies.enemy_y[2] = 300;
  s.wander_picked = 1;
  s.wander_dir = 1;
  s.anim_timer = 0;
  std::vector<int> shown;
  for (int n = 0; n < 160; ++n) {
    s.wander_timer = 0;  // a walk that does not stop
    frames(1);
    const std::optional<Cell> c = cells::drawn_at(trunc_of(enemies.enemy_x[2]), trunc_of(enemies.enemy_y[2]), 48, 48);
    shown.push_back(c && c->sheet == cells::kSoldierB && c->row == 2 ? c->col : -1);
  }
  EXPECT_EQ(column_order(shown), (std::vector<int>{0, 1, 2, 1, 3, 1})) << runs_text(shown);
}

// Attacking, soldier A stands on its row through columns 4, 5, 6 and draws its swing picture
// over itself at the row's offset during the last two: g_a1 (48 x 32) facing down or up, g_a2
// (32 x 48) facing left or right.
TEST_F(Drawing, TheAttackShowsColumnsFourToSixAndTheSwingPictureAtItsOffset) {
  struct Swing {
    int facing, dx, dy, sheet, w, h;
  } swings[] = {{0, 0, 24, cells::kSwingVertical, 48, 32},
                {1, -8, 0, cells::kSwingHorizontal, 32, 48},
                {2, 24, 0, cells::kSwingHorizontal, 32, 48},
                {3, 0, -8, cells::kSwingVertical, 48, 32}};
  for (const Swing& sw : swings) {
    SCOPED_TRACE(sw.facing);
    TearDown();
    SetUp();
    start_drawing();
    // The princess in sight but out of reach keeps it chasing; the attack keeps it standing.
    player.player_x = 330;
    player.player_y = 250;
    SoldierEnemy& s = enemies.soldier_a;
    enemies.enemy_x[0] = 412.5f;
    enemies.enemy_y[0] = 130.5f;
    s.state = kEnemyChasing;
    s.in_sight[0] = 1;
    s.target_dist[0] = 100;
    s.act = kActAttack;
    s.frame = 0;
    s.facing = sw.facing;
    s.anim_timer = 0;
    std::vector<int> shown;
    std::vector<bool> swing;
    for (int n = 0; n < 95; ++n) {
      frames(1);
      const std::vector<Rect> covered = {{412 + sw.dx, 130 + sw.dy, 412 + sw.dx + sw.w, 130 + sw.dy + sw.h}};
      int col = -1;
      for (int c = 0; c < 7; ++c) {
        if (cells::check(Cell{cells::kSoldierA, c, sw.facing}, 412, 130, 48, 48, covered).empty()) col = c;
      }
      shown.push_back(col);
      swing.push_back(cells::check(Cell{sw.sheet, 0, 0}, 412 + sw.dx, 130 + sw.dy, sw.w, sw.h).empty());
    }
    const auto r = runs(shown);
    ASSERT_GE(r.size(), 3u) << runs_text(shown);
    EXPECT_EQ(r[0].first, 0);  // until the first step
    EXPECT_EQ(r[1].first, 4);
    EXPECT_EQ(r[2].first, 5);
    EXPECT_EQ(r[3].first, 6);
    EXPECT_NEAR(r[2].second, 30.5, 1.0);
    for (std::size_t n = 0; n < shown.size(); ++n) {
      EXPECT_EQ(swing[n], shown[n] == 5 || shown[n] == 6) << n << " " << runs_text(shown);
    }
  }
}

// Defeated, a soldier blinks on row 4 in the column its row chose: down 0, left 3, right 2, up 1.
TEST_F(Drawing, ADefeatedSoldierBlinksOnRowFourInTheColumnOfItsFacing) {
  const int defeat_column[4] = {0, 3, 2, 1};
  for (int facing = 0; facing < 4; ++facing) {
    SCOPED_TRACE(facing);
    TearDown();
    SetUp();
    start_drawing();
    SoldierEnemy& s = enemies.soldier_a;
    enemies.enemy_x[0] = 400;
    enemies.enemy_y[0] = 300;
    s.state = kEnemyDefeated;
    s.facing = facing;
    s.defeat_timer = 0;
    std::vector<int> shown = columns(100, cells::kSoldierA, 4, 48, 48, [] { return std::pair{400, 300}; });
    const auto r = runs(shown);
    ASSERT_GE(r.size(), 3u) << runs_text(shown);
    EXPECT_EQ(r[0].first, defeat_column[facing]);
    EXPECT_EQ(r[1].first, -1);
    EXPECT_EQ(r[2].first, defeat_column[facing]);
    EXPECT_NEAR(r[0].second, 30, 1);
  }
}

// ---- Shock field ----------------------------------------------------------------------------

// Companion 2 landed next to soldier A: the soldier draws the field, 250 x 250 at
// (shock x - 101, shock y - 101), and shakes in its shocked columns on row 4: 0 and 2, or 1 and 3
// when it faced up.
TEST_F(Drawing, TheShockFieldAndTheShockedSoldiersColumns) {
  for (int facing : {0, 3}) {
    SCOPED_TRACE(facing);
    TearDown();
    SetUp();
    start_drawing();
    SoldierEnemy& s = enemies.soldier_a;
    enemies.enemy_x[0] = 400;
    enemies.enemy_y[0] = 250;
    s.facing = facing;
    s.wander_picked = 1;
    s.wander_dir = facing == 3 ? 3 : 4;  // up keeps row 3, down row 0
    s.anim_timer = 0;
    Companion& c2 = companions.companion[2];
    c2.x = 300.7f;
    c2.y = 200.2f;
    companions.companion_state[2] = kLanded;
    c2.land_timer = 0;
    std::vector<int> shown;
    for (int n = 0; n < 95; ++n) {
      frames(1);
      const std::vector<Rect> covered = {companion_rect(2), enemy_rect(kSoldierA), enemy_rect(kSoldierB),
                                         enemy_rect(kArcher), enemy_rect(kShield)};
      EXPECT_EQ(cells::check(Cell{cells::kField, 0, 0}, 300 - 101, 200 - 101, 250, 250, covered), "")
          << n;
      const std::optional<Cell> cell =
          cells::drawn_at(trunc_of(enemies.enemy_x[0]), trunc_of(enemies.enemy_y[0]), 48, 48);
      shown.push_back(cell && cell->sheet == cells::kSoldierA && cell->row == 4 ? cell->col : -1);
    }
    // The first half second still shows frame 0 through the table: column 0.
    const std::vector<int> expected = facing == 3 ? std::vector<int>{0, 1, 3, 1} : std::vector<int>{0, 2, 0, 2};
    EXPECT_EQ(column_order(shown), expected) << runs_text(shown);
  }
}

// ---- Archer and shield enemy ----------------------------------------------------------------

struct AimCase {
  const char* name;
  float player_x, player_y;
  int row;
};

class ArcherAim : public Drawing, public ::testing::WithParamInterface<AimCase> {};

// Shooting, the archer turns to the princess: its row follows her side (down 0, left 1, right 2,
// up 3) while its columns count up the shot sequence.
TEST_P(ArcherAim, TheRowFacesThePrincess) {
  const AimCase& ac = GetParam();
  start_drawing();
  player.player_x = ac.player_x;
  player.player_y = ac.player_y;
  std::vector<int> shown = columns(70, cells::kArcher, ac.row, 48, 48, [] { return std::pair{340, 240}; });
  // After the frame it sights her: the waiting column, then the sequence's first steps.
  shown.erase(shown.begin());
  const std::vector<int> order = column_order(shown);
  ASSERT_GE(order.size(), 2u) << runs_text(shown);
  for (std::size_t k = 0; k + 1 < order.size(); ++k) EXPECT_EQ(order[k + 1], order[k] + 1);
  for (int col : shown) EXPECT_NE(col, -1) << runs_text(shown);
}

INSTANTIATE_TEST_SUITE_P(Sides, ArcherAim,
                         ::testing::Values(AimCase{"below", 330, 420, 0}, AimCase{"left", 110, 230, 1},
                                           AimCase{"right", 560, 230, 2}, AimCase{"above", 330, 40, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shocked (soldier A away, so that nothing draws the field over them), the archer and the shield enemy shake on row 4 (columns 0 and 1); defeated they blink
// on row 4 too, the archer in column 1 after facing right, the shield enemy in column 0.
TEST_F(Drawing, ShockedAndDefeatedArcherAndShieldShowRowFour) {
  start_drawing();
  // Soldier A away: it would draw the field over both.
  enemies.soldier_a.state = kEnemyAbsent;
  enemies.respawn_timer[kSoldierA - 1] = 1e6f;
  Companion& c2 = companions.companion[2];
  c2.x = 340;
  c2.y = 275;
  companions.companion_state[2] = kLanded;
  std::vector<int> archer, shield;
  for (int n = 0; n < 70; ++n) {
    // Each draws itself before its shake step moves it.
    const int ax = trunc_of(enemies.enemy_x[kArcher - 1]), sx = trunc_of(enemies.enemy_x[kShield - 1]);
    frames(1);
    const std::vector<Rect> covered = {companion_rect(2)};
    int a = -1, sh = -1;
    for (int col : {0, 1}) {
      if (cells::check(Cell{cells::kArcher, col, 4}, ax, 240, 48, 48, covered).empty()) a = col;
      if (cells::check(Cell{cells::kShield, col, 4}, sx, 310, 48, 48, covered).empty()) sh = col;
    }
    archer.push_back(a);
    shield.push_back(sh);
  }
  // The first frame draws them before the field reaches them, on their old row.
  archer.erase(archer.begin());
  shield.erase(shield.begin());
  EXPECT_EQ(column_order(archer), (std::vector<int>{0, 1, 0})) << runs_text(archer);
  EXPECT_EQ(column_order(shield), (std::vector<int>{0, 1, 0})) << runs_text(shield);

  TearDown();
  SetUp();
  start_drawing();
  ArcherEnemy& a = archer_shield.archer;
  a.state = kEnemyDefeated;
  a.facing = 2;
  a.anim_timer = 0;
  ShieldEnemy& sh = archer_shield.shield;
  sh.state = kEnemyDefeated;
  sh.facing = 0;
  sh.frame = 1;
  sh.anim_timer = 0;
  frames(1);
  EXPECT_EQ(cells::to_string(cells::drawn_at(340, 240, 48, 48)), cells::to_string(Cell{cells::kArcher, 1, 4}));
  EXPECT_EQ(cells::to_string(cells::drawn_at(340, 310, 48, 48)), cells::to_string(Cell{cells::kShield, 0, 4}));
}

// ---- Arrows ---------------------------------------------------------------------------------

// Every arrow in flight shows the column of the latest shot's angle: 0 up, 1 right, 2 down, 3 left.
TEST_F(Drawing, ArrowsShowTheColumnOfTheLatestAngle) {
  struct Shot {
    int angle, col;
  } shots[] = {{-90, 0}, {-30, 1}, {10, 1}, {80, 2}, {100, 2}, {170, 3}, {200, 3}, {260, 0}};
  start_drawing();
  remove_enemies();
  const double ox = 200, oy = 150;
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.angle);
    // The princess 200 pixels away at the shot's angle (she is aimed at by her position + 43).
    const double a = shot.angle * 3.141592 / 180.0;
    player.player_x = static_cast<float>(ox + std::cos(a) * 200.0 - 43.0);
    player.player_y = static_cast<float>(oy + std::sin(a) * 200.0 - 43.0);
    arrow_fire(ox, oy, kArrowAtPlayer);
    frames(1);
    int drawn = 0;
    for (const Arrow& arrow : arrows.arrow_pool) {
      if (!arrow.active) continue;
      ++drawn;
      EXPECT_EQ(cells::to_string(cells::drawn_at(trunc_of(arrow.x), trunc_of(arrow.y), 12, 12)),
                cells::to_string(Cell{cells::kArrows, shot.col, 0}));
    }
    EXPECT_GE(drawn, 1);
    for (Arrow& arrow : arrows.arrow_pool) arrow.active = 0;
  }
}

// Riding on the princess through the scroll, the companions walk on with a step of 0.6 s; the
// last one drawn shows through the window in her picture.
TEST_F(Drawing, RidingCompanionsStepEverySixTenthsOfASecond) {
  start_drawing();
  remove_enemies();
  player.player_x = 740;
  player.player_y = 250;
  for (int i = 0; i < 3; ++i) place_companion_near_player(i, -20.0f - 10.0f * i, 0);
  frames(1);
  ASSERT_GT(frames_until([] {
              for (int i = 0; i < 3; ++i) {
                if (companions.companion_state[i] != kRiding) return false;
              }
              return true;
            }, 60), 0);
  std::vector<int> shown;
  while (world.room_scroll == 1 && shown.size() < 90) {
    frames(1);
    const int wx = trunc_of(player.player_x) + cells::kRideWindow + 5;
    const int wy = trunc_of(player.player_y) + cells::kRideWindow + 5;
    const cells::Sample s = cells::sample(wx, wy);
    shown.push_back(s.cell && s.cell->sheet == cells::kCompanion2 && companions.companion_state[2] == kRiding
                        ? s.cell->col
                        : -1);
  }
  // The riding pictures are over once the scroll ends and they spread.
  while (!shown.empty() && shown.back() == -1) shown.pop_back();
  // The frame they all ride the last one may still be drawn where it gathered.
  while (!shown.empty() && shown.front() == -1) shown.erase(shown.begin());
  for (int col : shown) EXPECT_NE(col, -1) << runs_text(shown);
  const auto r = runs(shown);
  ASSERT_GE(r.size(), 2u) << runs_text(shown);
  for (std::size_t k = 1; k + 1 < r.size(); ++k) EXPECT_NEAR(r[k].second, 36, 1) << runs_text(shown);
  for (std::size_t k = 0; k + 1 < r.size(); ++k) {
    EXPECT_EQ(r[k + 1].first, r[k].first == 5 ? 2 : r[k].first + 1) << runs_text(shown);
  }
  EXPECT_GT(r[0].second + r[1].second, 36) << runs_text(shown);
}

}  // namespace

namespace {

// ---- Debug overlays --------------------------------------------------------------------------

constexpr int kVkC = 'C';

// White pixels (the overlays' text colour; no cell picture has it) inside a rectangle.
int white_in(const Rect& r) {
  const std::uint32_t white = GameTest::pixel_of_rgb(255, 255, 255);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) n += GameTest::pixel(x, y) == white ? 1 : 0;
  }
  return n;
}
int white_on_screen() { return white_in({0, 0, 800, 600}); }

// The overlays show from the start; each press of F3 (not a held key) hides or shows them all:
// the companions' states, the princess's frame, the soldiers' lines and the launch message.
TEST_F(Drawing, FThreeHidesAndShowsTheDebugOverlays) {
  start_drawing();
  const Rect states{100, 200, 300, 216}, frame{500, 200, 530, 216}, soldier_a{16, 20, 80, 34};
  frames(1);
  EXPECT_GT(white_in(states), 0);
  EXPECT_GT(white_in(frame), 0);
  EXPECT_GT(white_in(soldier_a), 0);

  hold(kuSystem::kVkF3);
  for (int n = 0; n < 30; ++n) {
    frames(1);
    ASSERT_EQ(white_on_screen(), 0) << n;
  }
  // A launch while hidden prints nothing either.
  release(kuSystem::kVkF3);
  player.player_x = 350;
  player.player_y = 250;
  place_companion_near_player(0, -36, 0);
  hold(kVkC);
  frames(1);
  release(kVkC);
  bool launched = false;
  for (int n = 0; n < 40; ++n) {
    frames(1);
    launched = launched || companions.companion_state[0] == kFlying;
    ASSERT_EQ(white_on_screen(), 0) << n;
  }
  EXPECT_TRUE(launched);

  hold(kuSystem::kVkF3);
  frames(1);
  EXPECT_GT(white_in(states), 0);
  EXPECT_GT(white_in(frame), 0);
  // Held, the key does not flip them again.
  frames(20);
  EXPECT_GT(white_in(states), 0);
}

// The swing's hit message is printed at (0, 40) only while the overlays show.
TEST_F(Drawing, TheSwingsHitMessageFollowsTheOverlays) {
  start_drawing();
  remove_enemies();
  const Rect message{16, 40, 90, 56};
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    if (!shown) {
      hold(kuSystem::kVkF3);
      frames(1);
      release(kuSystem::kVkF3);
    }
    frames(1);
    ASSERT_EQ(white_in(message), 0);
    // Soldier A's last swing frame, facing right, with companion 0 at its reference point.
    SoldierEnemy& s = enemies.soldier_a;
    s.act = kActAttack;
    s.frame = 6;
    s.facing = 2;
    enemies.enemy_x[0] = 300;
    enemies.enemy_y[0] = 100;
    companions.companion[0].x = 300;
    companions.companion[0].y = 76;
    soldier_swing();
    EXPECT_EQ(white_in(message) > 0, shown);
    EXPECT_EQ(companions.companion[0].hit_lock, 1);
    companions.companion[0].hit_lock = 0;
  }
}

// The launch message is printed above the launched companion while the overlays show.
TEST_F(Drawing, TheLaunchMessageShowsAboveTheCompanion) {
  start_drawing();
  remove_enemies();
  player.player_x = 350;
  player.player_y = 250;
  place_companion_near_player(0, -36, 0);
  frames(1);
  hold(kVkC);
  frames(1);
  release(kVkC);
  ASSERT_GT(frames_until([] { return companions.companion_state[0] == kFlying; }, 60), 0);
  // Printed at the position the launch frame had, 10 pixels above it; the flight has moved the
  // companion on by one step since.
  const int x = trunc_of(companions.companion[0].x), y = trunc_of(companions.companion[0].y);
  EXPECT_GT(white_in({x, y - 20, x + 60, y}), 0);
}

}  // namespace
