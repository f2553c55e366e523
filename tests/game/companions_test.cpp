// Scenarios of the companions: launches, flights through enemies, landing, following.
#include <cmath>
#include <string>

#include "game/archer_shield.h"
#include "game/companions.h"
#include "game/enemies.h"
#include "game/player.h"
#include "game_fixture.h"
#include "ku/system.h"

namespace {

constexpr int kVkC = 'C';

class Companions : public GameTest {
 protected:
  void tap_c() {
    hold(kVkC);
    frames(1);
    release(kVkC);
  }
  // Starts the action and waits for companion i to be launched.
  int launch(int i) {
    tap_c();
    return frames_until([i] { return companions.companion_state[i] == kFlying; }, 60);
  }
};

struct LaunchCase {
  const char* name;
  float dx, dy;  // companion centre from the player's centre (player facing down)
  bool powered;
  float speed;   // pixels per second
  float seconds; // flight time
};

class Launches : public Companions, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(Launches, FlyThreeHundredPixelsInTheFacingDirectionThenLandForASecond) {
  const LaunchCase& c = GetParam();
  start_and_first_frame();
  place_companion_near_player(0, c.dx, c.dy);
  frames(1);
  ASSERT_EQ(companions.companion_state[0], kResting);

  // The launch comes with the third action frame, 0.4 s after the press.
  const int wait = launch(0);
  ASSERT_GT(wait, 0);
  EXPECT_NEAR(wait, 24, 3);
  Companion& c0 = companions.companion[0];
  EXPECT_EQ(c0.powered, c.powered ? 1 : 0);
  EXPECT_EQ(c0.flight_dir, 2);
  EXPECT_EQ(c0.hit_dx, 0);
  EXPECT_EQ(c0.hit_dy, 52);
  EXPECT_NEAR(c0.vy, c.speed, 1e-3);
  EXPECT_NEAR(c0.vx, 0.0f, 1e-3);
  // While the third action frame lasts, the flying companion is still in the contact area and is
  // launched again and again (an ordinary contact keeps it powered); its 300 pixels count from
  // the last launch.
  float x0 = c0.x, y0 = c0.y;
  float previous = c0.flight_dist;
  int since_launch = 0;
  int flight = 0;
  while (companions.companion_state[0] != kLanded && flight < 200) {
    frames(1);
    ++flight;
    ++since_launch;
    if (c0.flight_dist <= previous) {
      x0 = c0.x;
      y0 = c0.y;
      since_launch = 0;
      EXPECT_EQ(c0.powered, c.powered ? 1 : 0);
    }
    previous = c0.flight_dist;
  }
  ASSERT_EQ(companions.companion_state[0], kLanded);
  EXPECT_NEAR((since_launch + 1) / 60.0, c.seconds, 0.05);
  EXPECT_GE(c0.flight_dist, 300.0f);
  EXPECT_NEAR(c0.y - y0, 300.0f, c.speed / 60.0f + 0.1f);
  EXPECT_NEAR(c0.x, x0, 1e-3);
  EXPECT_EQ(c0.powered, c.powered ? 1 : 0);  // kept through the landing
  EXPECT_EQ(c0.frame_col, 8);

