// Headless backend: no window or devices; a virtual clock, scripted input, recorded output.
#include <algorithm>
#include <ctime>

#include "platform/headless/headless_backend.h"
#include "platform/headless/headless_state.h"
#include "platform/os_host.h"
#include "platform/sjis.h"

namespace platform {

namespace headless {

namespace {

// Never destroyed: static objects of other files (the frame limiter's) still reach the backend
// while the program exits, after function-local statics constructed later are gone.
State& storage() {
  static State* s = new State;
  return *s;
}

}  // namespace

// Start values are filled in on first use, so the program and settings directories are real.
State& state() {
  static bool initialised = false;
  if (!initialised) {
    // Raised before the call, so that a use of state() from within reset would not start it a
    // second time.
    initialised = true;
    reset();
  }
  return storage();
}

void reset() {
  // Takes storage() directly because state() itself calls reset on first use.
  State& s = storage();
  // Assigns into the same object, so references to the state stay valid, though references to
  // elements of its lists do not.
  s = State{};
  reset_audio();
  // The host's values must follow the assignment above, which would wipe them.
  s.os_version = host::os_version();
  s.program_directory = host::program_directory();
  s.settings_directory = host::settings_directory();
}

namespace {

State& st() { return state(); }

void set_clock_value(std::uint32_t ms) {
  State& s = st();
  s.clock = ms;
  s.unchanged_reads = 0;
}

bool start(std::string* error_utf8) {
  State& s = st();
  if (!s.start_failure.empty()) {
    if (error_utf8) *error_utf8 = s.start_failure;
    return false;
  }
  s.started = true;
  return true;
}

void stop() {
  // Drops what a running program holds: window, confinement and instance lock. Recorded output,
  // queued events and the caption stay, so a test can still read them after the program has
  // stopped.
  State& s = st();
  s.started = false;
  s.window = false;
  s.window_visible = false;
  s.window_minimized = false;
  s.cursor_confined = false;
  s.lock_held = false;
}

bool create_window(const WindowDesc& desc) {
  State& s = st();
  s.window = true;
  s.window_visible = desc.visible;
  s.window_minimized = false;
  s.caption = desc.caption;
  s.window_x = desc.x;
  s.window_y = desc.y;
  s.window_width = desc.client_width;
  s.window_height = desc.client_height;
  // Reports the starting position through the queue, so the program learns it the same way as a
  // later move, even for a hidden window.
  s.events.push_back({EventKind::WindowMoved, 0, 0, desc.x, desc.y});
  return true;
}

void destroy_window() {
  // Caption, position and size are left as they were and can still be read.
  State& s = st();
  s.window = false;
  s.window_visible = false;
  s.window_minimized = false;
}

bool has_window() { return st().window; }
// With no window the answer is true; with one, it must be both visible and not minimized.
bool window_on_screen() { return !st().window || (st().window_visible && !st().window_minimized); }
// Without a window this stays false. The minimized flag is not touched, so showing a minimized
// window does not bring it on screen; raise_window does.
void show_window(bool visible) { st().window_visible = st().window && visible; }
// As the SDL backend's: a raised window is restored and shown.
void raise_window() {
  if (!st().window) return;
  ++st().window_raises;
  st().window_minimized = false;
  st().window_visible = true;
}
void minimize_window() {
  if (st().window) st().window_minimized = true;
}
void set_caption(std::string_view caption_sjis) { st().caption = std::string(caption_sjis); }
Size desktop_size() { return st().desktop; }
FrameMetrics frame_metrics() { return st().frame; }

bool poll_event(Event* out) {
  State& s = st();
  // On an empty queue the caller's event is left unwritten.
  if (s.events.empty()) return false;
  *out = s.events.front();
  s.events.pop_front();
  return true;
}

// Nothing outside the script can send an event, so an empty queue stays empty: the wait returns
// false instead of blocking for ever.
bool wait_event(Event* out) { return poll_event(out); }

void post_event(const Event& event) { st().events.push_back(event); }

bool key_down(int code) {
  const State& s = st();
  if (code < 0 || code >= vk::kCount) return false;
  // Also catches a generic code that set_key marked directly, whatever the side keys say.
  if (s.keys[code]) return true;
  // The generic modifier codes are down while either side's key is.
  switch (code) {
    case vk::kShift: return s.keys[vk::kLeftShift] || s.keys[vk::kRightShift];
    case vk::kControl: return s.keys[vk::kLeftControl] || s.keys[vk::kRightControl];
    case vk::kAlt: return s.keys[vk::kLeftAlt] || s.keys[vk::kRightAlt];
    default: return false;
  }
}

Point cursor_position() { return st().cursor; }

void set_cursor_position(int x, int y) {
  State& s = st();
  // A confined cursor stays inside its rectangle, as a real one does.
  if (s.cursor_confined) {
    // The right edge is exclusive, so with left 100 and right 200 an x of 250 becomes 199. The max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    x = std::clamp(x, s.confinement.left, std::max(s.confinement.left, s.confinement.right - 1));
    y = std::clamp(y, s.confinement.top, std::max(s.confinement.top, s.confinement.bottom - 1));
  }
  s.cursor = {x, y};
}

void show_cursor(bool visible) { st().cursor_visible = visible; }

bool confine_cursor(const Rect* rect) {
  State& s = st();
  if (!rect) {
    s.cursor_confined = false;
    return true;
  }
  // An empty or inverted rectangle is refused before anything changes, so an earlier confinement
  // stays in force.
  if (rect->right <= rect->left || rect->bottom <= rect->top) return false;
  s.cursor_confined = true;
  s.confinement = *rect;
  // Pulls a cursor lying outside into the new rectangle. The flag and rectangle must be set first,
  // as the clamping reads them.
  set_cursor_position(s.cursor.x, s.cursor.y);
  return true;
}

std::uint32_t clock_ms() {
  State& s = st();
  // A spin on the clock moves it on, so busy waits end; other readings leave it where it is.
  if (s.spin_reads_per_ms > 0 && ++s.unchanged_reads > s.spin_reads_per_ms) {
    ++s.clock;
    s.unchanged_reads = 0;
  }
  return s.clock;
}

// Only the most recent sleeps are kept, so a long headless run (a soak, a replay) does not grow.
constexpr std::size_t kSleepsKept = 4096;

void record_sleep(State& s, std::uint32_t ms) {
  // Trims at twice the limit, so the move of the kept entries happens once in 4096 sleeps and not
  // at each one. At 8192 entries the oldest 4096 go, and the new one makes 4097.
  if (s.sleeps.size() >= 2 * kSleepsKept)
    s.sleeps.erase(s.sleeps.begin(), s.sleeps.end() - kSleepsKept);
  s.sleeps.push_back(ms);
}

// Returns at once: the sleep is recorded and the clock jumps by its length, so waits cost a test
// no real time.
void sleep_ms(std::uint32_t ms) {
  State& s = st();
  record_sleep(s, ms);
  set_clock_value(s.clock + ms);
}

void sleep_until(std::uint32_t ms, std::uint32_t margin_us) {
  State& s = st();
  // The virtual clock has no finer unit: a margin wakes the sleeper in the millisecond before.
  const std::uint32_t target = margin_us > 0 ? ms - 1 : ms;
  // The unsigned difference, read as signed below, stays right across the 32-bit wrap: from
  // 0xFFFFFFF0 to 0x10 it is 32, a sleep. From 100 to 90 it is -10, already past, so nothing is
  // recorded and the clock stays.
  const std::uint32_t ahead = target - s.clock;
  if (static_cast<std::int32_t>(ahead) <= 0) return;
  record_sleep(s, ahead);
  set_clock_value(target);
}

void set_fine_timer(bool on) { st().fine_timer = on; }

MessageBoxAnswer message_box(MessageBoxKind kind, std::string_view title_sjis,
                             std::string_view text_sjis) {
  State& s = st();
  kuHeadless::MessageBox box;
  box.question = kind == MessageBoxKind::Question;
  // Noted as it is when the box opens, since the program may hide or show the cursor again
  // afterwards.
  box.cursor_visible = st().cursor_visible;
  box.title_sjis = std::string(title_sjis);
  box.text_sjis = std::string(text_sjis);
  box.title_utf8 = sjis_to_utf8(title_sjis);
  box.text_utf8 = sjis_to_utf8(text_sjis);
  s.message_boxes.push_back(std::move(box));
  // Returns before the answers are looked at, so a plain notice does not use up one meant for a
  // question.
  if (kind != MessageBoxKind::Question) return MessageBoxAnswer::Ok;
  bool yes = s.default_answer;
  if (!s.answers.empty()) {
    yes = s.answers.front();
    s.answers.pop_front();
  }
  return yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
}

void beep() { ++st().beeps; }

void rescan_joysticks() { ++st().joystick_rescans; }

bool read_joystick(int id, JoystickReading* out) {
  const State& s = st();
  // A bad id or a disconnected stick fails and leaves the caller's reading unwritten.
  if (id < 0 || id >= kJoystickCount || !s.joysticks[id].connected) return false;
  *out = s.joysticks[id].reading;
  return true;
}

InstanceLock acquire_instance_lock(std::string_view) {
  // The name is ignored; only set_other_instance decides. Locks are not counted: a repeated call
  // succeeds again, and one release frees it.
  State& s = st();
  if (s.other_instance) return InstanceLock::HeldByOther;
  s.lock_held = true;
  return InstanceLock::Acquired;
}

void release_instance_lock() { st().lock_held = false; }

bool raise_other_instance(std::string_view) {
  State& s = st();
  if (!s.other_instance) return false;
  ++s.other_instance_raises;
  return true;
}

std::string program_directory() { return st().program_directory; }
std::string settings_directory() { return st().settings_directory; }
LocalTime local_time() { return st().time; }
std::uint64_t disk_free_bytes(const std::string&) { return st().disk_free; }
std::uint64_t memory_free_bytes() { return st().memory_free; }
int os_version() { return st().os_version; }
int desktop_color_depth() { return st().color_depth; }

bool enable_ime(bool on) {
  // The earlier setting is returned so that the caller can put it back.
  bool previous = st().ime;
  st().ime = on;
  return previous;
}

}  // namespace

// Uses the real time in whole seconds, not the virtual clock: set_clock has no effect on it, and
// two calls within one second give the same seed.
std::uint32_t random_seed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

const Os& operations() {
  // Built once, on the first call, and shared by all callers. Designated initialisers must follow
  // the order in which Os declares its fields, so a new operation goes at its matching place.
  static const Os record = {
      .name = "headless",
      .start = start,
      .stop = stop,
      .create_window = create_window,
      .destroy_window = destroy_window,
      .has_window = has_window,
      .window_on_screen = window_on_screen,
      .show_window = show_window,
      .raise_window = raise_window,
      .minimize_window = minimize_window,
      .set_caption = set_caption,
      .desktop_size = desktop_size,
      .frame_metrics = frame_metrics,
      .poll_event = poll_event,
      .wait_event = wait_event,
      .post_event = post_event,
      .key_down = key_down,
      .cursor_position = cursor_position,
      .set_cursor_position = set_cursor_position,
      .show_cursor = show_cursor,
      .confine_cursor = confine_cursor,
      .clock_ms = clock_ms,
      .sleep_ms = sleep_ms,
      .sleep_until = sleep_until,
      .set_fine_timer = set_fine_timer,
      .random_seed = random_seed,
      .message_box = message_box,
      .beep = beep,
      .rescan_joysticks = rescan_joysticks,
      .read_joystick = read_joystick,
      .acquire_instance_lock = acquire_instance_lock,
      .release_instance_lock = release_instance_lock,
      .raise_other_instance = raise_other_instance,
      .program_directory = program_directory,
      .settings_directory = settings_directory,
      .local_time = local_time,
      .disk_free_bytes = disk_free_bytes,
      .memory_free_bytes = memory_free_bytes,
      .os_version = os_version,
      .desktop_color_depth = desktop_color_depth,
      .enable_ime = enable_ime,
      .present = present,
      .wait_vertical_blank = wait_vertical_blank,
      .set_display_mode = set_display_mode,
      .restore_display_mode = restore_display_mode,
      .show_on_desktop = show_on_desktop,
      .audio =
          {
              .open = audio_open,
              .close = audio_close,
              .lock = audio_lock,
              .unlock = audio_unlock,
          },
  };
  return record;
}

}  // namespace headless

}  // namespace platform
