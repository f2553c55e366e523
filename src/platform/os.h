// The backend contract: one record of operations per backend (sdl, headless), chosen by KU_BACKEND.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio/audio_device.h"
#include "platform/geometry.h"
#include "platform/surface/surface.h"

namespace platform {

// Virtual-key codes the engine uses by value (letters are their capital's code 'A'..'Z', digits
// '0'..'9').
namespace vk {
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kClear = 12;  // keypad 5 with NumLock off
constexpr int kEnter = 13;
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kAlt = 18;
constexpr int kPause = 19;
constexpr int kCapsLock = 20;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kPrintScreen = 44;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
constexpr int kNumpad0 = 96;  // ... kNumpad0 + 9 for keypad 9
constexpr int kMultiply = 106;
constexpr int kAdd = 107;
constexpr int kSubtract = 109;
constexpr int kDecimal = 110;
constexpr int kDivide = 111;
constexpr int kF1 = 112;  // ... kF1 + 11 for F12
constexpr int kNumLock = 144;
constexpr int kScrollLock = 145;
constexpr int kLeftShift = 160;
constexpr int kRightShift = 161;
constexpr int kLeftControl = 162;
constexpr int kRightControl = 163;
constexpr int kLeftAlt = 164;
constexpr int kRightAlt = 165;
constexpr int kSemicolon = 186;  // ;:
constexpr int kPlus = 187;       // =+ (;+ on a Japanese layout)
constexpr int kComma = 188;
constexpr int kMinus = 189;
constexpr int kPeriod = 190;
constexpr int kSlash = 191;
constexpr int kBackquote = 192;
constexpr int kLeftBracket = 219;
constexpr int kBackslash = 220;
constexpr int kRightBracket = 221;
constexpr int kQuote = 222;
constexpr int kCount = 256;  // codes are 0..255
}  // namespace vk

// What happened, in the engine's own terms.
enum class EventKind {
  None,
  KeyDown,           // key: virtual-key code; repeat: 1 for auto-repeat
  KeyUp,             // key
  SysKeyDown,        // a key pressed while Alt is held, Alt itself, or F10
  SysKeyUp,          // a key released while Alt is held, or Alt itself
  MouseMove,         // x, y: client coordinates
  LeftDown,          // x, y
  LeftUp,            // x, y
  LeftDoubleClick,   // x, y: the second press of a double click (no LeftDown for it)
  RightDown,         // x, y
  RightUp,           // x, y
  RightDoubleClick,  // x, y
  WindowMoved,       // x, y: screen position of the client area's top-left corner
  CloseRequested,    // the close box, the window manager, or a posted close
  Activated,         // the application became the active one
  Deactivated,       // the application lost activation
  Quit,              // the message loop should end (posted by the shell, or the session ends)
  User,              // key: the poster's own code (post_event); x, y free
  MusicNotify,       // key: what became of a music sequencer's play (audio/sequencer.h)
};

struct Event {
  EventKind kind = EventKind::None;
  int key = 0;
  int repeat = 0;
  int x = 0;
  int y = 0;
};

// Thickness of the frame the system draws around a window's client area, per piece, so the shell
// can size and centre the outer window. The SDL backend reports 0 for every piece: the window
// manager draws its frame outside the client area and window positions name the client area.
struct FrameMetrics {
  int border_x = 0, border_y = 0;
  int edge_x = 0, edge_y = 0;
  int dialog_frame_x = 0, dialog_frame_y = 0;
  int caption_y = 0;
};

struct WindowDesc {
  std::string caption;  // Shift-JIS
  int x = 0, y = 0;     // screen position of the client area's top-left corner
  int client_width = 800, client_height = 600;
  bool visible = true;
};

enum class MessageBoxKind { Warning, Question };
enum class MessageBoxAnswer { Ok, Yes, No };

// One joystick reading: axes 0..65535 (centre about 32767), buttons as a bit mask (bit 0 is
// button 1).
struct JoystickReading {
  std::uint32_t x = 0, y = 0;
  std::uint32_t buttons = 0;
};
constexpr int kJoystickCount = 2;

enum class InstanceLock {
  Acquired,      // this is the only copy
  HeldByOther,   // another copy of the same title runs
  Unavailable,   // the lock could not be made (no lock directory, ...): the shell decides
};

struct LocalTime {
  int year = 0, month = 0, day = 0;
  int weekday = 0;  // 0 = Sunday
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

enum class Backend { Sdl, Headless };

// The operations of one backend, filled by name (`.present = present`) in the backend's own
// namespace (platform::sdl in sdl/sdl_os.cpp, platform::headless in headless/headless_os.cpp).
//
// What a new backend provides:
// - window and events: every field from `start` to `enable_ime`. All strings the engine passes are
//   Shift-JIS; the backend converts at the OS boundary. Every operation may be called before start
//   (it then does the harmless thing: no event, no window, key up).
// - presentation: `present` copies a frame to the screen (the caller has already checked it with
//   check_presentable, see presenter.h) and `wait_vertical_blank` paces frames to the display.
// - display modes: `set_display_mode` takes the screen at a size and depth or refuses it;
//   `show_on_desktop` goes full screen at the desktop's own mode instead, the picture scaled and
//   centred; `restore_display_mode` gives the desktop back (nothing when neither was taken).
// - sound device: `audio` (audio/audio_device.h) opens an output that has the engine's mixer
//   render each period (on the device's own thread, or, headless, when a test asks), closes it,
//   and locks out the mixing while the engine changes a voice. A backend without sound leaves
//   every field null; the engine then runs silently.
// - music sequencer: nothing per backend. The MIDI sequencer is plain C++ shared by every backend:
//   it renders inside the mixer as a MusicSource, or steps on the backend's clock when no device
//   is open.
// The selection below (os(), select_backend) is the only place that names the backends.
struct Os {
  const char* name;

