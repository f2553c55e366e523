// Test controls of the headless backend (include/ku/headless/os.h).
#include "ku/headless/os.h"

#include "platform/headless/headless_state.h"
#include "platform/sjis.h"

namespace kuHeadless {

using platform::Event;
using platform::EventKind;
using platform::headless::state;

namespace {

// Appends to the back of the queue that poll_event empties from the front, so scripted events
// reach the program in call order. Only the event is made: the key array and the cursor position
// stay as they were.
void post(EventKind kind, int key = 0, int x = 0, int y = 0, bool repeat = false) {
  state().events.push_back(Event{kind, key, repeat ? 1 : 0, x, y});
}

// Guards the index into the key array, which has kCount entries: 0 to kCount - 1 pass, kCount
// itself does not.
bool valid_key(int vk) { return vk >= 0 && vk < platform::vk::kCount; }

// Whether a key reads as down now, generic modifier codes included.
bool held(int vk) { return platform::headless::operations().key_down(vk); }

}  // namespace

// The reset makes each selection start from the start values. It covers the OS state and the sound
// device; display modes and presented frames are kept elsewhere and have reset_display and
// reset_presenter.
void select() {
  platform::select_backend(platform::Backend::Headless);
  platform::headless::reset();
}

void reset() { platform::headless::reset(); }

void set_clock(std::uint32_t ms) {
  state().clock = ms;
  // Gives the new time a full allowance of readings before clock_ms moves it on by itself.
  state().unchanged_reads = 0;
}
// The sum wraps at 32 bits, so a test can step over the wrap: 0xFFFFFFFF advanced by 2 gives 1.
void advance_clock(std::uint32_t ms) { set_clock(state().clock + ms); }
// Reads the time without counting as a spin, unlike clock_ms, so a test may look as often as it
// likes.
std::uint32_t clock() { return state().clock; }
void set_spin_reads_per_ms(int reads_per_ms) {
  // Zero, or a negative count taken as zero, turns the automatic advance off; a busy wait then
  // ends only if something else moves the clock.
  state().spin_reads_per_ms = reads_per_ms < 0 ? 0 : reads_per_ms;
  state().unchanged_reads = 0;
}
const std::vector<std::uint32_t>& sleeps() { return state().sleeps; }
bool fine_timer() { return state().fine_timer; }

// These four post the event alone, with the code as given. key_down keeps its earlier answer, so
// use press_key and release_key where the program also polls the keyboard.
void key_down_event(int vk, bool repeat) { post(EventKind::KeyDown, vk, 0, 0, repeat); }
void key_up_event(int vk) { post(EventKind::KeyUp, vk); }
void sys_key_down_event(int vk) { post(EventKind::SysKeyDown, vk); }
void sys_key_up_event(int vk) { post(EventKind::SysKeyUp, vk); }
void mouse_move(int x, int y) { post(EventKind::MouseMove, 0, x, y); }
void left_down(int x, int y) { post(EventKind::LeftDown, 0, x, y); }
void left_up(int x, int y) { post(EventKind::LeftUp, 0, x, y); }
void left_double_click(int x, int y) { post(EventKind::LeftDoubleClick, 0, x, y); }
void right_down(int x, int y) { post(EventKind::RightDown, 0, x, y); }
void right_up(int x, int y) { post(EventKind::RightUp, 0, x, y); }
void right_double_click(int x, int y) { post(EventKind::RightDoubleClick, 0, x, y); }
void window_moved(int x, int y) { post(EventKind::WindowMoved, 0, x, y); }
void close_requested() { post(EventKind::CloseRequested); }
void activate(bool active) { post(active ? EventKind::Activated : EventKind::Deactivated); }
void quit() { post(EventKind::Quit); }
int pending_events() { return static_cast<int>(state().events.size()); }

// The counterpart of the key events: changes what key_down reads and posts nothing.
void set_key(int vk, bool down) {
  if (valid_key(vk)) state().keys[vk] = down;
}
// As a real keyboard reports it: a side-specific modifier's event carries the generic code (its
// side stays readable through the key state), and Alt, Alt combinations and F10 are system keys
// by the same rules as the SDL backend's.
void press_key(int vk) {
  if (!valid_key(vk)) return;
  platform::headless::State& s = state();
  // Set before held() is asked, so that pressing an Alt key already counts as Alt being down when
  // the event kind is chosen.
  s.keys[vk] = true;
  int code = platform::generic_key(vk);
  post(s.system_keys.down(code, false, held(platform::vk::kAlt), held(platform::vk::kControl)), code);
}
void release_key(int vk) {
  if (!valid_key(vk)) return;
  platform::headless::State& s = state();
  // Cleared first, so after one Alt key goes up, Alt reads as held only if the other side or the
  // generic code is still down.
  s.keys[vk] = false;
  int code = platform::generic_key(vk);
  post(s.system_keys.up(code, held(platform::vk::kAlt), held(platform::vk::kControl)), code);
}

void set_joystick(int id, bool connected, std::uint32_t x, std::uint32_t y,
                  std::uint32_t buttons) {
  // An id outside the array is ignored. The reading is stored even for a disconnected stick, but
  // read_joystick does not hand it out.
  if (id < 0 || id >= platform::kJoystickCount) return;
  state().joysticks[id] = {connected, {x, y, buttons}};
}
int joystick_rescans() { return state().joystick_rescans; }

const std::vector<MessageBox>& message_boxes() { return state().message_boxes; }
void clear_message_boxes() { state().message_boxes.clear(); }
// Answers are used up in the order pushed, one for each question box; other boxes take none.
void push_answer(bool yes) { state().answers.push_back(yes); }
void set_default_answer(bool yes) { state().default_answer = yes; }
int beeps() { return state().beeps; }

int cursor_x() { return state().cursor.x; }
int cursor_y() { return state().cursor.y; }
// Places the cursor directly, without the clamping of set_cursor_position and without a MouseMove
// event.
void set_cursor(int x, int y) { state().cursor = {x, y}; }
bool cursor_visible() { return state().cursor_visible; }
bool cursor_confined() { return state().cursor_confined; }
// Left, top, right, bottom, with right and bottom exclusive; empty while the cursor is free.
std::vector<int> cursor_confinement() {
  if (!state().cursor_confined) return {};
  const platform::Rect& r = state().confinement;
  return {r.left, r.top, r.right, r.bottom};
}

bool window_exists() { return state().window; }
bool window_visible() { return state().window_visible; }
bool window_minimized() { return state().window_minimized; }
std::string window_caption_sjis() { return state().caption; }
std::string window_caption_utf8() { return platform::sjis_to_utf8(state().caption); }
int window_x() { return state().window_x; }
int window_y() { return state().window_y; }
int window_width() { return state().window_width; }
int window_height() { return state().window_height; }
int window_raises() { return state().window_raises; }
void set_desktop_size(int width, int height) { state().desktop = {width, height}; }
void set_frame_metrics(int border_x, int border_y, int edge_x, int edge_y, int dialog_frame_x,
                       int dialog_frame_y, int caption_y) {
  state().frame = {border_x, border_y, edge_x, edge_y, dialog_frame_x, dialog_frame_y, caption_y};
}
// Every start fails with this text until it is set to an empty string or the state is reset.
void set_start_failure(const std::string& reason_utf8) { state().start_failure = reason_utf8; }
bool started() { return state().started; }

// Affects later lock attempts only; a lock already held stays held.
void set_other_instance(bool running) { state().other_instance = running; }
int other_instance_raises() { return state().other_instance_raises; }
bool instance_lock_held() { return state().lock_held; }

void set_disk_free(std::uint64_t bytes) { state().disk_free = bytes; }
void set_memory_free(std::uint64_t bytes) { state().memory_free = bytes; }
void set_color_depth(int bits) { state().color_depth = bits; }
void set_os_version(int code) { state().os_version = code; }
// The time stands still: the virtual clock does not move it, and the weekday is taken as given,
// not worked out from the date.
void set_local_time(int year, int month, int day, int weekday, int hour, int minute, int second) {
  state().time = {year, month, day, weekday, hour, minute, second, 0};
}
void set_program_directory(const std::string& host_dir) { state().program_directory = host_dir; }
void set_settings_directory(const std::string& host_dir) { state().settings_directory = host_dir; }
bool ime_enabled() { return state().ime; }

}  // namespace kuHeadless
