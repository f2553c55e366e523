// The window title in the legacy WM_NAME property on X11, in UTF-8 labelled as such.
#include "platform/sdl/x11_title.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::sdl::x11_title {

void set_legacy_name(SDL_Window* window, const std::string& title_utf8) {
  if (window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
  if (utf8_string == None) return;
  XChangeProperty(display, info.info.x11.window, XA_WM_NAME, utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title_utf8.data()),
                  static_cast<int>(title_utf8.size()));
  XFlush(display);
}

}  // namespace platform::sdl::x11_title
