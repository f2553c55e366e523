// Joysticks: direction thresholds, keypad digits, analog emulation, button ramps and states.
#include "shell_fixture.h"

namespace {

using shell_test::ShellTest;

struct AxisCase {
  unsigned reading;
  int direction;
};

class JoystickAxis : public ShellTest, public ::testing::WithParamInterface<AxisCase> {};

// The centre is sampled while the stick rests, here by InitJoystick, and the direction is judged
// against that sample. One reading feeds both axes, so x and y must give the same answer.
TEST_P(JoystickAxis, ThresholdsAroundACentreOf32767) {
  kuHeadless::set_joystick(0, true);
  kuSystem::InitJoystick();
  int cx = -1, cy = -1;
  kuSystem::GetJoystickCentre(0, &cx, &cy);
  ASSERT_EQ(cx, 32767);
  ASSERT_EQ(cy, 32767);
  // This must come after InitJoystick: the new reading has to count as a push away from the stored
  // centre, not become the centre itself.
  kuHeadless::set_joystick(0, true, GetParam().reading, GetParam().reading);
  // 9 is not a possible direction, so an output left unwritten would fail the checks.
  int dx = 9, dy = 9;
  kuSystem::JoyDirection(0, &dx, &dy);
  EXPECT_EQ(dx, GetParam().direction);
  EXPECT_EQ(dy, GetParam().direction);
}

// The pairs 16383/16384 and 49149/49150 sit on either side of the two thresholds. In whole numbers
// 32767 / 2 = 16383, and 32767 + 16383 = 49150; both of these values already count as pushed.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickAxis,
                         ::testing::Values(AxisCase{0, -1}, AxisCase{16383, -1}, AxisCase{16384, 0},
                                           AxisCase{32767, 0}, AxisCase{49149, 0},
                                           AxisCase{49150, 1}, AxisCase{65535, 1}));

TEST_F(ShellTest, KeypadDigitsFollowTheDirections) {
  kuHeadless::set_joystick(1, true);
  kuSystem::InitJoystick();
  struct Case {
    unsigned x, y;
    int digit;
  };
  // The digits follow the layout of a numeric keypad, with y growing downwards: digit = 5 + dx - 3
  // * dy. For (0, 0) both directions are -1, which gives 5 - 1 + 3 = 7; for (65535, 65535) it is 5
  // + 1 - 3 = 3.
  const Case cases[] = {{0, 0, 7},         {32767, 0, 8},     {65535, 0, 9},
                        {0, 32767, 4},     {32767, 32767, 5}, {65535, 32767, 6},
                        {0, 65535, 1},     {32767, 65535, 2}, {65535, 65535, 3}};
  for (const Case& c : cases) {
    kuHeadless::set_joystick(1, true, c.x, c.y);
    EXPECT_EQ(kuSystem::JoyKeypad(1), c.digit) << c.x << ", " << c.y;
  }
}

