// Start-up order, the window, the second copy, the loop's frame step, blink and the two closes.
#include <string>

#include "shell_fixture.h"

namespace {

using kuSystem::shell;
using shell_test::hook_log;
using shell_test::ShellTest;

// Starts the shell on the headless backend with a bootstrap and a frame hook, then steps it by
// hand with RunLoopOnce or lets Main run it to its end. A pass handles queued events first and
// runs a frame only if the loop goes on, so the tests set the clock or queue events before each
// pass and then read shell and hook_log. Both ways of closing must release once, remove the window
// and give up the instance lock.
TEST_F(ShellTest, StartShowsTheCentredWindowAndRunsTheBootstrapOnce) {
  kuHeadless::set_desktop_size(1280, 1024);
  ASSERT_TRUE(start());
  EXPECT_TRUE(kuHeadless::window_exists());
  EXPECT_TRUE(kuHeadless::window_visible());
  // The hooks passed by start() are not the ones naming a window, so the default caption shows.
  // The cast is needed where u8 literals have type char8_t.
  EXPECT_EQ(kuHeadless::window_caption_utf8(), reinterpret_cast<const char*>(u8"ピコポコダッシュ！"));
  EXPECT_EQ(kuHeadless::window_width(), 800);
  EXPECT_EQ(kuHeadless::window_height(), 600);
  // (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
  EXPECT_EQ(kuHeadless::window_x(), 240);
  EXPECT_EQ(kuHeadless::window_y(), 212);
  EXPECT_EQ(hook_log.bootstraps, 1);
  // Start runs the bootstrap itself but no frame; frames come only from loop passes.
  EXPECT_EQ(hook_log.frames, 0);
  EXPECT_TRUE(kuHeadless::instance_lock_held());
  EXPECT_FALSE(kuHeadless::ime_enabled());
  EXPECT_EQ(shell.window_options, 3);
  EXPECT_EQ(shell.full_screen, 0);
  EXPECT_EQ(kuSystem::IsWindowed(), 1);
}

TEST_F(ShellTest, AGameMayNameItsOwnWindow) {
  char name[] = "test_shell";
  char* argv[] = {name, nullptr};
  ASSERT_TRUE(kuSystem::Start(1, argv, {shell_test::test_bootstrap, shell_test::test_frame, "My Game"}));
  EXPECT_EQ(kuHeadless::window_caption_utf8(), "My Game");
}

struct CentreCase {
  int desk_w, desk_h;
  int expected_x, expected_y;
};

class WindowCentring : public ShellTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(WindowCentring, AddsOneOfEachFramePieceAndTruncates) {
  // Outer size 800 + 1 + 2 + 3 = 806 by 600 + 20 + 2 + 1 + 3 = 626.
  kuHeadless::set_frame_metrics(1, 1, 2, 2, 3, 3, 20);
  kuHeadless::set_desktop_size(GetParam().desk_w, GetParam().desk_h);
  ASSERT_TRUE(start());
  EXPECT_EQ(kuHeadless::window_x(), GetParam().expected_x);
  EXPECT_EQ(kuHeadless::window_y(), GetParam().expected_y);
}

// For 1024 x 768: (1024 - 806) / 2 = 109 and (768 - 626) / 2 = 71. A spare pixel of 1 halves to 0
// and 2 to 1. On a desktop smaller than the outer size the position goes negative, (800 - 806) / 2
// = -3, and is not clamped to 0.
INSTANTIATE_TEST_SUITE_P(Cases, WindowCentring,
                         ::testing::Values(CentreCase{1024, 768, 109, 71},
                                           CentreCase{807, 627, 0, 0},
                                           CentreCase{808, 628, 1, 1},
                                           CentreCase{800, 600, -3, -13}));

TEST_F(ShellTest, SecondCopyRaisesTheFirstAndEndsWithZero) {
  kuHeadless::set_other_instance(true);
  char name[] = "picopoko";
  char* argv[] = {name, nullptr};
  // Finding another copy is a normal end, status 0: that copy is raised, and this one stops before
  // the backend, window or bootstrap is started.
  EXPECT_EQ(kuSystem::Main(1, argv, {shell_test::test_bootstrap, shell_test::test_frame}), 0);
  EXPECT_EQ(kuHeadless::other_instance_raises(), 1);
  EXPECT_FALSE(kuHeadless::window_exists());
  EXPECT_FALSE(kuHeadless::started());
  EXPECT_EQ(hook_log.bootstraps, 0);
}

TEST_F(ShellTest, WithoutADisplayItSaysSoAndFails) {
  kuHeadless::set_start_failure("no X display here");
  char name[] = "picopoko";
  char* argv[] = {name, nullptr};
  // Capturing has to begin before Main, which writes the message during the failed start. The text
  // must carry the backend's reason, the general failure and the program's title.
  testing::internal::CaptureStderr();
  int status = kuSystem::Main(1, argv, {shell_test::test_bootstrap, shell_test::test_frame});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(status, 0);
  EXPECT_NE(err.find("no X display here"), std::string::npos) << err;
  EXPECT_NE(err.find("cannot open the display"), std::string::npos) << err;
  EXPECT_NE(err.find(reinterpret_cast<const char*>(u8"ピコポコダッシュ！")), std::string::npos) << err;
  EXPECT_EQ(hook_log.bootstraps, 0);
  EXPECT_FALSE(kuHeadless::instance_lock_held());
}

TEST_F(ShellTest, CommandLineIsKeptWithoutTheProgramName) {
  char a0[] = "picopoko", a1[] = "-x", a2[] = "two words";
  char* argv[] = {a0, a1, a2, nullptr};
  ASSERT_TRUE(kuSystem::Start(3, argv, {shell_test::test_bootstrap, shell_test::test_frame}));
  // Arguments are joined with one space and no quotes, so the border between "-x" and "two words"
  // cannot be recovered from the result.
  EXPECT_STREQ(kuSystem::GetCommandLine(), "-x two words");
}

TEST_F(ShellTest, FirstFrameFlagMarksTheFirstStepOfEachScene) {
  ASSERT_TRUE(start());
  // The change is made inside the third step, after the flag for that step was recorded, so it can
  // only affect the following one.
  hook_log.on_frame = [] {
    if (hook_log.frames == 3) shell.scene = 2;
  };
  for (int i = 0; i < 3; ++i) kuSystem::RunLoopOnce();
  EXPECT_EQ(hook_log.first_frame, (std::vector<int>{1, 0, 0}));
  // The scene changed during the third step: the flag stays up for the new scene's first step.
  EXPECT_EQ(shell.first_frame, 1);
  EXPECT_EQ(shell.prev_scene, 2);
  // The flag is used up by this pass even though scene 2 has no routine to see it.
  kuSystem::RunLoopOnce();
  EXPECT_EQ(shell.first_frame, 0);
  EXPECT_EQ(hook_log.frames, 3) << "scene 2 has no frame routine";
}

TEST_F(ShellTest, BlinkIsOnForASecondAndOffFor200Ms) {
  kuHeadless::set_spin_reads_per_ms(1000);
  // The clock is set before the reset so that the blink period starts at 5000.
  kuHeadless::set_clock(5000);
  kuSystem::ResetAllState();
  ASSERT_TRUE(start());
  kuSystem::SetFrameLimiter(0);
  struct Step {
    std::uint32_t clock;
    int blink;
  };
  // On for 1000 ms from 5000, off from 6000, on again from 6200. The next change is due at 7200
  // but the pass comes at 7250; the off time is counted from that late pass, so it lasts until
  // 7450, not 7400.
  const Step steps[] = {{5000, 1}, {5999, 1}, {6000, 0}, {6199, 0}, {6200, 1},
                        {7199, 1}, {7250, 0}, {7449, 0}, {7450, 1}};
  for (const Step& s : steps) {
    kuHeadless::set_clock(s.clock);
    kuSystem::RunLoopOnce();
    EXPECT_EQ(shell.blink, s.blink) << "at " << s.clock;
  }
}

TEST_F(ShellTest, ActivationRestartsFrameTime) {
  kuHeadless::set_spin_reads_per_ms(1000);
  kuHeadless::set_clock(1000);
  ASSERT_TRUE(start());
  kuSystem::SetFrameLimiter(0);
  kuSystem::RunLoopOnce();
  kuHeadless::set_clock(9000);
  kuHeadless::activate(false);
  kuSystem::RunLoopOnce();
  EXPECT_FLOAT_EQ(shell.frame_time, 8.0f) << "inactive, the game still runs";
  kuHeadless::set_clock(12000);
  // Without the restart this step would measure 12000 - 9000 = 3 s; a game coming back to the
  // front gets 0 instead of a jump.
  kuHeadless::activate(true);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(shell.active, 1);
  EXPECT_FLOAT_EQ(shell.frame_time, 0.0f);
}

TEST_F(ShellTest, WithoutRunWhileInactiveTheLoopWaitsForEventsInstead) {
  ASSERT_TRUE(start());
  // Replaces the whole option set, which drops the run-while-inactive option along with the rest.
  shell.window_options = kuSystem::kOptionNotTopmost;
  // The active flag starts at 0: nothing runs until the window is activated.
  EXPECT_TRUE(kuSystem::RunLoopOnce());
  EXPECT_EQ(hook_log.frames, 0);
  kuHeadless::activate(true);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(hook_log.frames, 1);
  kuHeadless::activate(false);
  // The loop still answers true while it waits: no frame ran, but the program has not ended.
  EXPECT_TRUE(kuSystem::RunLoopOnce());
  EXPECT_EQ(hook_log.frames, 1);
  // Events are still handled while it waits; no frame runs.
  kuHeadless::mouse_move(7, 8);
  EXPECT_TRUE(kuSystem::RunLoopOnce());
  EXPECT_EQ(hook_log.frames, 1);
  EXPECT_EQ(shell.mouse_x, 7);
  kuHeadless::activate(true);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(hook_log.frames, 2);
}

TEST_F(ShellTest, FrameStepMeasuresFrameTimeAcrossTheClockWrap) {
  kuHeadless::set_spin_reads_per_ms(1000);
  kuHeadless::set_clock(0xFFFFFFF8u);
  ASSERT_TRUE(start());
  kuSystem::SetFrameLimiter(0);
  // Unsigned subtraction carries over the wrap: 8 - 0xFFFFFFF8 is 16 ms, or 0.016 s. Widening the
  // values first would give a huge negative time. The next step measures 21 - 8 = 13 ms.
  kuHeadless::set_clock(8);
  kuSystem::RunLoopOnce();
  EXPECT_FLOAT_EQ(shell.frame_time, 0.016f);
  EXPECT_EQ(shell.frame_stamp, 8u);
  kuHeadless::set_clock(21);
  kuSystem::RunLoopOnce();
  EXPECT_FLOAT_EQ(shell.frame_time, 0.013f);
}

TEST_F(ShellTest, CloseBoxReleasesOnceAndEndsTheLoop) {
  ASSERT_TRUE(start());
  kuSystem::RunLoopOnce();
  int frames = hook_log.frames;
  kuHeadless::close_requested();
  // The close is handled among the events, so the pass ends before its frame step and the frame
  // count stays put.
  EXPECT_FALSE(kuSystem::RunLoopOnce());
  EXPECT_EQ(shell.close_state, kuSystem::kShutDown);
  EXPECT_EQ(shell.releases, 1);
  EXPECT_EQ(hook_log.frames, frames);
  EXPECT_FALSE(kuHeadless::window_exists());
  EXPECT_FALSE(kuHeadless::instance_lock_held());
  EXPECT_EQ(kuHeadless::pending_events(), 0) << "no second close was posted";
  EXPECT_FALSE(kuSystem::RunLoopOnce());
}

TEST_F(ShellTest, QuitFromInsideReleasesOnceAndClosesTheWindow) {
  ASSERT_TRUE(start());
  hook_log.on_frame = [] {
    kuSystem::Quit();
    kuSystem::Quit();
  };
  // Quit releases at once and posts a close, but this pass still finishes and answers true. The
  // next pass handles the close, removes the window and ends the loop. The second Quit neither
  // releases nor posts again.
  EXPECT_TRUE(kuSystem::RunLoopOnce());
  EXPECT_EQ(shell.close_state, kuSystem::kShutDown);
  EXPECT_EQ(shell.releases, 1);
  EXPECT_EQ(kuHeadless::pending_events(), 1) << "one close posted";
  EXPECT_FALSE(kuSystem::RunLoopOnce());
  EXPECT_EQ(hook_log.frames, 1);
  EXPECT_FALSE(kuHeadless::window_exists());
  // A call after the end still answers 1 and leaves the release count alone.
  EXPECT_EQ(kuSystem::Quit(), 1);
  EXPECT_EQ(shell.releases, 1);
}

TEST_F(ShellTest, MainRunsUntilEscape) {
  // Queued before Main, the key is met on the first pass, ahead of any frame, which is why frames
  // stays 0.
  kuHeadless::press_key(kuSystem::kVkEscape);
  char name[] = "picopoko";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(kuSystem::Main(1, argv, {shell_test::test_bootstrap, shell_test::test_frame}), 0);
  EXPECT_EQ(shell.releases, 1);
  EXPECT_EQ(hook_log.frames, 0);
  EXPECT_FALSE(kuHeadless::started());
}

TEST_F(ShellTest, QuitFromOutsideTheWindowStillReleasesOnce) {
  ASSERT_TRUE(start());
  kuSystem::RunLoopOnce();
  // No close request reaches the window here, so the loop's own ending has to do the release,
  // remove the window and free the lock.
  kuHeadless::quit();
  EXPECT_FALSE(kuSystem::RunLoopOnce());
  EXPECT_EQ(kuSystem::shell.releases, 1);
  EXPECT_FALSE(kuHeadless::window_exists());
  EXPECT_FALSE(kuHeadless::instance_lock_held());
}

}  // namespace
