// Keeps an X request about a window that has just gone away from ending the program, and ends the
// program in order when the X server goes away.
#include "platform/sdl/x11_error_guard.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace platform::x11_errors {
namespace {

XErrorHandler previous = nullptr;
void (*lost_handler)() = nullptr;

// Xlib reports errors asynchronously, long after the request: a message to a window that another
// part of the program (or SDL) has destroyed meanwhile arrives as BadWindow. Xlib's default
// handler would end the program for it, in the middle of showing an error box.
int tolerate_vanished_windows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return previous ? previous(display, error) : 0;
}

// The connection is gone: nothing more can be asked of the server, so no window or surface can be
// released, and Xlib's default handler would exit at once without a word of ours. What lives
// outside the server goes; the exit skips the static destructors, which would talk to the
// server again.
int connection_lost(Display*) {
  if (lost_handler) lost_handler();
  std::_Exit(1);
}

}  // namespace

void install(void (*on_lost)()) {
  lost_handler = on_lost;
  static bool installed = false;
  if (installed) return;
  installed = true;
  previous = XSetErrorHandler(tolerate_vanished_windows);
  XSetIOErrorHandler(connection_lost);
}

}  // namespace platform::x11_errors
