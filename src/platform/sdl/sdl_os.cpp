// SDL backend: a real window, its events as the engine's, joysticks, message boxes and the bell.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <optional>

#include "platform/fonts/font_catalog.h"
#include "platform/os_host.h"
#include "platform/os_keys.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_facts.h"
#include "platform/sdl/sdl_instance.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/x11_error_guard.h"
#include "platform/sdl/x11_shm_presenter.h"
#include "platform/sdl/x11_title.h"
#include "platform/sjis.h"

namespace platform {

namespace sdl {

namespace {

struct State {
  bool video = false;
  // Started on SDL's offscreen or dummy driver (asked for by name): nobody sees a window.
  bool display_less = false;
  bool joystick = false;
  SDL_Window* window = nullptr;
  // Events the engine posted, in order; each has a marker event in SDL's queue so that posted and
  // system events come out in the order they arrived.
  std::deque<Event> posted;
  // Events taken while a drawn message box was open, handed out before anything newer.
  std::deque<Event> held;
  Uint32 marker_type = 0;
  std::array<SDL_Joystick*, kJoystickCount> joysticks{};
  // Which key events are system-key events (Alt alone, Alt combinations, F10).
  SystemKeys system_keys;
  // The confinement in force, in screen coordinates; moving the cursor keeps to it.
  bool confined = false;
  Rect confinement;
  // A quit request (SIGINT, SIGTERM, SIGHUP, the session's end) has been seen: it ends the run, so
  // no message box opens after it.
  bool quit_requested = false;
  // The SIGHUP handler that was in place before start().
  struct sigaction previous_hangup {};
  bool hangup_handler = false;
  // The picture in the window, and the scale the window was made at (KU_SCALE).
  View view;
  int window_scale = 1;
  bool fit_view = false;  // the view follows the window's size (full screen on the desktop)
};
State s;

// Set by the SIGHUP handler; the event loop turns it into a quit request. SDL turns SIGINT and
// SIGTERM into one itself.
volatile std::sig_atomic_t hangup_seen = 0;

void on_hangup(int) { hangup_seen = 1; }

void install_hangup_handler() {
  struct sigaction action {};
  action.sa_handler = on_hangup;
  sigemptyset(&action.sa_mask);
  s.hangup_handler = ::sigaction(SIGHUP, &action, &s.previous_hangup) == 0;
}

void remove_hangup_handler() {
  if (s.hangup_handler) ::sigaction(SIGHUP, &s.previous_hangup, nullptr);
  s.hangup_handler = false;
}

// The X server went away: the instance lock's socket file is removed (X resources cannot be
// released any more); Xlib then ends the program.
void on_display_lost() {
  std::fputs("X server connection lost: ending\n", stderr);
  release_instance();
}

// The X bell, reached through the Xlib that SDL itself loads, so nothing more is linked.
struct Bell {
  bool tried = false;
  void* display = nullptr;
  int (*bell)(void*, int) = nullptr;
  int (*flush)(void*) = nullptr;
};
Bell bell;

void close_joysticks() {
  for (SDL_Joystick*& j : s.joysticks) {
    if (j) SDL_JoystickClose(j);
    j = nullptr;
  }
}

// Joysticks 0 and 1 are the first two attached devices, in SDL's device order; a slot whose device
// went away is filled by the next one.
void refresh_joysticks() {
  if (!s.joystick) return;
  for (SDL_Joystick*& j : s.joysticks) {
    if (j && !SDL_JoystickGetAttached(j)) {
      SDL_JoystickClose(j);
      j = nullptr;
    }
  }
  int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    bool open = false;
    for (SDL_Joystick* j : s.joysticks)
      if (j && SDL_JoystickInstanceID(j) == id) open = true;
    if (open) continue;
    for (SDL_Joystick*& j : s.joysticks) {
      if (!j) {
        j = SDL_JoystickOpen(index);
        break;
      }
    }
  }
}

bool start(std::string* error_utf8) {
  if (s.video) return true;
  // The font list is read once the window is up; its configuration loads meanwhile.
  preload_font_catalog();
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // No mouse capture while a button is held: the window gets the mouse only while it is over it.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // The window-surface path, without Mesa's software OpenGL under the window (several ms a frame).
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // SDL's video start connects to the session bus (input methods, screen saver). With none
  // running, D-Bus would fork a launcher to start one; SDL is given the absent bus's address
  // instead, which fails at once (SDL does not try again), and the environment is put back.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const bool bus_set_empty = bus != nullptr;  // (a set value is empty when an address is made)
  const std::string no_bus =
      absent_session_bus_address(bus, std::getenv("XDG_RUNTIME_DIR"), ::getuid());
  if (!no_bus.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", no_bus.c_str(), 1);
  const int video = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (!no_bus.empty()) {
    if (bus_set_empty) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    } else {
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }
  if (video != 0) {
    if (error_utf8)
      *error_utf8 = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return false;
  }
  // With no display SDL falls back to its offscreen driver, which would run the game unseen.
  // The display-less drivers count only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  bool display_less = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (display_less && !(requested && SDL_strcasestr(requested, driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (error_utf8)
      *error_utf8 = "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)";
    return false;
  }
  s.video = true;
  s.display_less = display_less;
  if (driver && SDL_strcmp(driver, "x11") == 0) x11_errors::install(on_display_lost);
  install_hangup_handler();
  s.marker_type = SDL_RegisterEvents(1);
  // Joysticks are read whether or not the window has the focus, as the game runs on while
  // inactive; SDL by default drops their presses and moves while no window of ours has it.
  SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_DEFAULT);
  s.joystick = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  refresh_joysticks();
  return true;
}

void destroy_window();

void stop() {
  remove_hangup_handler();
  destroy_window();
  release_instance();
  close_joysticks();
  if (s.joystick) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  if (s.video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  s = State{};
}

void post_event(const Event& event) {
  s.posted.push_back(event);
  SDL_Event marker{};
  marker.type = s.marker_type;
  // Without a marker (not started, or SDL's queue full) the event is still taken by the next poll.
  if (s.video && s.marker_type != static_cast<Uint32>(-1)) SDL_PushEvent(&marker);
}

// The window's place on the first display, in that display's own coordinates: the engine places
// it relative to the desktop it was told of (desktop_size), at the window's unscaled size, so a
// scaled window keeps the same centre, and it never starts above or left of the display.
Point place_on_display(const WindowDesc& desc, int scale, const SDL_Rect& display) {
  int x = display.x + desc.x - (desc.client_width * (scale - 1)) / 2;
  int y = display.y + desc.y - (desc.client_height * (scale - 1)) / 2;
  return {std::max(x, display.x), std::max(y, display.y)};
}

bool create_window(const WindowDesc& desc) {
  if (!s.video || s.window) return false;
  Uint32 flags = desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  const std::string title = sjis_to_utf8(desc.caption);
  SDL_Rect display{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &display) != 0) display = {0, 0, 0, 0};
  const char* setting = std::getenv("KU_SCALE");
  s.window_scale = window_scale(setting ? setting : "", desc.client_width, desc.client_height,
                                display.w, display.h);
  set_main_view(window_view(desc.client_width, desc.client_height, s.window_scale));
  const Point at = place_on_display(desc, s.window_scale, display);
  s.window = SDL_CreateWindow(title.c_str(), at.x, at.y, desc.client_width * s.window_scale,
                              desc.client_height * s.window_scale, flags);
  if (!s.window) return false;
  x11_title::set_legacy_name(s.window, title);
  int x = desc.x, y = desc.y;
  SDL_GetWindowPosition(s.window, &x, &y);
  post_event({EventKind::WindowMoved, 0, 0, x, y});
  return true;
}

void destroy_window() {
  // The shared-memory images belong to this window: give them and their connection back first.
  x11_shm::release();
  if (s.window) SDL_DestroyWindow(s.window);
  s.window = nullptr;
  s.confined = false;
}

bool has_window() { return s.window != nullptr; }

bool window_on_screen() {
  if (!s.window) return true;
  const Uint32 flags = SDL_GetWindowFlags(s.window);
  return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

void show_window(bool visible) {
  if (!s.window) return;
  if (visible) SDL_ShowWindow(s.window);
  else SDL_HideWindow(s.window);
}

void raise_window() {
  if (!s.window) return;
  if (SDL_GetWindowFlags(s.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(s.window);
  SDL_ShowWindow(s.window);
  SDL_RaiseWindow(s.window);
}

void minimize_window() {
  if (s.window) SDL_MinimizeWindow(s.window);
}

void set_caption(std::string_view caption_sjis) {
  if (!s.window) return;
  const std::string title = sjis_to_utf8(caption_sjis);
  SDL_SetWindowTitle(s.window, title.c_str());
  x11_title::set_legacy_name(s.window, title);
}

Size desktop_size() {
  SDL_DisplayMode mode;
  if (!s.video || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
  return {mode.w, mode.h};
}

FrameMetrics frame_metrics() { return {}; }

// A mouse position in game pixels, held inside the picture. While a button is held the X server
// keeps sending motion from outside the window (its implicit grab), with negative or too large
// coordinates, which the engine's 16-bit mouse words would wrap to 65496 and the like; the engine
// only ever expects positions over its window, so they stop at its edge.
Point inside_client(int x, int y) {
  if (!s.window) return {x, y};
  return main_view().to_game_inside(x, y);
}

// The window's corner on the screen: the engine's screen coordinates are this corner plus game
// pixels.
Point window_corner() {
  Point p;
  if (s.window) SDL_GetWindowPosition(s.window, &p.x, &p.y);
  return p;
}

// One SDL event as the engine's; false for events the engine has no kind for.
bool translate(const SDL_Event& e, Event* out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The modifiers as they were when this key moved: by the time a batch of queued events is
      // taken, SDL's current modifier state may already be that of a later event.
      int code = virtual_key(e.key.keysym.scancode, e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (code == 0) return false;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      if (e.type == SDL_KEYDOWN)
        *out = {s.system_keys.down(code, e.key.repeat != 0, alt, ctrl), code, e.key.repeat ? 1 : 0, 0, 0};
      else
        *out = {s.system_keys.up(code, alt, ctrl), code, 0, 0, 0};
      return true;
    }
    case SDL_MOUSEMOTION: {
      Point p = inside_client(e.motion.x, e.motion.y);
      *out = {EventKind::MouseMove, 0, 0, p.x, p.y};
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The second press of a pair is the double click and only that (a third press is a plain
      // press again).
      bool dbl = down && e.button.clicks >= 2 && e.button.clicks % 2 == 0;
      EventKind kind;
      if (e.button.button == SDL_BUTTON_LEFT)
        kind = dbl ? EventKind::LeftDoubleClick : down ? EventKind::LeftDown : EventKind::LeftUp;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        kind = dbl ? EventKind::RightDoubleClick : down ? EventKind::RightDown : EventKind::RightUp;
      else
        return false;
      Point p = inside_client(e.button.x, e.button.y);
      *out = {kind, 0, 0, p.x, p.y};
      return true;
    }
    case SDL_WINDOWEVENT:
      if (!s.window || e.window.windowID != SDL_GetWindowID(s.window)) return false;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MOVED:
          *out = {EventKind::WindowMoved, 0, 0, e.window.data1, e.window.data2};
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          *out = {EventKind::CloseRequested, 0, 0, 0, 0};
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          *out = {EventKind::Activated, 0, 0, 0, 0};
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          *out = {EventKind::Deactivated, 0, 0, 0, 0};
          return true;
        default:
          return false;
      }
    case SDL_QUIT:
      // Only a signal or the session's end: closing the window comes as CloseRequested.
      s.quit_requested = true;
      *out = {EventKind::Quit, 0, 0, 0, 0};
      return true;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      refresh_joysticks();
      return false;
    default:
      if (e.type == s.marker_type && !s.posted.empty()) {
        *out = s.posted.front();
        s.posted.pop_front();
        return true;
      }
      return false;
  }
}

// Work the engine never sees as events: a raise request from a second copy. A request that comes
// before the window exists waits for it.
void serve_requests() {
  if (s.window && take_raise_request()) raise_window();
}

bool take_unmarked(Event* out) {
  // Posted while SDL could not take a marker: hand it out once SDL's queue is empty.
  if (s.posted.empty()) return false;
  SDL_Event peek;
  if (s.video && SDL_PeepEvents(&peek, 1, SDL_PEEKEVENT, s.marker_type, s.marker_type) > 0)
    return false;
  *out = s.posted.front();
  s.posted.pop_front();
  return true;
}

}  // namespace

void pump_signals() {
  if (!hangup_seen) return;
  hangup_seen = 0;
  std::fputs("hang-up signal (SIGHUP): ending\n", stderr);
  if (s.video) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) == 1) return;
  }
  s.quit_requested = true;
  s.posted.push_back({EventKind::Quit, 0, 0, 0, 0});
}

