// Joysticks 0 and 1: buttons with key states and ramps, digital directions, keypad, analog stick.
#include "ku/system.h"
#include "platform/os.h"
#include "shell/shell_internal.h"

namespace kuSystem {

// Polls the joysticks through the platform layer on each query and turns the raw readings into
// button states, ramps, directions and smoothed axis values. Queries go through one guarded read,
// and what must last between calls sits in this array. Centres must be sampled by InitJoystick
// before directions mean anything. State, ramp and analog queries advance the stored values as
// they answer, so calling one twice in a frame moves it two steps.
Joystick joysticks[kJoysticks];

namespace {

bool valid_id(int id) { return id >= 0 && id < kJoysticks; }
bool valid_button(int button) { return button >= 1 && button <= 4; }

void sample_centre(Joystick& joy, const platform::JoystickReading& r) {
  joy.centre_x = static_cast<int>(r.x);
  joy.centre_y = static_cast<int>(r.y);
  joy.centred = true;
}

// A reading of joystick `id`; false when the id names no joystick or the device does not answer.
// A device plugged in after InitJoystick had no centre to sample then (it read as 0, which made
// the resting stick read as pushed down-right): its first answer gives the centre.
bool read(int id, platform::JoystickReading* out) {
  if (!valid_id(id) || !platform::os().read_joystick(id, out)) return false;
  if (!joysticks[id].centred) sample_centre(joysticks[id], *out);
  return true;
}

bool button_down(const platform::JoystickReading& r, int button) {
  // Button 1 is bit 0, so button 3 tests bit 2. The button must already be within 1 to 4.
  return (r.buttons >> (button - 1)) & 1u;
}

// One axis: the lowest quarter of the travel around the centre is -1, the highest quarter 1.
int direction(int centre, int value) {
  // With a centre of 32768, half is 16384: values up to 16384 give -1, values from 49152 give 1,
  // and those between give 0.
  int half = centre / 2;
  if (value <= half) return -1;
  if (value >= half + centre) return 1;
  return 0;
}

void ramp_update(Joystick& joy, int button, bool down) {
  float& ramp = joy.ramp[button - 1];
  if (down) {
    // The frame time is in seconds, so the rate is units per second: a rate of 200 over a 0.016 s
    // frame adds 3.2.
    ramp += joy.button_rate * shell.frame_time;
    if (ramp > 100.0f) ramp = 100.0f;
  } else {
    ramp = 0.0f;
  }
}

void analog_update(float& value, int d, float rate) {
  float step = rate * shell.frame_time;
  if (d != 0) {
    value += static_cast<float>(d) * step;
    if (value >= 100.0f) value = 100.0f;
    if (value <= -100.0f) value = -100.0f;
  } else if (value > 0.0f) {
    value -= step;
    // Stops the return at rest: a value of 2 with a step of 5 would land on -3 and then swing
    // around zero.
    if (value < 0.0f) value = 0.0f;
  } else if (value < 0.0f) {
    value += step;
    if (value > 0.0f) value = 0.0f;
  }
}

void set_out(int* out, int value) {
  // Null outputs are skipped, so a caller may ask for just the values it needs.
  if (out != nullptr) *out = value;
}

}  // namespace

namespace detail {
void reset_joysticks() {
  for (Joystick& joy : joysticks) joy = Joystick{};
}
}  // namespace detail

void InitJoystick() {
  platform::os().rescan_joysticks();
  detail::reset_joysticks();
  // The centres are sampled once, with the sticks at rest.
  for (int id = 0; id < kJoysticks; ++id) {
    platform::JoystickReading r;
    read(id, &r);
  }
}

void ResetJoystick() {
  for (Joystick& joy : joysticks) {
    // Only analog values and ramps are cleared; centres, rates and button states survive.
    joy.analog_x = joy.analog_y = 0.0f;
    for (float& ramp : joy.ramp) ramp = 0.0f;
  }
}

void SetJoystickRate(int id, float axis_rate, float button_rate) {
  if (!valid_id(id)) return;
  joysticks[id].axis_rate = axis_rate;
  joysticks[id].button_rate = button_rate;
}

void GetJoystickCentre(int id, int* x, int* y) {
  set_out(x, valid_id(id) ? joysticks[id].centre_x : 0);
  set_out(y, valid_id(id) ? joysticks[id].centre_y : 0);
}

int JoyButton(int id, int button) {
  platform::JoystickReading r;
  if (!valid_button(button) || !read(id, &r)) return 0;
  return button_down(r, button) ? 1 : 0;
}

void JoyButtons(int id, int* b1, int* b2, int* b3, int* b4) {
  platform::JoystickReading r;
  bool ok = read(id, &r);
  int* out[4] = {b1, b2, b3, b4};
  for (int b = 1; b <= 4; ++b) set_out(out[b - 1], ok && button_down(r, b) ? 1 : 0);
}

int JoyButtonState(int id, int button) {
  platform::JoystickReading r;
  if (!valid_button(button) || !read(id, &r)) return 0;
  int& state = joysticks[id].state[button - 1];
  // The new state depends on the stored one: a second call while the button stays down turns
  // pressed into held. A failed reading returns earlier and leaves the stored state alone.
  detail::update_key_state(button_down(r, button), &state);
  return state;
}

void JoyButtonStates(int id, int* s1, int* s2, int* s3, int* s4) {
  platform::JoystickReading r;
  int* out[4] = {s1, s2, s3, s4};
  if (!read(id, &r)) {
    for (int* o : out) set_out(o, 0);
    return;
  }
  for (int b = 1; b <= 4; ++b) {
    int& state = joysticks[id].state[b - 1];
    detail::update_key_state(button_down(r, b), &state);
    set_out(out[b - 1], state);
  }
}

int JoyButtonRamp(int id, int button) {
  // The id is checked here as well as in read, because the ramp below is indexed even when the
  // reading fails.
  if (!valid_id(id) || !valid_button(button)) return 0;
  platform::JoystickReading r;
  // A failed reading counts as the button being up.
  bool down = read(id, &r) && button_down(r, button);
  ramp_update(joysticks[id], button, down);
  return static_cast<int>(joysticks[id].ramp[button - 1]);
}

void JoyButtonRamps(int id, int* r1, int* r2, int* r3, int* r4) {
  platform::JoystickReading r;
  int* out[4] = {r1, r2, r3, r4};
  if (!read(id, &r)) {
    // Unlike JoyButtonRamp, a failed reading reports zeros but keeps the stored ramps.
    for (int* o : out) set_out(o, 0);
    return;
  }
  for (int b = 1; b <= 4; ++b) {
    ramp_update(joysticks[id], b, button_down(r, b));
    set_out(out[b - 1], static_cast<int>(joysticks[id].ramp[b - 1]));
  }
}

void JoyDirection(int id, int* dx, int* dy) {
  platform::JoystickReading r;
  if (!read(id, &r)) {
    set_out(dx, 0);
    set_out(dy, 0);
    return;
  }
  set_out(dx, direction(joysticks[id].centre_x, static_cast<int>(r.x)));
  set_out(dy, direction(joysticks[id].centre_y, static_cast<int>(r.y)));
}

int JoyKeypad(int id) {
  platform::JoystickReading r;
  if (!read(id, &r)) return 5;
  int dx = direction(joysticks[id].centre_x, static_cast<int>(r.x));
  int dy = direction(joysticks[id].centre_y, static_cast<int>(r.y));
  // As on a numeric keypad: 7 8 9 on top, 1 2 3 at the bottom (small y is up).
  return 5 + dx - 3 * dy;
}

void JoyPosition(int id, int* x, int* y) {
  platform::JoystickReading r;
  bool ok = read(id, &r);
  set_out(x, ok ? static_cast<int>(r.x) : 0);
  set_out(y, ok ? static_cast<int>(r.y) : 0);
}

void JoyAnalog(int id, int* x, int* y) {
  platform::JoystickReading r;
  if (!read(id, &r)) {
    set_out(x, 0);
    set_out(y, 0);
    return;
  }
  Joystick& joy = joysticks[id];
  analog_update(joy.analog_x, direction(joy.centre_x, static_cast<int>(r.x)), joy.axis_rate);
  analog_update(joy.analog_y, direction(joy.centre_y, static_cast<int>(r.y)), joy.axis_rate);
  // The cast drops the fraction towards zero, so -0.9 is reported as 0 while the stored value
  // keeps its precision.
  set_out(x, static_cast<int>(joy.analog_x));
  set_out(y, static_cast<int>(joy.analog_y));
}

}  // namespace kuSystem
