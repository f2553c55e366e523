// Display facts read through SDL, in the engine's terms.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace platform::sdl {

// Bits each pixel takes in the display's memory, as a desktop reports its colour depth: a 24-bit
// X screen with 32-bit pixels counts 32, a 15-bit one with 16-bit pixels 16; palette formats count
// their index bits.
int display_bits_per_pixel(Uint32 format);

// The session bus address to give SDL's start when no session bus runs: DBUS_SESSION_BUS_ADDRESS
// unset or empty and no socket at $XDG_RUNTIME_DIR/bus (or /run/user/<uid>/bus). The address names
// that absent socket, so the connection fails at once instead of D-Bus forking a launcher (which
// would start a new bus). Empty when a bus is configured or present. Arguments are the values of
// the two variables (null when unset) and the user id.
std::string absent_session_bus_address(const char* bus_address, const char* runtime_dir,
                                       unsigned uid);

}  // namespace platform::sdl