namespace {

bool poll_event(Event* out) {
  pump_signals();
  if (!s.held.empty()) {
    *out = s.held.front();
    s.held.pop_front();
    return true;
  }
  serve_requests();
  if (s.video) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (translate(e, out)) return true;
  }
  return take_unmarked(out);
}

bool wait_event(Event* out) {
  if (!s.video) return poll_event(out);
  while (true) {
    if (poll_event(out)) return true;
    SDL_Event e;
    // Wake now and then for raise requests, which do not pass through SDL's queue.
    if (SDL_WaitEventTimeout(&e, 100) && translate(e, out)) return true;
  }
}

bool key_down(int code) { return s.video && virtual_key_down(code); }

Point cursor_position() {
  Point p;
  if (!s.video) return p;
  SDL_GetGlobalMouseState(&p.x, &p.y);
  if (!s.window) return p;
  const Point corner = window_corner();
  const Point game = main_view().to_game(p.x - corner.x, p.y - corner.y);
  return {corner.x + game.x, corner.y + game.y};
}

void set_cursor_position(int x, int y) {
  if (!s.video) return;
  // The X server's pointer barriers stop the user's motion, not a warp: keep a warp inside too.
  if (s.confined) {
    x = std::clamp(x, s.confinement.left, std::max(s.confinement.left, s.confinement.right - 1));
    y = std::clamp(y, s.confinement.top, std::max(s.confinement.top, s.confinement.bottom - 1));
  }
  if (s.window) {
    // To the middle of the game pixel's block on the screen.
    const Point corner = window_corner();
    const View& view = main_view();
    const Point at = view.to_window(x - corner.x, y - corner.y);
    x = corner.x + at.x + view.scale / 2;
    y = corner.y + at.y + view.scale / 2;
  }
  SDL_WarpMouseGlobal(x, y);
}

