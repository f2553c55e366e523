// Keyboard and mouse: key states, key dispatch, the press-and-release wait, key capture, cursor.
#include <cstdarg>

#include "ku/draw/core.h"
#include "ku/draw/present.h"
#include "ku/system.h"
#include "platform/os.h"
#include "shell/shell_internal.h"

namespace kuSystem {

Input input;

namespace detail {

void reset_keyboard_mouse() { input = Input{}; }

void update_key_state(bool down, int* state) {
  if (down) {
    *state = *state == kKeyUp ? kKeyPressed : kKeyHeld;
  } else {
    *state = (*state == kKeyPressed || *state == kKeyHeld) ? kKeyReleased : kKeyUp;
  }
  // While a screen effect runs, the page viewer is on or keys are captured, every key reads up, so
  // a key held through such a period is seen as newly pressed afterwards.
  if (kuDraw::PresentationHoldsKeys() || input.key_capture) *state = kKeyUp;
}

void on_key_down(int vk) {
  if (input.key_capture) {
    input.raw_key = vk;
  } else {
    KeyDown(vk);
  }
}

void on_key_up(int vk) {
  if (vk == input.key_held) input.key_held = 0;
  if (vk == input.viewer_key) input.viewer_key = 0;
  if (vk == input.raw_key) input.raw_key = 0;
  if (vk == kVkShift) input.shift_toggle = !input.shift_toggle;
  if (vk == input.watched_key) ++input.watched_count;
}

void on_sys_key_down(int vk) {
  // Mode 0 ignores every system key (Alt combinations never act on the window); mode 2 ignores
  // Alt alone; any other mode treats them as ordinary keys.
  if (input.sys_key_mode == 0) return;
  if (input.sys_key_mode == 2 && vk == kVkMenu) return;
  on_key_down(vk);
}

void on_mouse_move(int x, int y) {
  // Positions arrive as two unsigned 16-bit words.
  shell.mouse_x = x & 0xFFFF;
  shell.mouse_y = y & 0xFFFF;
}

void on_left_down() {
  if (input.key_capture) {
    input.raw_left = 1;
    return;
  }
  input.left_held = input.left_pressed = input.left_latch = 1;
  input.current_button = input.last_button = 1;
}

void on_left_up() {
  input.left_held = 0;
  if (input.current_button == 1) input.current_button = 0;
  input.raw_left = 0;
}

void on_left_double_click() {
  if (!input.key_capture) input.left_dblclk = 1;
}

void on_right_down() {
  if (input.key_capture) return;
  input.right_held = input.right_pressed = input.right_latch = 1;
  input.current_button = input.last_button = 2;
}

void on_right_up() {
  input.right_held = 0;
  if (input.current_button == 2) input.current_button = 0;
}

void on_right_double_click() {
  if (input.key_capture) return;
  input.right_dblclk = 1;
  // With confinement on, a right double click lets the cursor go or catches it again.
  if (shell.cursor_clip) {
    if (input.cursor_clipped) {
      FreeCursor();
    } else {
      ClipCursorToWindow();
    }
  }
}

void on_hot_key(int id) {
  if (input.key_capture) return;
  if (id == kHotKeySnapshot) KeyDown(kVkSnapshot);
  if (id == kHotKeyExtra) KeyDown(kExtraKeyCode);
}

}  // namespace detail

void KeyState(int vk, int* state) {
  if (state == nullptr) return;
  detail::update_key_state(platform::os().key_down(vk), state);
}

void KeyDown(int code) {
  // While the page viewer is on the key scrolls it instead of reaching the game.
  if (kuDraw::PageViewerOn()) {
    input.viewer_key = code;
  } else {
    input.key_held = code;
    input.last_key = code;
  }
  if (code == kVkEscape) Quit();
}

int WaitInput(int code, ...) {
  auto is_button = [](int c) { return c == 1 || c == 2; };
  if (input.wait_state == 0 && input.key_held == 0 && input.current_button == 0) {
    input.wait_state = 1;
  }
  if (input.wait_state == 1) {
    std::va_list args;
    va_start(args, code);
    for (int c = code; c != 0; c = va_arg(args, int)) {
      input.wait_code = c;
      if (c == input.last_key || c == input.last_button) {
        input.wait_state = 2;
        break;
      }
    }
    va_end(args);
  }
  if (input.wait_state == 2) {
    int c = input.wait_code;
    bool button = is_button(c);
    if ((!button && input.last_key != c) || (button && input.last_button != c)) {
      // Something else was pressed meanwhile: start over.
      input.wait_state = 0;
    } else if ((!button && input.key_held == 0) || (button && input.current_button == 0)) {
      input.wait_state = 0;
      input.last_key = 0;
      input.last_button = 0;
      return c;
    }
  }
  return 0;
}

void BeginKeyCapture() { input.key_capture = 1; }

void EndKeyCapture() {
  input.key_capture = 0;
  input.key_held = 0;
}

void WatchKey(int vk) {
  input.watched_key = vk;
  input.watched_count = 0;
}

int WatchKeyCount() { return input.watched_count; }

void SetSysKeyMode(int mode) { input.sys_key_mode = mode; }

void SetCursorPos(int x, int y) {
  platform::os().set_cursor_position(x + shell.client_x, y + shell.client_y);
}

int ClipCursor(int left, int top, int right, int bottom) {
  platform::Rect rect{left, top, right, bottom};
  bool ok = platform::os().confine_cursor(&rect);
  input.cursor_clipped = 1;
  return ok ? 1 : 0;
}

void ClipCursorToWindow() {
  int width = 0, height = 0;
  kuDraw::GetScreenSize(&width, &height);
  if (shell.full_screen) {
    ClipCursor(0, 0, width, height);
  } else {
    ClipCursor(shell.client_x, shell.client_y, shell.client_x + width, shell.client_y + height);
  }
}

int FreeCursor() {
  bool ok = platform::os().confine_cursor(nullptr);
  input.cursor_clipped = 0;
  return ok ? 1 : 0;
}

int IsCursorClipped() { return input.cursor_clipped; }

}  // namespace kuSystem