  // Landed for one second, then waiting where it came down; powered is gone.
  const float landed_y = c0.y;
  const int landed = frames_until([] { return companions.companion_state[0] == kWaiting; }, 100);
  EXPECT_NEAR(landed, 60, 2);
  EXPECT_EQ(c0.y, landed_y);
  frames(1);
  EXPECT_EQ(c0.powered, 0);
}

INSTANTIATE_TEST_SUITE_P(Contacts, Launches,
                         ::testing::Values(LaunchCase{"sweet_spot", -36, 0, true, 300, 1.0f},
                                           LaunchCase{"ordinary", -36, 40, false, 200, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

class FlightsThroughEnemies : public Companions, public ::testing::WithParamInterface<int> {};

// Launched upward into the shield enemy (340, 310) with the archer (340, 240) beyond it:
// companion 0 defeats both and flies on, companions 1 and 2 stop on the shield enemy.
TEST_P(FlightsThroughEnemies, CompanionZeroFliesOnTheOthersLandOnTheFirstEnemy) {
  const int i = GetParam();
  start_and_first_frame();
  player.facing = 2;  // up
  place_companion_near_player(i, 36, 0);
  frames(1);
  ASSERT_GT(launch(i), 0);

  const int hit = frames_until([] { return archer_shield.shield.state == kEnemyDefeated; }, 120);
  ASSERT_GT(hit, 0) << "the shield enemy was never hit";
  frames(30);
  if (i == 0) {
    EXPECT_EQ(archer_shield.archer.state, kEnemyDefeated);
    EXPECT_EQ(companions.companion_state[0], kFlying);
    // It flies on to the end of its 300 pixels.
    frames_until([] { return companions.companion_state[0] == kLanded; }, 120);
    EXPECT_LT(companions.companion[0].y + 28.0f, 478.0f - 290.0f);
  } else {
    EXPECT_NE(archer_shield.archer.state, kEnemyDefeated);
    EXPECT_EQ(companions.companion_state[i], kLanded);
    const float cy = companions.companion[i].y + 28.0f;
    EXPECT_GT(cy, 334.0f);  // stopped short of the shield enemy's centre
    EXPECT_LT(cy, 334.0f + 48.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(EachCompanion, FlightsThroughEnemies, ::testing::Values(0, 1, 2));

using Following = Companions;

// A resting companion follows once the player has been away for over half a second, and takes
// the slot nearest to it.
TEST_F(Following, ARestingCompanionFollowsThePlayerToASlot) {
  start_and_first_frame();
  place_companion_near_player(0, -60, 0);
  frames(1);
  ASSERT_EQ(companions.companion_state[0], kResting);
  hold(kuSystem::kVkRight);
  const int started = frames_until([] { return companions.companion_state[0] == kFollowing; }, 120);
  ASSERT_GT(started, 0);
  // The player walks 100 px/s, the companion follows at 80 px/s toward the slot on the left.
  EXPECT_EQ(companions.companion_slot[0], 3);
  frames(10);
  const Companion& c = companions.companion[0];
  EXPECT_NEAR(std::hypot(c.vx, c.vy), 80.0f, 1e-3);
  release(kuSystem::kVkRight);
  const int rest = frames_until([] { return companions.companion_state[0] == kResting; }, 300);
  EXPECT_GT(rest, 0);
}

// Two companions that start following on the same frame take different slots, even when the
// same slot is the nearest for both.
TEST_F(Following, TwoCompanionsStartingTogetherTakeDifferentSlots) {
  start_and_first_frame();
  place_companion_near_player(0, -60, -10);
  place_companion_near_player(1, -60, 10);
  companions.companion[2].x = 700;
  companions.companion[2].y = 60;
  frames(1);
  ASSERT_EQ(companions.companion_state[0], kResting);
  ASSERT_EQ(companions.companion_state[1], kResting);
  hold(kuSystem::kVkRight);
  ASSERT_GT(frames_until([] { return companions.companion_state[0] == kFollowing; }, 120), 0);
  ASSERT_EQ(companions.companion_state[1], kFollowing);
  // Both are nearest to the slot on her left; companion 0 chose first.
  EXPECT_EQ(companions.companion_slot[0], 3);
  EXPECT_NE(companions.companion_slot[1], 3);
  EXPECT_GE(companions.companion_slot[1], 0);
}

}  // namespace

namespace {

using FollowCheck = GameTest;

// Within 76 pixels a companion rests; at exactly 76 nothing changes but the timer; beyond 76 a
// resting companion follows once the timer passed half a second.
TEST_F(FollowCheck, SeventySixPixelsIsNeitherNearNorFar) {
  struct Case {
    float distance;
    int state;
    float timer;
    int new_state;
    bool timer_grows;
  } cases[] = {
      {75, kWaiting, 0.0f, kResting, false},  {76, kWaiting, 0.0f, kWaiting, true},
      {76, kResting, 0.9f, kResting, true},   {77, kResting, 0.9f, kFollowing, false},
      {77, kResting, 0.4f, kResting, true},   {77, kWaiting, 0.9f, kWaiting, true},
  };
  start_and_first_frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    place_companion_near_player(0, c.distance, 0);
    companions.companion_state[0] = c.state;
    companions.companion[0].follow_timer = c.timer;
    companion_follow_check(0);
    EXPECT_EQ(companions.companion_state[0], c.new_state);
    if (c.timer_grows) {
      EXPECT_GT(companions.companion[0].follow_timer, c.timer);
    }
  }
}

TEST(ChooseSlot, TheNearestSlotThatNoOtherCompanionHolds) {
  struct Case {
    int excluded1, excluded2, count;
    float dx, dy;  // companion centre from the player's centre
    int slot;
  } cases[] = {
      {-1, -1, 0, 0, -80, 0},  {-1, -1, 0, 80, 0, 1},  {-1, -1, 0, 0, 80, 2},
      {-1, -1, 0, -80, 0, 3},  {0, -1, 1, 0, -80, 1},  {0, 1, 2, 0, -80, 3},
      {0, 3, 2, -60, -60, 1},  {-1, -1, 2, 0, -80, 0},
      // A tie goes to the lower slot.
      {-1, -1, 0, 50, -50, 0},
  };
  player_reset();
  player.player_x = 300;
  player.player_y = 300;
  for (const Case& c : cases) {
    const float x = 348 + c.dx - 28, y = 348 + c.dy - 28;
    EXPECT_EQ(choose_slot(c.excluded1, c.excluded2, c.count, x, y), c.slot)
        << c.excluded1 << "," << c.excluded2 << " at " << c.dx << "," << c.dy;
  }
  player_reset();
}

using KnockedInFlight = GameTest;

TEST_F(KnockedInFlight, StopsInMidAirForTheKnockThenFliesOn) {
  start_and_first_frame();
  Companion& c = companions.companion[1];
  c.x = 600;
  c.y = 100;
  companions.companion_state[1] = kFlying;
  c.flight_dir = 4;  // left
  c.launch_facing = 3;
  frames(2);
  const float x0 = c.x;
  EXPECT_LT(x0, 600.0f);
  c.knock_stage = 0;
  c.hit_lock = 1;
  c.blink_timer = 4.0f;
  const int still = frames_until([&] { return c.x != x0; }, 100);
  EXPECT_NEAR(still, 0.6 * 60, 2);
  EXPECT_EQ(companions.companion_state[1], kFlying);
  EXPECT_GT(c.blink_timer, 3.9f);
}

}  // namespace

namespace {

using LandingTime = GameTest;

// A companion relaunched while landed keeps the landing time it had gathered: after its next
// flight it waits only for the rest of its second.
TEST_F(LandingTime, ARelaunchWhileLandedKeepsTheLandingTime) {
  start_and_first_frame();
  player.facing = 1;  // right: the sweet spot lies below her
  place_companion_near_player(0, 0, 36);
  Companion& c = companions.companion[0];
  companions.companion_state[0] = kLanded;
  c.land_timer = 0.5f;
  // The live third action frame.
  player.acting = 1;
  player.frame = 2;
  player.anim_timer = 0.0f;
  frames(1);
  ASSERT_EQ(companions.companion_state[0], kFlying);
  EXPECT_EQ(c.land_timer, 0.5f);
  EXPECT_EQ(c.flight_dir, 0);
  ASSERT_GT(frames_until([] { return companions.companion_state[0] == kLanded; }, 200), 0);
  const int waited = frames_until([] { return companions.companion_state[0] == kWaiting; }, 100);
  EXPECT_NEAR(waited, 30, 2);
  EXPECT_EQ(c.land_timer, 0.0f);
}

// V calls the companions that wait or follow within 174 pixels of the princess's centre: they
// follow her to the nearest free slots. A resting companion, one beyond reach, or a held key (only
// the frame it goes down counts) calls nobody.
TEST_F(Companions, VCallsWaitingAndFollowingCompanionsWithinReachToFreeSlots) {
  start_and_first_frame();
  place_companion_near_player(0, -170, 0);    // waiting, within reach: called to slot 3 (left)
  place_companion_near_player(1, 0, -174.5f);  // waiting, just beyond: stays
  place_companion_near_player(2, 120, -120);  // waiting, within reach: slot 0 and 1 tie, 0 wins
  frames(1);
  ASSERT_EQ(companions.companion_state[0], kWaiting);
  ASSERT_EQ(companions.companion_state[2], kWaiting);
  hold('V');
  frames(1);
  EXPECT_EQ(companions.companion_state[0], kFollowing);
  EXPECT_EQ(companions.companion_state[1], kWaiting);
  EXPECT_EQ(companions.companion_state[2], kFollowing);
  EXPECT_EQ(companions.companion_slot[0], 3);
  EXPECT_EQ(companions.companion_slot[2], 0);

  // Held, the key calls no more: a companion put back to waiting stays so.
  companions.companion_state[2] = kWaiting;
  frames(10);
  EXPECT_EQ(companions.companion_state[2], kWaiting);
  release('V');
  frames(1);

  // The called companion walks to its slot, 72 pixels left of her centre, and rests there.
  const Companion& c = companions.companion[0];
  const int arrived = frames_until([] { return companions.companion_state[0] == kResting; }, 120);
  EXPECT_GT(arrived, 0);
  EXPECT_NEAR(player.player_x + 48.0f - (c.x + 28.0f), 76.0f, 2.0f);

  // A resting companion within reach is not called.
  companions.companion_state[2] = kResting;
  companions.companion[2].follow_timer = 0;  // not yet following by itself
  place_companion_near_player(2, 100, 0);
  hold('V');
  frames(1);
  EXPECT_NE(companions.companion_state[2], kFollowing);
  release('V');
  frames(2);

  // A following companion is called again: its slot is chosen anew from where it stands.
  companions.companion_state[1] = kFollowing;
  companions.companion_slot[1] = 1;
  place_companion_near_player(1, -120, 0);
  hold('V');
  frames(1);
  EXPECT_EQ(companions.companion_state[1], kFollowing);
  EXPECT_EQ(companions.companion_slot[1], 3);
  release('V');
}

}  // namespace