void show_cursor(bool visible) {
  if (s.video) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool confine_cursor(const Rect* rect) {
  if (!s.window) return false;
  if (!rect) {
    s.confined = false;
    return SDL_SetWindowMouseRect(s.window, nullptr) == 0;
  }
  // SDL confines within the window, in client coordinates: the game pixels' blocks there, so in
  // a scaled or full-screen window the cursor stays over the picture itself.
  const Point corner = window_corner();
  const Rect w = main_view().to_window(
      Rect{rect->left - corner.x, rect->top - corner.y, rect->right - corner.x, rect->bottom - corner.y});
  SDL_Rect r{w.left, w.top, w.width(), w.height()};
  if (r.w <= 0 || r.h <= 0) return false;
  if (SDL_SetWindowMouseRect(s.window, &r) != 0) return false;
  s.confined = true;
  s.confinement = *rect;
  return true;
}

std::uint32_t clock_ms() { return host::monotonic_ms(); }
void sleep_ms(std::uint32_t ms) { host::sleep_ms(ms); }
void sleep_until(std::uint32_t ms, std::uint32_t margin_us) { host::sleep_until(ms, margin_us); }
void set_fine_timer(bool on) { host::set_fine_timer(on); }

MessageBoxAnswer message_box(MessageBoxKind kind, std::string_view title_sjis,
                             std::string_view text_sjis) {
  // After a quit request nobody is there to answer: the box is not shown and takes its last
  // button (OK, or No for a question), as closing it would.
  pump_signals();
  if (s.video && !s.quit_requested) {
    // A quit request still in SDL's queue (a signal during the start-up) counts already; it stays
    // there for the message loop.
    SDL_Event e;
    SDL_PumpEvents();
    if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) s.quit_requested = true;
  }
  if (s.quit_requested)
    return kind == MessageBoxKind::Question ? MessageBoxAnswer::No : MessageBoxAnswer::Ok;
  // Our own box first: SDL's X11 box draws with the X server's core fonts, which show no Japanese
  // (or, on a server with none of the fonts it asks for, no box at all).
  if (s.video && (!s.display_less || drawn_box_testing().without_display)) {
    auto keep = [](const SDL_Event& e) {
      Event event;
      if (translate(e, &event)) s.held.push_back(event);
    };
    if (std::optional<MessageBoxAnswer> answer =
            drawn_message_box(kind, title_sjis, text_sjis, s.window, keep))
      return *answer;
  }
  std::string title = sjis_to_utf8(title_sjis);
  std::string text = sjis_to_utf8(text_sjis);
  bool question = kind == MessageBoxKind::Question;
  SDL_MessageBoxButtonData buttons[2] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, reinterpret_cast<const char*>(u8"はい")},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, reinterpret_cast<const char*>(u8"いいえ")},
  };
  SDL_MessageBoxButtonData ok = {
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
  SDL_MessageBoxData data{};
  data.flags = question ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
  data.window = s.window;
  data.title = title.c_str();
  data.message = text.c_str();
  data.numbuttons = question ? 2 : 1;
  data.buttons = question ? buttons : &ok;
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    // No box can be shown (no display): the text still reaches the user, and a question is
    // answered no.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return question ? MessageBoxAnswer::No : MessageBoxAnswer::Ok;
  }
  if (!question) return MessageBoxAnswer::Ok;
  return pressed == 1 ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
}

