// Scenarios of the game's start-up and frame order: the first frame, frame time, pictures.
#include <cmath>
#include <string>

#include "game/archer_shield.h"
#include "game/bootstrap.h"
#include "game/companions.h"
#include "game/enemies.h"
#include "game/player.h"
#include "game/world.h"
#include "game_fixture.h"
#include "ku/headless.h"
#include "ku/system.h"

namespace {

using FirstFrame = GameTest;

// Soldier A wanders or chases in later frames, so its spawn position can be compared exactly only
// this early.
TEST_F(FirstFrame, CompanionsWaitAtTheirSpawnPointsAndEveryEnemyIsPresent) {
  start_and_first_frame();

  const float spawn_x[3] = {280.0f, 390.0f, 500.0f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(companions.companion_state[i], kWaiting);
    EXPECT_EQ(companions.companion[i].x, spawn_x[i]);
    EXPECT_EQ(companions.companion[i].y, 240.0f);
    // The spawn's slots 0, 1, 2 are dropped again by the waiting step of the same frame.
    EXPECT_EQ(companions.companion_slot[i], -1);
  }

  // The table is filled after the first frame, so it holds the states that frame left behind.
  // Kinds count from 1 while the position arrays count from 0, hence kind - 1 below.
  struct Spawn {
    int kind;
    int state;
    float x, y;
  } spawns[] = {{kSoldierA, enemies.soldier_a.state, 300, 0},
                {kArcher, archer_shield.archer.state, 340, 240},
                {kSoldierB, enemies.soldier_b.state, 500, 0},
                {kShield, archer_shield.shield.state, 340, 310}};
  for (const Spawn& s : spawns) {
    SCOPED_TRACE(s.kind);
    EXPECT_EQ(s.state, kEnemyNormal);
    EXPECT_EQ(enemies.enemy_x[s.kind - 1], s.x);
    EXPECT_EQ(enemies.enemy_y[s.kind - 1], s.y);
  }

  EXPECT_EQ(player.player_ready, 1);
  EXPECT_EQ(player.player_x, 300.0f);
  EXPECT_EQ(player.player_y, 430.0f);
  EXPECT_TRUE(world.map_loaded);
  // The reported rate is not the game's step: 1/75 s would be 0.0133 s, while a frame advances the
  // game by 1/60 s.
  EXPECT_EQ(kuSystem::timing.frame_rate, 75u);
  EXPECT_EQ(kuSystem::shell.scene, 1);
}

// However late or early the frame step comes, the game advances by exactly 1/60 s.
TEST_F(FirstFrame, EveryFrameAdvancesTheGameByASixtiethOfASecond) {
  start_and_first_frame();
  hold(kuSystem::kVkRight);
  // She is already walking when the first position is taken, so each measurement covers one full
  // step.
  frames(2);
  // At 100 pixels per second a step is 1.667 pixels. If the step followed the clock, the 500 ms
  // case would move her about 50 pixels instead.
  for (unsigned late_ms : {0u, 1u, 13u, 500u}) {
    SCOPED_TRACE(late_ms);
    kuHeadless::advance_clock(late_ms);
    const float x0 = player.player_x;
    frames(1);
    // The literal is 1/60 rounded to float, so an exact comparison works here; the position is a
    // running float sum and needs a tolerance.
    EXPECT_EQ(kuSystem::shell.frame_time, 0.016666668f);
    EXPECT_NEAR(player.player_x - x0, 100.0f / 60.0f, 1e-4);
  }
}

TEST_F(FirstFrame, AMissingPictureIsReportedOnceAndTheGameStillRuns) {
  TempDir dir;
  write_fixture_pictures(dir.path(), "princess.bmp");
  // The directory has to be set before start(), so that the pictures are looked up in the
  // temporary one.
  kuHeadless::set_program_directory(dir.path().string() + "/");
  start();
  // Thirty frames give a repeated report time to show up: one box per frame would fail the size
  // check below.
  frames(30);

  const auto& boxes = kuHeadless::message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text_sjis.find("kuDraw::LoadObject"), std::string::npos);
  EXPECT_NE(boxes[0].text_sjis.find("BMPファイルを読み込めません"), std::string::npos);
  EXPECT_EQ(boxes[0].title_sjis, "エラー発生");
  EXPECT_EQ(companions.companion_state[0], kWaiting);
  EXPECT_EQ(player.player_ready, 1);
}

// The frame picture is drawn last: where it is not black it covers the princess.
TEST_F(FirstFrame, TheFramePictureCoversThePrincess) {
  TempDir dir;
  write_fixture_pictures(dir.path());
  kuHeadless::set_program_directory(dir.path().string() + "/");
  start_and_first_frame();
  // Without this check, a picture that failed to load could be mistaken for a wrong drawing order.
  EXPECT_TRUE(kuHeadless::message_boxes().empty());

  // Puts her left edge at x 0, under the frame's left border. The probes at x 5 and 15 hit the
  // border, which ends there; at x 16 the frame is black and lets her show through. The last
  // probe, 90 pixels right of and below her position, is still on her picture.
  player.player_x = 0.0f;
  player.player_y = 200.0f;
  frames(1);
  const std::uint32_t frame_colour = pixel_of_rgb(0x8f, 0x56, 0x3b);
  const std::uint32_t princess_colour = pixel_of_rgb(0xd7, 0x7b, 0xba);
  EXPECT_EQ(pixel(5, 250), frame_colour);
  EXPECT_EQ(pixel(15, 250), frame_colour);
  EXPECT_EQ(pixel(16, 250), princess_colour);
  EXPECT_EQ(pixel(90, 290), princess_colour);
}

}  // namespace
