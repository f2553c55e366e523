// Scenarios of the archer and its arrows: shot timing, aim, the pool's limit and its bounds.
#include <cmath>
#include <vector>

#include "game/archer_shield.h"
#include "game/arrows.h"
#include "game/player.h"
#include "game_fixture.h"

namespace {

using Archer = GameTest;

int arrows_in_flight() {
  int n = 0;
  for (const Arrow& a : arrows.arrow_pool) n += a.active;
  return n;
}

// The princess starts within range: the first arrow about 2.0 s after the archer sees her,
// then one every 2.5 s.
TEST_F(Archer, ShootsTwoSecondsAfterSightingThenEveryTwoAndAHalfSeconds) {
  start_and_first_frame();
  frames(1);
  ASSERT_EQ(archer_shield.archer.shooting, 1);
  std::vector<int> shots;
  for (int n = 1; n <= 60 * 8; ++n) {
    const int before = arrows_in_flight();
    frames(1);
    if (arrows_in_flight() > before) shots.push_back(n);
  }
  ASSERT_GE(shots.size(), 3u);
  EXPECT_NEAR(shots[0] / 60.0, 2.0, 0.1);
  EXPECT_NEAR((shots[1] - shots[0]) / 60.0, 2.5, 0.1);
  EXPECT_NEAR((shots[2] - shots[1]) / 60.0, 2.5, 0.1);

  // Shot from the archer's centre (364, 264) at a princess at (300, 430): 95 degrees, a little
  // left of straight down, drawn pointing down.
  const Arrow& first = arrows.arrow_pool[0];
  EXPECT_EQ(first.angle, 95);
  EXPECT_EQ(arrows.arrow_angle, 95);
  EXPECT_EQ(arrows.arrow_frame, 2);
  EXPECT_NEAR(std::hypot(first.vx, first.vy), 100.0f, 1e-3);
  EXPECT_LT(first.vx, 0.0f);
  EXPECT_EQ(player.player_x, 300.0f);
}

// Walking out of range during a sequence does not cancel it: the arrow already due still flies,
// and no sequence follows.
TEST_F(Archer, LeavingTheRangeDuringASequenceStillGetsTheArrow) {
  start_and_first_frame();
  frames(1);
  ASSERT_EQ(archer_shield.archer.shooting, 1);
  frames(60);
  player.player_x = 700;
  player.player_y = 500;
  const int shot = frames_until([] { return arrows_in_flight() > 0; }, 120);
  ASSERT_GT(shot, 0);
  EXPECT_NEAR((61 + shot) / 60.0, 2.0, 0.1);
  // Aimed where she stands now: right and down, drawn pointing right.
  EXPECT_EQ(arrows.arrow_frame, 1);
  frames(60 * 4);
  EXPECT_EQ(archer_shield.archer.shooting, 0);
  EXPECT_EQ(arrows_in_flight(), 1);
}

TEST_F(Archer, ThePrincessOutOfRangeDrawsNoShot) {
  start_and_first_frame();
  player.player_x = 700;
  player.player_y = 500;
  frames(60 * 4);
  EXPECT_EQ(arrows_in_flight(), 0);
  EXPECT_EQ(archer_shield.archer.shooting, 0);
}

using Arrows = GameTest;

TEST_F(Arrows, AimSetsTheColumnOfEveryArrowInFlight) {
  struct Case {
    float px, py;  // player position
    int angle, frame;
  } cases[] = {
      {300, 430, 95, 2},
      {321, 100, -90, 0},  // straight up: dx exactly 0
      {600, 221, 0, 1},
      {0, 221, 180, 3},
  };
  start_and_first_frame();
  for (const Case& c : cases) {
    player.player_x = c.px;
    player.player_y = c.py;
    arrow_fire(364.0, 264.0, kArrowAtPlayer);
    EXPECT_EQ(arrows.arrow_angle, c.angle) << c.px << "," << c.py;
    EXPECT_EQ(arrows.arrow_frame, c.frame) << c.px << "," << c.py;
  }
  // Any other kind starts nothing.
  const int before = arrows_in_flight();
  arrow_fire(364.0, 264.0, 400);
  EXPECT_EQ(arrows_in_flight(), before);
}

TEST_F(Arrows, WithAllThousandSlotsBusyAShotIsLostButTheAimStillTurns) {
  start_and_first_frame();
  for (Arrow& a : arrows.arrow_pool) {
    a = Arrow{1, 0, 0.0f, 0.0f, 400.0f, 300.0f};
  }
  player.player_x = 600;
  player.player_y = 221;
  arrow_fire(364.0, 264.0, kArrowAtPlayer);
  EXPECT_EQ(arrows.arrow_angle, 0);
  EXPECT_EQ(arrows.arrow_frame, 1);
  for (const Arrow& a : arrows.arrow_pool) {
    ASSERT_EQ(a.x, 400.0f);
    ASSERT_EQ(a.angle, 0);
  }
  EXPECT_EQ(arrow_start(kArrowSlots, 0, 0, 0), 0);
  EXPECT_EQ(arrow_start(-1, 0, 0, 0), 0);
  frames(1);
  EXPECT_EQ(arrows_in_flight(), kArrowSlots);

  // One slot freed: the next shot takes exactly that one.
  arrows.arrow_pool[637].active = 0;
  arrow_fire(364.0, 264.0, kArrowAtPlayer);
  EXPECT_EQ(arrows.arrow_pool[637].active, 1);
  EXPECT_EQ(arrows.arrow_pool[637].x, 364.0f);
}

TEST_F(Arrows, AnArrowIsFreedOnlyBeyondTheBoundsAndStillMovesThatFrame) {
  struct Case {
    float x, y;
    bool stays;
  } cases[] = {{840, 300, true},  {840.5f, 300, false}, {-40, 300, true}, {-40.5f, 300, false},
               {400, 640, true},  {400, 640.5f, false}, {400, -40, true}, {400, -40.5f, false}};
  start_and_first_frame();
  player.player_x = 700;  // out of the archer's range: no shots of its own
  player.player_y = 500;
  frames(1);
  arrows_reset();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    arrows.arrow_pool[k] = Arrow{1, 0, 60.0f, 0.0f, cases[k].x, cases[k].y};
  }
  frames(1);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(arrows.arrow_pool[k].active, cases[k].stays ? 1 : 0) << k;
    EXPECT_EQ(arrows.arrow_pool[k].x, cases[k].x + 1.0f) << k;
  }
}

}  // namespace