void beep() {
  if (!bell.tried) {
    bell.tried = true;
    if (void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL)) {
      auto open = reinterpret_cast<void* (*)(const char*)>(::dlsym(xlib, "XOpenDisplay"));
      bell.bell = reinterpret_cast<int (*)(void*, int)>(::dlsym(xlib, "XBell"));
      bell.flush = reinterpret_cast<int (*)(void*)>(::dlsym(xlib, "XFlush"));
      if (open && bell.bell && bell.flush) bell.display = open(nullptr);
    }
  }
  if (bell.display) {
    bell.bell(bell.display, 0);
    bell.flush(bell.display);
  } else if (::isatty(STDERR_FILENO)) {
    // No X server: the terminal's bell.
    std::fputs("\a", stderr);
    std::fflush(stderr);
  }
}

void rescan_joysticks() { refresh_joysticks(); }

bool read_joystick(int id, JoystickReading* out) {
  if (!s.joystick || id < 0 || id >= kJoystickCount) return false;
  SDL_Joystick* j = s.joysticks[id];
  if (!j || !SDL_JoystickGetAttached(j)) {
    refresh_joysticks();
    j = s.joysticks[id];
    if (!j || !SDL_JoystickGetAttached(j)) return false;
  }
  SDL_JoystickUpdate();
  // SDL's -32768..32767 onto the 0..65535 range with the centre at 32768.
  auto axis = [&](int n) {
    int v = n < SDL_JoystickNumAxes(j) ? SDL_JoystickGetAxis(j, n) : 0;
    return static_cast<std::uint32_t>(v + 32768);
  };
  out->x = axis(0);
  out->y = axis(1);
  out->buttons = 0;
  int buttons = SDL_JoystickNumButtons(j);
  for (int b = 0; b < buttons && b < 32; ++b)
    if (SDL_JoystickGetButton(j, b)) out->buttons |= 1u << b;
  return true;
}

