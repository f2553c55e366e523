// Test helper for the real-window tests: finds windows by title, asks one to close as a window
// manager's close box does, lists the stacking order, and shows a covering window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Asks for the title as a UTF8_STRING property. A window without _NET_WM_NAME, or with one of
// another type, gives an empty string, so find does not match it unless TITLE is empty too.
std::string window_title(Display* d, Window w) {
  Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts 32-bit units, so 1024 lets through at most 4096 bytes of title.
  if (XGetWindowProperty(d, w, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return title;
}

// Top-level windows, bottom of the stack first.
std::vector<Window> top_levels(Display* d) {
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  std::vector<Window> out;
  // XQueryTree lists the root's direct children in stacking order, bottom first, and the loop
  // keeps that order for the stack command. When the query fails the list stays empty.
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) {
        out.push_back(children[i]);
      }
    }
  }
  if (children) XFree(children);
  return out;
}

int usage() {
  std::fprintf(stderr,
               "usage: x11_window_tool find TITLE | close ID | stack | cover SECONDS\n"
               "  find   prints the ids of the viewable top-level windows titled TITLE\n"
               "  close  sends WM_DELETE_WINDOW to window ID\n"
               "  stack  prints the viewable top-level window ids, bottom first\n"
               "  cover  shows a full-screen window titled \"cover\" for SECONDS seconds\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "x11_window_tool: no display\n");
    return 1;
  }
  std::string command = argv[1];
  int status = 0;
  if (command == "find" && argc == 3) {
    // Nothing found is exit status 1; one match turns it into 0, and further matches are printed
    // as well.
    status = 1;
    for (Window w : top_levels(d)) {
      if (window_title(d, w) == argv[2]) {
        std::printf("%lu\n", static_cast<unsigned long>(w));
        status = 0;
      }
    }
  } else if (command == "close" && argc == 3) {
    // Base 0 takes the decimal ids that find prints as well as hexadecimal ones with 0x.
    Window w = std::strtoul(argv[2], nullptr, 0);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which then decides for itself whether to close.
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
  } else if (command == "stack" && argc == 2) {
    for (Window w : top_levels(d)) std::printf("%lu\n", static_cast<unsigned long>(w));
  } else if (command == "cover" && argc == 3) {
    int screen = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, DisplayWidth(d, screen),
                                   DisplayHeight(d, screen), 0, 0, WhitePixel(d, screen));
    Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XChangeProperty(d, w, net_wm_name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("cover"), 5);
    XMapRaised(d, w);
    XSync(d, False);
    std::printf("%lu\n", static_cast<unsigned long>(w));
    // Into a pipe stdout is fully buffered, so without the flush a waiting script would get the id
    // only after the sleep. The XSync above has already put the map request through to the server.
    std::fflush(stdout);
    ::sleep(static_cast<unsigned>(std::atoi(argv[2])));
  } else {
    status = usage();
  }
  // Closing the connection also destroys the cover window.
  XCloseDisplay(d);
  return status;
}
