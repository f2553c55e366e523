// The window title in the legacy WM_NAME property on X11, in UTF-8 labelled as such.
#pragma once

#include <string>

struct SDL_Window;

namespace platform::sdl::x11_title {

// SDL writes _NET_WM_NAME correctly but fills WM_NAME with the UTF-8 bytes typed as Latin-1
// (STRING), which tools that read only WM_NAME show as mojibake. This rewrites WM_NAME as
// UTF8_STRING. Does nothing for windows not on X11.
void set_legacy_name(SDL_Window* window, const std::string& title_utf8);

}  // namespace platform::sdl::x11_title