InstanceLock acquire_instance_lock(std::string_view key_sjis) { return acquire_instance(key_sjis); }
void release_instance_lock() { release_instance(); }
bool raise_other_instance(std::string_view key_sjis) { return send_raise_request(key_sjis); }

std::string program_directory() { return host::program_directory(); }
std::string settings_directory() { return host::settings_directory(); }
LocalTime local_time() { return host::local_time(); }
std::uint64_t disk_free_bytes(const std::string& dir) { return host::disk_free_bytes(dir); }
std::uint64_t memory_free_bytes() { return host::memory_free_bytes(); }
int os_version() { return host::os_version(); }

int desktop_color_depth() {
  SDL_DisplayMode mode;
  if (!s.video || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return display_bits_per_pixel(mode.format);
}

bool enable_ime(bool on) {
  if (!s.video) return false;
  bool previous = SDL_IsTextInputActive() == SDL_TRUE;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
  return previous;
}

}  // namespace

SDL_Window* main_window() { return s.window; }

std::uint32_t random_seed() { return static_cast<std::uint32_t>(std::time(nullptr)); }
const View& main_view() {
  if (s.fit_view && s.window) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(s.window, &w, &h);
    s.view = fitted_view(s.view.width, s.view.height, w, h);
  }
  return s.view;
}

void set_main_view(const View& view) {
  s.view = view;
  s.fit_view = false;
}

void fit_main_view(int width, int height) {
  s.view.width = width;
  s.view.height = height;
  s.fit_view = true;
}
void report_window_position() {
  if (!s.window) return;
  const Point corner = window_corner();
  post_event({EventKind::WindowMoved, 0, 0, corner.x, corner.y});
}

View window_mode_view() { return window_view(s.view.width, s.view.height, s.window_scale); }

const Os& operations() {
  static const Os record = {
      .name = "sdl",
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

}  // namespace sdl

}  // namespace platform