  // ---- Window and events ----

  // Start the backend's OS services (display connection, joysticks). False with a UTF-8 reason
  // when it cannot run here (no display); stop undoes start and is safe to call any number of times.
  // Desktop size and colour depth, the window, the cursor and joysticks need start (before it
  // they read 0 / absent); the clock, sleep, the lock, files and system facts do not.
  bool (*start)(std::string* error_utf8);
  void (*stop)();

  // Main window. create_window posts a WindowMoved event with the client origin, like a first move.
  bool (*create_window)(const WindowDesc& desc);
  void (*destroy_window)();
  bool (*has_window)();
  // Whether the window can be seen at all: shown and not minimised (true when there is none, so
  // frames presented without a window still reach the backend, which decides).
  bool (*window_on_screen)();
  void (*show_window)(bool visible);
  void (*raise_window)();
  // Minimise (iconify) the main window, as a full-screen program does when it gives the screen
  // back; raise_window brings it back.
  void (*minimize_window)();
  void (*set_caption)(std::string_view caption_sjis);
  Size (*desktop_size)();
  FrameMetrics (*frame_metrics)();

  // Event queue: poll takes the next pending event without blocking (false when none); wait blocks
  // until one is pending and takes it (headless: false at once when nothing is scripted, since
  // nothing else can ever arrive). post_event appends an event after those already pending, also
  // before start. The SDL backend also answers raise requests from a second copy inside poll and
  // wait. Quit arrives from the system only for a signal or the session's end.
  bool (*poll_event)(Event* out);
  bool (*wait_event)(Event* out);
  void (*post_event)(const Event& event);
  // Whether the key (virtual-key code, mouse buttons 1, 2, 4 included) is down now.
  bool (*key_down)(int vk);

  // Cursor, in screen coordinates. confine_cursor with nullptr frees it.
  Point (*cursor_position)();
  void (*set_cursor_position)(int x, int y);
  void (*show_cursor)(bool visible);
  bool (*confine_cursor)(const Rect* rect);

