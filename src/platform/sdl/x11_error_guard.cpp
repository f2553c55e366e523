// Keeps an X request about a window that has just gone away from ending the program.
#include "platform/sdl/x11_error_guard.h"

#include <X11/Xlib.h>

namespace platform::x11_errors {
namespace {

XErrorHandler previous = nullptr;

// Xlib reports errors asynchronously, long after the request: a message to a window that another
// part of the program (or SDL) has destroyed meanwhile arrives as BadWindow. Xlib's default
// handler would end the program for it, in the middle of showing an error box.
int tolerate_vanished_windows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return previous ? previous(display, error) : 0;
}

}  // namespace

void install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  previous = XSetErrorHandler(tolerate_vanished_windows);
}

}  // namespace platform::x11_errors
