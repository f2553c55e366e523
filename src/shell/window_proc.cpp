// The main window's message handler: window state, activation, closing and the input messages.
#include "ku/draw/core.h"
#include "ku/sound/midi.h"
#include "ku/system.h"
#include "platform/audio/sequencer.h"
#include "platform/os.h"
#include "shell/shell_internal.h"

namespace kuSystem {

namespace {

void on_moved(int x, int y) {
  shell.client_x = x;
  shell.client_y = y;
  shell.client_left = x;
  shell.client_top = y;
  int width = 0, height = 0;
  kuDraw::GetScreenSize(&width, &height);
  shell.client_right = x + width;
  shell.client_bottom = y + height;
  if (shell.cursor_clip) ClipCursorToWindow();
}

void on_close() {
  if (shell.close_state == kRunning) shell.close_state = kCloseAsked;
  if (shell.close_state < kShutDown) Quit();
  // Destroying the window ends the message loop: the quit event comes after whatever is pending.
  platform::os().destroy_window();
  platform::os().post_event(platform::Event{platform::EventKind::Quit});
}

void on_activate(bool active) {
  SetActive(active ? 1 : 0);
  if (active) {
    // Time spent inactive is not one long frame.
    ResetTimer();
    if (shell.cursor_clip) ClipCursorToWindow();
    return;
  }
  if (!shell.cursor_shown) {
    platform::os().show_cursor(true);
    shell.cursor_shown = 1;
  }
  if (shell.cursor_clip) FreeCursor();
}

// The end of the music: only a play that completed, while a song is open and the sequencer says
// it has stopped, restarts or closes it. Superseded and aborted plays are ignored, so stopping a
// song never restarts it.
void on_music_notify(int code) {
  if (code != platform::audio::kNotifySuccessful || !kuSound::midi.open) return;
  char mode[32];
  platform::audio::sequencer().send("status midi mode", mode, sizeof mode);
  if (mode[0] == 's' && mode[1] == 't') kuSound::OnMidiNotify();
}

}  // namespace

void WndProc(const platform::Event& event) {
  using platform::EventKind;
  switch (event.kind) {
    case EventKind::WindowMoved: on_moved(event.x, event.y); break;
    case EventKind::CloseRequested: on_close(); break;
    case EventKind::Activated: on_activate(true); break;
    case EventKind::Deactivated: on_activate(false); break;
    case EventKind::KeyDown: detail::on_key_down(event.key); break;
    case EventKind::KeyUp: detail::on_key_up(event.key); break;
    case EventKind::SysKeyDown: detail::on_sys_key_down(event.key); break;
    case EventKind::MouseMove:
      detail::on_mouse_move(event.x, event.y);
      // In full screen the cursor is hidden over the display unless a message box needs it.
      if (shell.full_screen && !shell.msgbox_open) {
        platform::os().show_cursor(false);
        shell.cursor_shown = 0;
      }
      break;
    case EventKind::LeftDown: detail::on_left_down(); break;
    case EventKind::LeftUp: detail::on_left_up(); break;
    case EventKind::LeftDoubleClick: detail::on_left_double_click(); break;
    case EventKind::RightDown: detail::on_right_down(); break;
    case EventKind::RightUp: detail::on_right_up(); break;
    case EventKind::RightDoubleClick: detail::on_right_double_click(); break;
    // Events from outside carry their identifier as the key: the two hot keys are understood.
    case EventKind::User: detail::on_hot_key(event.key); break;
    case EventKind::MusicNotify: on_music_notify(event.key); break;
    // A key released while Alt is held, and the rest, change nothing here.
    default: break;
  }
}

}  // namespace kuSystem
