// Keeps an X request about a window that has just gone away from ending the program.
#pragma once

namespace platform::x11_errors {

// Installs, once, an X error handler that lets BadWindow pass and hands every other error to the
// handler that was in place before (Xlib's default one prints it and exits).
void install();

}  // namespace platform::x11_errors
