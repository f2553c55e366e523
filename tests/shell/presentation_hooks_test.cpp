// What the loop and the key dispatch honour of the presentation: covering effects, the page
// viewer, wipes on a scene change, and the display released by Quit.
#include "graphics/blit.h"
#include "shell_fixture.h"

namespace {

using kuDraw::presentation;
using kuSystem::input;
using kuSystem::shell;
using shell_test::hook_log;
using shell_test::ShellTest;

TEST_F(ShellTest, CoveringEffectFreezesTheSceneThenSwitchesToTheNextOne) {
  hook_log.open_display = true;
  ASSERT_TRUE(start());
  kuSystem::RunLoopOnce();
  ASSERT_EQ(hook_log.frames, 1);
  shell.next_scene = 2;
  kuDraw::EffectOut();
  // Ten Flips cover the screen over ten paced frames; no frame routine runs meanwhile.
  std::uint32_t before = kuHeadless::clock();
  for (int pass = 1; pass <= 10; ++pass) {
    kuSystem::RunLoopOnce();
    EXPECT_EQ(hook_log.frames, 1) << "pass " << pass;
    EXPECT_EQ(shell.scene, pass < 10 ? 1 : 2) << "pass " << pass;
  }
  // At 60 frames per second the limiter holds each pass to 16 ms; the first may end at once.
  EXPECT_GE(kuHeadless::clock() - before, 9u * 16u);
  EXPECT_EQ(presentation.effect.direction, 0);
  EXPECT_EQ(shell.first_frame, 1);
}

TEST_F(ShellTest, KeysReadUpWhileAnEffectRunsOrThePageViewerIsOn) {
  const char* const reasons[] = {"effect", "viewer"};
  for (const char* reason : reasons) {
    kuHeadless::set_key('C', true);
    int state = 0;
    kuSystem::KeyState('C', &state);
    ASSERT_EQ(state, kuSystem::kKeyPressed);
    if (std::string(reason) == "effect") kuDraw::EffectIn();
    if (std::string(reason) == "viewer") presentation.page.on = 1;
    kuSystem::KeyState('C', &state);
    EXPECT_EQ(state, 0) << reason;
    // Clearing the presentation ends the effect or the viewer while the key stays down, so it must
    // read as pressed again without a new key event.
    presentation = kuDraw::Presentation{};
    kuSystem::KeyState('C', &state);
    EXPECT_EQ(state, kuSystem::kKeyPressed) << "held through the " << reason;
  }
}

TEST_F(ShellTest, PageViewerTakesKeyPressesButEscapeStillQuits) {
  ASSERT_TRUE(start());
  presentation.page.on = 1;
  kuHeadless::press_key(kuSystem::kVkDown);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(input.viewer_key, kuSystem::kVkDown);
  // The press goes to viewer_key alone; the game's own key fields stay untouched.
  EXPECT_EQ(input.key_held, 0);
  EXPECT_EQ(input.last_key, 0);
  kuHeadless::release_key(kuSystem::kVkDown);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(input.viewer_key, 0);
  kuHeadless::press_key(kuSystem::kVkEscape);
  EXPECT_FALSE(kuSystem::RunLoopOnce());
  EXPECT_EQ(shell.releases, 1);
}

TEST_F(ShellTest, SceneChangeEndsARunningWipeAndRestoresTheClip) {
  hook_log.open_display = true;
  ASSERT_TRUE(start());
  kuDraw::clip = {100, 100, 200, 200};
  presentation.wipe.state = kuDraw::kWipeOpening;
  presentation.wipe.saved = {0, 0, 800, 600};
  // The scene changes inside the frame routine, and the same pass must end the wipe. The hook is a
  // plain function pointer, so the lambda cannot capture.
  hook_log.on_frame = [] { shell.scene = 2; };
  kuSystem::RunLoopOnce();
  EXPECT_EQ(presentation.wipe.state, kuDraw::kWipeIdle);
  EXPECT_EQ(kuDraw::clip.left, 0);
  EXPECT_EQ(kuDraw::clip.top, 0);
  EXPECT_EQ(kuDraw::clip.right, 800);
  EXPECT_EQ(kuDraw::clip.bottom, 600);
}

TEST_F(ShellTest, QuitReleasesTheDisplayOnce) {
  hook_log.open_display = true;
  ASSERT_TRUE(start());
  ASSERT_TRUE(kuDraw::display.set_up);
  ASSERT_NE(kuDraw::BackBuffer(), nullptr);
  kuSystem::Quit();
  EXPECT_FALSE(kuDraw::display.set_up);
  EXPECT_EQ(kuDraw::BackBuffer(), nullptr);
  // A second Quit still returns 1 but must not release again, so the count stays at 1.
  EXPECT_EQ(kuSystem::Quit(), 1);
  EXPECT_EQ(shell.releases, 1);
}

}  // namespace
