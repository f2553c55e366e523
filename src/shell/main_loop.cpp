// Entry point, start-up order, the message loop with its frame step, and the orderly shutdown.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "ku/draw.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "platform/os.h"
#include "platform/replay.h"
#include "platform/sjis.h"
#include "shell/shell_internal.h"
#include "sound/midi_internal.h"

namespace kuSystem {

Shell shell;

namespace detail {
const char* const kTitle = "ピコポコダッシュ！";
}

namespace {

struct Loop {
  GameHooks hooks{nullptr, nullptr};
  const char* title = detail::kTitle;
  bool quit_seen = false;
  int exit_status = 0;
};
Loop loop;

std::uint32_t clock_now() { return platform::os().clock_ms(); }

// Tells a user without a display (or without a window) why nothing appears, in UTF-8.
void say_on_stderr(const char8_t* what_utf8, const std::string& reason_utf8) {
  std::fprintf(stderr, "%s: %s%s%s\n", platform::sjis_to_utf8(loop.title).c_str(),
               reinterpret_cast<const char*>(what_utf8), reason_utf8.empty() ? "" : ": ",
               reason_utf8.c_str());
}

void show_cursor(bool visible) {
  platform::os().show_cursor(visible);
  shell.cursor_shown = visible ? 1 : 0;
}

void frame_step() {
  // Frame time from the clock, then a second reading for the next frame's start.
  std::uint32_t elapsed = clock_now() - shell.frame_stamp;
  shell.frame_time = static_cast<float>(static_cast<double>(elapsed) / 1000.0);
  shell.frame_stamp = clock_now();
  shell.mouse_dx = shell.mouse_x - shell.prev_mouse_x;
  shell.mouse_dy = shell.mouse_y - shell.prev_mouse_y;
  if (shell.prev_scene == 0 && shell.scene != 0) {
    shell.first_frame = 1;
    shell.prev_scene = shell.scene;
  }

  // While a covering screen effect runs, the last frame stays frozen under it: only Flip runs,
  // and once the effect has ended the pending scene becomes the current one. The limiter paces
  // these steps too, so the ten levels cover over ten visible frames instead of a few ms.
  if (kuDraw::EffectCovering()) {
    kuDraw::Flip();
    WaitFrame();
    if (!kuDraw::EffectCovering()) shell.scene = shell.next_scene;
  } else if (shell.scene == 1 && loop.hooks.frame != nullptr) {
    loop.hooks.frame();
    WaitFrame();
  }

  if (shell.scene != shell.prev_scene) {
    shell.first_frame = 1;
    // An opening or closing wipe gives back the clip rectangle it saved and stops.
    kuDraw::EndWipeOnSceneChange();
  } else {
    shell.first_frame = 0;
  }
  shell.prev_scene = shell.scene;

  if (clock_now() >= shell.next_blink) {
    shell.blink = !shell.blink;
    shell.next_blink = clock_now() + (shell.blink ? 1000 : 200);
  }

  shell.prev_mouse_x = shell.mouse_x;
  shell.prev_mouse_y = shell.mouse_y;
  input.left_pressed = input.right_pressed = 0;
  input.left_dblclk = input.right_dblclk = 0;

  // The cursor is hidden over the client area only, and never while a message box needs it.
  if (shell.full_screen == 0 && shell.msgbox_open == 0) {
    platform::Point p = platform::os().cursor_position();
    bool inside = p.x >= shell.client_x && p.x < shell.client_x + shell.screen_width &&
                  p.y >= shell.client_y && p.y < shell.client_y + shell.screen_height;
    if (inside && shell.cursor_shown) show_cursor(false);
    if (!inside && !shell.cursor_shown) show_cursor(true);
  }
}

// The loop ends. A quit that did not come through the window (a signal, the session's end) still
// releases everything first, once.
bool meet_quit() {
  loop.quit_seen = true;
  if (!shell.shutdown_done) {
    Quit();
    platform::os().destroy_window();
  }
  return false;
}

}  // namespace

namespace detail {
void reset_loop() { loop = Loop{}; }
}  // namespace detail

void Reset() {
  shell = Shell{};
  std::uint32_t now = clock_now();
  shell.frame_stamp = now;
  shell.next_blink = now + 1000;
  detail::reset_keyboard_mouse();
}

void ResetAllState() {
  Reset();
  detail::reset_timing();
  detail::reset_joysticks();
  detail::reset_services();
  detail::reset_paths();
  detail::reset_loop();
}

int SingleInstance(const char* title) {
  std::string key = std::string(title ? title : "") + ":KuMutex";
  platform::InstanceLock lock = platform::os().acquire_instance_lock(key);
  if (lock == platform::InstanceLock::HeldByOther) {
    platform::os().raise_other_instance(key);
    return 0;
  }
  // A lock that cannot be made at all does not keep the game from running.
  shell.instance_held = lock == platform::InstanceLock::Acquired ? 1 : 0;
  return 1;
}

void SetActive(int flag) { shell.active = flag; }

int Quit() {
  if (shell.shutdown_done) return 1;
  shell.shutdown_done = 1;
  FreeCursor();
  kuDraw::FreeFonts();
  // The sound engine gives its buffers and the device back.
  kuSound::Release();
  // Every sprite object, the surfaces and the display.
  kuDraw::ReleaseScreen();
  if (shell.instance_held) {
    platform::os().release_instance_lock();
    shell.instance_held = 0;
  }
  // Nobody has asked the window to close yet: ask it, so the loop ends after what is pending.
  if (shell.close_state == kRunning) {
    platform::os().post_event(platform::Event{platform::EventKind::CloseRequested});
  }
  shell.close_state = kShutDown;
  ++shell.releases;
  return 1;
}

bool Start(int argc, char** argv, GameHooks hooks) {
  loop = Loop{};
  loop.hooks = hooks;
  if (hooks.title) loop.title = hooks.title;

  Reset();
  if (!SingleInstance(loop.title)) return false;

  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  detail::set_command_line(command_line);

  std::string reason;
  if (!platform::os().start(&reason)) {
    say_on_stderr(u8"画面を開けません (cannot open the display)", reason);
    if (shell.instance_held) platform::os().release_instance_lock();
    shell.instance_held = 0;
    loop.exit_status = 1;
    return false;
  }

  shell.window_options = kOptionNotTopmost | kOptionRunInactive;
  shell.full_screen = 0;
  shell.desktop_size = 0;
  shell.screen_width = 800;
  shell.screen_height = 600;
  shell.cursor_clip = 0;

  // The outer window adds one of each frame piece to the client size and is centred on the
  // screen (truncating division).
  platform::FrameMetrics m = platform::os().frame_metrics();
  platform::Size desk = platform::os().desktop_size();
  int outer_w = shell.screen_width + m.border_x + m.edge_x + m.dialog_frame_x;
  int outer_h = shell.screen_height + m.caption_y + m.edge_y + m.border_y + m.dialog_frame_y;
  platform::WindowDesc desc;
  desc.caption = loop.title;
  desc.x = (desk.width - outer_w) / 2;
  desc.y = (desk.height - outer_h) / 2;
  desc.client_width = shell.screen_width;
  desc.client_height = shell.screen_height;
  desc.visible = (shell.window_options & kOptionHidden) == 0;
  if (!platform::os().create_window(desc)) {
    say_on_stderr(u8"ウィンドウを作れません (cannot create the window)", "");
    Quit();
    platform::os().stop();
    loop.exit_status = 1;
    return false;
  }
  // Our windows are ordinary, never topmost: window option 1 asks for nothing more.

  std::srand(platform::os().random_seed());
  EnableIME(0);
  if (hooks.bootstrap != nullptr) hooks.bootstrap();
  ResetTimer();
  return true;
}

bool RunLoopOnce() {
  if (loop.quit_seen) return false;
  // A song no sound device renders moves on with the clock; its end notice joins the events.
  kuSound::detail::UpdateMidi();
  platform::Event event;
  // Every pending event is handled before a frame runs.
  while (platform::os().poll_event(&event)) {
    if (event.kind == platform::EventKind::Quit) return meet_quit();
    WndProc(event);
  }
  if (shell.active == 0 && (shell.window_options & kOptionRunInactive) == 0) {
    if (platform::os().wait_event(&event)) {
      if (event.kind == platform::EventKind::Quit) return meet_quit();
      WndProc(event);
    }
    return true;
  }
  frame_step();
  return true;
}

int Main(int argc, char** argv, GameHooks hooks) {
  if (!Start(argc, argv, hooks)) return loop.exit_status;
  while (RunLoopOnce()) {
  }
  platform::os().stop();
  // 1 when a replay (KU_REPLAY) did not give the recorded frames.
  return platform::replay::exit_status();
}

}  // namespace kuSystem
