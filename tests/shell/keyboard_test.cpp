// Key states, key capture, Escape, system keys, watched keys and the press-and-release wait.
#include <string>
#include <vector>

#include "platform/os.h"
#include "shell_fixture.h"

namespace {

using kuSystem::input;
using kuSystem::shell;
using shell_test::ShellTest;

// Drives keys, mouse buttons and hot keys through the headless backend and checks how kuSystem
// turns them into input state. KeyState works on the key's down bit and an int owned by the
// caller; the other tests queue events and need RunLoopOnce to deliver them before input or shell
// is read. Key capture cuts across both paths: while it is on, keys read as up and Escape does not
// quit, though input.raw_key still records the key.
constexpr int kKeyC = 'C';

struct KeySequence {
  const char* name;
  std::vector<bool> down;     // the key's down bit at each update
  std::vector<int> expected;  // the key state after each update
};

class KeyStateSequence : public ShellTest, public ::testing::WithParamInterface<KeySequence> {};

TEST_P(KeyStateSequence, FollowsTheDownBit) {
  const KeySequence& c = GetParam();
  // The state must outlive the loop body: each update derives the new value from the previous one,
  // so a fresh 0 every time would never get past 1.
  int state = 0;
  std::vector<int> seen;
  for (bool down : c.down) {
    kuHeadless::set_key(kKeyC, down);
    kuSystem::KeyState(kKeyC, state);
    seen.push_back(state);
  }
  EXPECT_EQ(seen, c.expected);
}

// A down key goes from 0 to 1 and from any other state seen here to 3; an up key goes from 1 or 3
// to 2, then to 0. So in ReleaseThenPressAgain the press right after the release reads 3, not 1,
// because the state was still 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyStateSequence,
    ::testing::Values(
        KeySequence{"PressHoldRelease", {true, true, true, false, false}, {1, 3, 3, 2, 0}},
        KeySequence{"ReleaseThenPressAgain", {true, true, false, true}, {1, 3, 2, 3}},
        KeySequence{"TapOfOneUpdate", {true, false, false}, {1, 2, 0}},
        KeySequence{"NeverPressed", {false, false}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, KeyStateReadsUpDuringKeyCaptureAndPressedAfterIt) {
  int state = 0;
  kuHeadless::set_key(kKeyC, true);
  kuSystem::KeyState(kKeyC, &state);
  kuSystem::KeyState(kKeyC, &state);
  ASSERT_EQ(state, kuSystem::kKeyHeld);
  kuSystem::BeginKeyCapture();
  // The first captured update already gives 0, without passing through the released state 2. That
  // stored 0 is why the key, still down, counts as newly pressed once capture ends.
  for (int i = 0; i < 3; ++i) {
    kuSystem::KeyState(kKeyC, &state);
    EXPECT_EQ(state, 0) << "update " << i << " in key capture";
  }
  kuSystem::EndKeyCapture();
  kuSystem::KeyState(kKeyC, &state);
  EXPECT_EQ(state, kuSystem::kKeyPressed);
}

TEST_F(ShellTest, EscapeQuitsOutsideKeyCaptureOnly) {
  ASSERT_TRUE(start());
  kuSystem::BeginKeyCapture();
  kuHeadless::press_key(kuSystem::kVkEscape);
  EXPECT_TRUE(kuSystem::RunLoopOnce());
  // The key is seen but not acted on: raw_key takes it, while key_held stays 0 and the program
  // keeps running.
  EXPECT_EQ(input.raw_key, kuSystem::kVkEscape);
  EXPECT_EQ(input.key_held, 0);
  EXPECT_EQ(shell.close_state, kuSystem::kRunning);
  EXPECT_EQ(shell.releases, 0);

  kuHeadless::release_key(kuSystem::kVkEscape);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(input.raw_key, 0);
  kuSystem::EndKeyCapture();
  // Earlier passes have already run frames, so the count is compared with this value rather than
  // with 0.
  int frames = shell_test::hook_log.frames;
  kuHeadless::press_key(kuSystem::kVkEscape);
  // Quit runs inside the event, and the loop ends before another frame step.
  EXPECT_FALSE(kuSystem::RunLoopOnce());
  EXPECT_EQ(shell.close_state, kuSystem::kShutDown);
  EXPECT_EQ(shell.releases, 1);
  EXPECT_EQ(shell_test::hook_log.frames, frames);
  EXPECT_FALSE(kuHeadless::window_exists());
}

TEST_F(ShellTest, AltF4InSystemKeyModeZeroLeavesTheWindowOpen) {
  ASSERT_TRUE(start());
  // In mode 0 neither key of the pair counts, so key_held stays 0 and no close follows.
  kuSystem::SetSysKeyMode(0);
  kuHeadless::sys_key_down_event(kuSystem::kVkMenu);
  kuHeadless::sys_key_down_event(kuSystem::kVkF4);
  EXPECT_TRUE(kuSystem::RunLoopOnce());
  EXPECT_EQ(input.key_held, 0);
  EXPECT_EQ(shell.close_state, kuSystem::kRunning);
  EXPECT_TRUE(kuHeadless::window_exists());
}

struct SysKeyCase {
  int mode;
  int vk;
  int expected_key_held;
};

class SysKeyMode : public ShellTest, public ::testing::WithParamInterface<SysKeyCase> {};

TEST_P(SysKeyMode, DecidesWhichSystemKeysCount) {
  ASSERT_TRUE(start());
  kuSystem::SetSysKeyMode(GetParam().mode);
  kuHeadless::sys_key_down_event(GetParam().vk);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(input.key_held, GetParam().expected_key_held);
}

// Mode 0 ignores both keys, mode 2 accepts X but not the menu key, and mode 1 accepts the menu
// key.
INSTANTIATE_TEST_SUITE_P(Cases, SysKeyMode,
                         ::testing::Values(SysKeyCase{0, 'X', 0}, SysKeyCase{0, kuSystem::kVkMenu, 0},
                                           SysKeyCase{2, kuSystem::kVkMenu, 0},
                                           SysKeyCase{2, 'X', 'X'},
                                           SysKeyCase{1, kuSystem::kVkMenu, kuSystem::kVkMenu}));

TEST_F(ShellTest, KeyUpClearsHeldKeyCountsWatchedKeyAndFlipsShift) {
  ASSERT_TRUE(start());
  kuSystem::WatchKey('Z');
  // All nine key events are queued before a single RunLoopOnce, so this also checks that one pass
  // handles the whole queue and that the watch counts each press and release, not each pass.
  for (int i = 0; i < 3; ++i) {
    kuHeadless::press_key('Z');
    kuHeadless::release_key('Z');
  }
  kuHeadless::press_key(kuSystem::kVkShift);
  kuHeadless::release_key(kuSystem::kVkShift);
  kuHeadless::press_key('Q');
  kuSystem::RunLoopOnce();
  EXPECT_EQ(kuSystem::WatchKeyCount(), 3);
  EXPECT_EQ(input.shift_toggle, 1);
  EXPECT_EQ(input.key_held, 'Q');
  EXPECT_EQ(input.last_key, 'Q');
  kuHeadless::release_key('Q');
  kuSystem::RunLoopOnce();
  EXPECT_EQ(input.key_held, 0);
  // Releasing a key clears key_held, but last_key keeps the code until something overwrites it.
  EXPECT_EQ(input.last_key, 'Q');
}

// One step of a WaitInput script: an input action, then the call and its expected answer.
struct WaitStep {
  const char* action;
  int expected;
};

TEST_F(ShellTest, WaitInputReportsEachPressOnceAfterItsRelease) {
  ASSERT_TRUE(start());
  // Enter and the left button are reported on the step of their release, as the key code and as 1.
  // X is not waited for and gives 0. In the last group X goes down and up while Enter is held, and
  // the later release of Enter then reports 0.
  const WaitStep steps[] = {
      {"nothing", 0},        {"enter down", 0},   {"nothing", 0},         {"enter up", kuSystem::kVkReturn},
      {"nothing", 0},        {"x down", 0},       {"x up", 0},            {"nothing", 0},
      {"left down", 0},      {"left up", 1},      {"nothing", 0},         {"enter down", 0},
      {"x down", 0},         {"x up", 0},         {"enter up", 0},        {"nothing", 0},
  };
  int i = 0;
  for (const WaitStep& s : steps) {
    std::string a = s.action;
    if (a == "enter down") kuHeadless::press_key(kuSystem::kVkReturn);
    if (a == "enter up") kuHeadless::release_key(kuSystem::kVkReturn);
    if (a == "x down") kuHeadless::press_key('X');
    if (a == "x up") kuHeadless::release_key('X');
    if (a == "left down") kuHeadless::left_down(10, 10);
    if (a == "left up") kuHeadless::left_up(10, 10);
    // Each step needs one pass to deliver its event and then one WaitInput call; "nothing" matches
    // none of the actions and checks that an answer is not repeated.
    kuSystem::RunLoopOnce();
    EXPECT_EQ(kuSystem::WaitInput(kuSystem::kVkReturn, 1, 0), s.expected)
        << "step " << i << ": " << s.action;
    ++i;
  }
}

// Hot keys come from outside the program as events carrying their identifier.
TEST_F(ShellTest, HotKeysAreDispatchedAsKeysOutsideKeyCapture) {
  ASSERT_TRUE(start());
  struct Case {
    int id;
    bool capture;
    int expected_last_key;
  };
  const Case cases[] = {{kuSystem::kHotKeySnapshot, false, kuSystem::kVkSnapshot},
                        {kuSystem::kHotKeyExtra, false, kuSystem::kExtraKeyCode},
                        {kuSystem::kHotKeySnapshot, true, 0},
                        {0x1234, false, 0}};
  for (const Case& c : cases) {
    // last_key survives from case to case, so without this the captured and unknown identifiers
    // would show the code of the case before.
    kuSystem::input.last_key = 0;
    if (c.capture) kuSystem::BeginKeyCapture();
    platform::os().post_event(platform::Event{platform::EventKind::User, c.id});
    kuSystem::RunLoopOnce();
    // Ends the capture before the next case, which expects to run outside it.
    kuSystem::EndKeyCapture();
    EXPECT_EQ(kuSystem::input.last_key, c.expected_last_key) << std::hex << c.id;
  }
}

}  // namespace
