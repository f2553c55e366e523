// Keeps an X request about a window that has just gone away from ending the program, and ends the
// program in order when the X server itself goes away.
#pragma once

namespace platform::x11_errors {

// Installs, once, an X error handler that lets BadWindow pass and hands every other error to the
// handler that was in place before (Xlib's default one prints it and exits), and an I/O error
// handler for the loss of the connection (the server ended, or the session closed): it calls
// on_lost, which releases what lives outside the X server and says so, and ends the program
// with status 1.
void install(void (*on_lost)());

}  // namespace platform::x11_errors