  // Clock: milliseconds, wrapping at 2^32. sleep_ms(0) only yields. Fine timer resolution asks for
  // 1 ms scheduling for the life of the process; false puts the default back.
  std::uint32_t (*clock_ms)();
  void (*sleep_ms)(std::uint32_t ms);
  // Sleeps until margin_us microseconds before clock_ms() first reads `clock_ms`, to an absolute
  // deadline; at once when that moment has passed. Headless: the clock moves to clock_ms - 1
  // (to clock_ms with no margin), and the sleep is recorded in milliseconds as sleep_ms's are.
  void (*sleep_until)(std::uint32_t clock_ms, std::uint32_t margin_us);
  void (*set_fine_timer)(bool on);
  // The seed of the random-number generator: the calendar time in seconds.
  std::uint32_t (*random_seed)();

  // Modal message box, texts in Shift-JIS. A Warning answers Ok, a Question Yes or No.
  MessageBoxAnswer (*message_box)(MessageBoxKind kind, std::string_view title_sjis,
                                  std::string_view text_sjis);
  void (*beep)();

  // Joysticks 0 and 1. rescan looks for newly connected or removed devices; read is false while
  // the device is absent.
  void (*rescan_joysticks)();
  bool (*read_joystick)(int id, JoystickReading* out);

  // Single-instance lock keyed by a Shift-JIS name (the title + ":KuMutex"), scoped to the user.
  // raise_other_instance asks the copy that holds the lock to bring its window to the front.
  InstanceLock (*acquire_instance_lock)(std::string_view key_sjis);
  void (*release_instance_lock)();
  bool (*raise_other_instance)(std::string_view key_sjis);

  // System facts. program_directory is a host path with a trailing '/'; settings_directory is
  // $XDG_CONFIG_HOME (default ~/.config) with a trailing '/'. Byte counts are 64-bit.
  std::string (*program_directory)();
  std::string (*settings_directory)();
  LocalTime (*local_time)();
  std::uint64_t (*disk_free_bytes)(const std::string& host_dir);
  std::uint64_t (*memory_free_bytes)();
  int (*os_version)();
  int (*desktop_color_depth)();
  // Switch the input method (text input) on or off; returns the previous setting.
  bool (*enable_ime)(bool on);

  // ---- Presentation ----
  // Copies src_rect of the back buffer onto dst_rect of the screen (see presenter.h).
  Result (*present)(const Surface& back, const Rect& src_rect, const Rect& dst_rect);
  // Blocks until the display starts its next vertical blank.
  void (*wait_vertical_blank)();

  // ---- Display modes ----
  // Switches the display to width x height at bits per pixel; false when the display refuses.
  bool (*set_display_mode)(int width, int height, int bits);
  // Puts the desktop's own mode back (nothing happens when no mode was taken).
  void (*restore_display_mode)();
  // Full screen without a mode change, for a display that offers no width x height mode: the
  // window covers its display at the desktop's own mode and shows the picture centred at the
  // largest integer scale that fits, black around it; positions stay in picture pixels.
  // restore_display_mode leaves it. False when the window cannot go full screen.
  bool (*show_on_desktop)(int width, int height);

  // ---- Sound device ----
  audio::AudioDeviceOps audio;

  // ---- Music sequencer ----
  // (none: the sequencer runs inside the mixer or on the clock, the same in every backend)
};

namespace sdl {
const Os& operations();
}
namespace headless {
const Os& operations();
}

// The backend in use: chosen at the first call by KU_BACKEND ("sdl", the default, or "headless");
// KU_REPLAY=FILE chooses the headless backend answering from a recording, KU_RECORD=FILE records
// the chosen one (platform/replay.h).
const Os& os();
Backend backend();
// Switch to another backend (tests outside the environment; the headless controls use it).
void select_backend(Backend backend);

}  // namespace platform