TEST_F(ShellTest, JoystickPluggedInAfterStartUpTakesItsCentreFromItsFirstAnswer) {
  kuSystem::InitJoystick();
  // The device arrives later, resting at a centre other than 32767.
  kuHeadless::set_joystick(0, true, 30000, 34000);
  int dx = 9, dy = 9;
  // This is the first successful reading, so 30000 and 34000 become the centre and the stick reads
  // as at rest, although neither value is 32767.
  kuSystem::JoyDirection(0, &dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(kuSystem::JoyKeypad(0), 5);
  int cx = 0, cy = 0;
  kuSystem::GetJoystickCentre(0, &cx, &cy);
  EXPECT_EQ(cx, 30000);
  EXPECT_EQ(cy, 34000);
  // Pushed right from there: the thresholds sit around the sampled centre.
  kuHeadless::set_joystick(0, true, 65535, 34000);
  kuSystem::JoyDirection(0, &dx, &dy);
  EXPECT_EQ(dx, 1);
  EXPECT_EQ(dy, 0);
}

TEST_F(ShellTest, AbsentJoystickAndBadIdsGiveTheFailureValues) {
  kuSystem::InitJoystick();
  // The outputs start at 7 so that the zeros below prove that the calls write their results even
  // when they fail.
  int x = 7, y = 7, b[4] = {7, 7, 7, 7};
  kuSystem::GetJoystickCentre(0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  for (int id : {0, 1, 2, -1}) {
    // 5 is the keypad's middle, so a failed reading looks the same as a stick at rest.
    EXPECT_EQ(kuSystem::JoyKeypad(id), 5) << id;
    EXPECT_EQ(kuSystem::JoyButton(id, 1), 0) << id;
    EXPECT_EQ(kuSystem::JoyButtonState(id, 1), 0) << id;
    EXPECT_EQ(kuSystem::JoyButtonRamp(id, 1), 0) << id;
    x = y = 7;
    kuSystem::JoyAnalog(id, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    kuSystem::JoyButtonStates(id, &b[0], &b[1], &b[2], &b[3]);
    EXPECT_EQ(b[0] + b[1] + b[2] + b[3], 0);
  }
  // Device 0 is now present with buttons 1 to 4 held (mask 0xF), so the zeros below come from the
  // button numbers 0 and 5 being out of range, not from an absent device.
  kuHeadless::set_joystick(0, true, 32767, 32767, 0xF);
  EXPECT_EQ(kuSystem::JoyButton(0, 0), 0);
  EXPECT_EQ(kuSystem::JoyButton(0, 5), 0);
  EXPECT_EQ(kuSystem::JoyButtonState(0, 5), 0);
}

TEST_F(ShellTest, AnalogStickRampsToTheEdgeAndBack) {
  kuHeadless::set_joystick(0, true);
  kuSystem::InitJoystick();
  // The second argument is the stick's rate in units per second and the third is the buttons'
  // rate. With a frame time of 0.125, each JoyAnalog call moves the value by 200 * 0.125 = 25.
  kuSystem::SetJoystickRate(0, 200.0f, 0.0f);
  kuSystem::shell.frame_time = 0.125f;
  // Held right for half a second of frame time, then released for half a second.
  kuHeadless::set_joystick(0, true, 65535, 32767);
  // The fourth call reaches 100 and the fifth stays there, which shows the clamp. The value moves
  // once per call, so calling JoyAnalog twice in a frame would double the speed.
  const int rising[] = {25, 50, 75, 100, 100};
  for (int expected : rising) {
    int x = 0, y = 9;
    kuSystem::JoyAnalog(0, &x, &y);
    EXPECT_EQ(x, expected);
    EXPECT_EQ(y, 0);
  }
  kuHeadless::set_joystick(0, true, 32767, 32767);
  const int falling[] = {75, 50, 25, 0, 0};
  for (int expected : falling) {
    int x = 9, y = 9;
    kuSystem::JoyAnalog(0, &x, &y);
    EXPECT_EQ(x, expected);
  }
  // Left stops at -100 too, and a partial step back stops at 0 rather than overshooting.
  kuHeadless::set_joystick(0, true, 0, 32767);
  int x = 0, y = 0;
  // Four calls take x from 0 to -100; the last two must leave it there.
  for (int i = 0; i < 6; ++i) kuSystem::JoyAnalog(0, &x, &y);
  EXPECT_EQ(x, -100);
  // One step is now 200 * 0.375 = 75, so x goes from -100 to -25. A further full step would give
  // 50, but the return to rest ends at 0.
  kuSystem::shell.frame_time = 0.375f;
  kuHeadless::set_joystick(0, true, 32767, 32767);
  kuSystem::JoyAnalog(0, &x, &y);
  EXPECT_EQ(x, -25);
  kuSystem::JoyAnalog(0, &x, &y);
  EXPECT_EQ(x, 0);
  kuSystem::ResetJoystick();
  EXPECT_EQ(kuSystem::joysticks[0].analog_x, 0.0f);
}

TEST_F(ShellTest, ButtonRampRisesWhileHeldAndDropsOnRelease) {
  kuHeadless::set_joystick(0, true);
  kuSystem::InitJoystick();
  // Each call adds 100 * 0.25 = 25 for a held button, up to 100.
  kuSystem::SetJoystickRate(0, 0.0f, 100.0f);
  kuSystem::shell.frame_time = 0.25f;
  kuHeadless::set_joystick(0, true, 32767, 32767, 0x2);  // button 2
  const int rising[] = {25, 50, 75, 100, 100};
  for (int expected : rising) EXPECT_EQ(kuSystem::JoyButtonRamp(0, 2), expected);
  EXPECT_EQ(kuSystem::JoyButtonRamp(0, 1), 0);
  kuHeadless::set_joystick(0, true, 32767, 32767, 0x0);
  // Unlike the stick, which steps back gradually, a released button falls from 100 to 0 in one
  // call, and the next press starts again at 25.
  EXPECT_EQ(kuSystem::JoyButtonRamp(0, 2), 0);
  // A reading that fails counts as released.
  kuHeadless::set_joystick(0, true, 32767, 32767, 0x2);
  EXPECT_EQ(kuSystem::JoyButtonRamp(0, 2), 25);
  kuHeadless::set_joystick(0, false);
  EXPECT_EQ(kuSystem::JoyButtonRamp(0, 2), 0);
}

TEST_F(ShellTest, ButtonStatesRunLikeKeyStates) {
  kuHeadless::set_joystick(0, true);
  kuSystem::InitJoystick();
  const unsigned masks[] = {0x1, 0x1, 0x1, 0x0, 0x0};
  // Each call compares the button with the call before it: 1 is newly pressed, 3 is still held, 2
  // is just released and 0 is up.
  const int expected[] = {1, 3, 3, 2, 0};
  for (int i = 0; i < 5; ++i) {
    kuHeadless::set_joystick(0, true, 32767, 32767, masks[i]);
    int s[4];
    kuSystem::JoyButtonStates(0, &s[0], &s[1], &s[2], &s[3]);
    EXPECT_EQ(s[0], expected[i]) << i;
    EXPECT_EQ(s[1], 0);
  }
  kuHeadless::set_joystick(0, true, 32767, 32767, 0x8);
  // Button 4 (mask 0x8) is held throughout, but reads as up during key capture. That leaves the
  // earlier state at up, so the first call after the capture reports 1, a new press, rather than
  // 3.
  kuSystem::BeginKeyCapture();
  EXPECT_EQ(kuSystem::JoyButtonState(0, 4), 0);
  kuSystem::EndKeyCapture();
  EXPECT_EQ(kuSystem::JoyButtonState(0, 4), 1);
}

}  // namespace
