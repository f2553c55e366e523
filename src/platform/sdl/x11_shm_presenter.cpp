// Presenting through MIT-SHM images on a private X connection, so completions come to us alone.
//
// SDL's window-surface upload waits for the server (XSync) after every frame. Here two images
// alternate instead: the server copies one into the window while the next frame is converted
// into the other, and an image is written again only after the server's ShmCompletion event for
// it. The connection is our own, so SDL's event pump never sees (and never drops) those events.
#include "platform/sdl/x11_shm_presenter.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstddef>
#include <string_view>

#include "platform/surface/pixel_convert.h"

namespace platform::x11_shm {
namespace {

// How long a frame waits for the server to finish copying an image before the path is given up
// (a server that never answers must not hang the game).
constexpr Uint32 kCompletionTimeoutMs = 1000;

struct Image {
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool attached = false;     // the server has the segment
  bool busy = false;         // sent to the server, its completion not yet seen
  unsigned long serial = 0;  // request number of its last put, to match an error to it
};

struct State {
  bool allowed = true;
  bool in_use = false;
  Display* display = nullptr;  // our private connection
  bool no_shm = false;         // the server offers no MIT-SHM
  int completion_type = 0;
  Uint32 window_id = 0;        // the SDL window the images serve, 0 for none
  bool refused = false;        // the path cannot serve window_id
  Window window = 0;
  GC gc = nullptr;
  int width = 0, height = 0;   // client size the images cover
  PixelFormat format;          // the images' layout
  Image images[2];
  int current = 0;             // the image the next frame goes into
  bool failed = false;         // the server answered one of our requests with an error
  bool fresh = false;          // no frame sent since the images were made
};

State s;

// X errors on our connection are noted, not fatal: a put into a window destroyed meanwhile or
// an attach the server refuses only turns the path off. Errors on other connections go on to
// the handler that was there before.
XErrorHandler previous_handler = nullptr;

int on_error(Display* display, XErrorEvent* e) {
  if (display != s.display) return previous_handler ? previous_handler(display, e) : 0;
  s.failed = true;
  // A failed put brings no completion: the image is free again.
  for (Image& im : s.images) {
    if (im.busy && im.serial == e->serial) im.busy = false;
  }
  return 0;
}

// Our handler is in place only while we call Xlib on our connection: only then are its replies
// and errors read.
class ErrorTrap {
 public:
  ErrorTrap() : saved_(XSetErrorHandler(on_error)) {
    if (saved_ != on_error) previous_handler = saved_;
  }
  ~ErrorTrap() { XSetErrorHandler(saved_); }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

 private:
  XErrorHandler saved_;
};

// Shared memory only reaches a server on this machine over a local socket (":0", "unix:0",
// or a socket path); a TCP display (ssh forwarding, "host:0") gets the other path.
bool is_local(const char* name) {
  std::string_view n = name ? name : "";
  return n.starts_with(':') || n.starts_with("unix:") || n.starts_with('/');
}

void drop_images() {
  if (s.display) {
    ErrorTrap trap;
    for (Image& im : s.images) {
      // The server handles requests in order, so a put still pending reads the segment before
      // this detach; our own mapping can go at once (the segment lives while anyone has it).
      if (im.attached) XShmDetach(s.display, &im.segment);
    }
    if (s.gc) XFreeGC(s.display, s.gc);
    XFlush(s.display);
  }
  for (Image& im : s.images) {
    // The data is the shared segment, not Xlib's to free.
    if (im.image) {
      im.image->data = nullptr;
      XDestroyImage(im.image);
    }
    if (im.segment.shmaddr) shmdt(im.segment.shmaddr);
    im = Image{};
  }
  s.gc = nullptr;
  s.window = 0;
  s.width = s.height = 0;
  s.current = 0;
  s.failed = false;
}

// Makes one image of the client size in the window's visual, in a segment the server attaches.
bool make_image(Image& im, Visual* visual, int depth, int width, int height) {
  im.image = XShmCreateImage(s.display, visual, unsigned(depth), ZPixmap, nullptr, &im.segment,
                             unsigned(width), unsigned(height));
  if (im.image == nullptr) return false;
  // The converters write the host's byte order; a server wanting the other one gets the
  // other path.
  const int host_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if (im.image->byte_order != host_order) return false;
  const std::size_t bytes = std::size_t(im.image->bytes_per_line) * std::size_t(height);
  im.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (im.segment.shmid < 0) return false;
  void* address = shmat(im.segment.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(im.segment.shmid, IPC_RMID, nullptr);
    return false;
  }
  im.segment.shmaddr = static_cast<char*>(address);
  im.segment.readOnly = False;
  im.image->data = im.segment.shmaddr;
  ErrorTrap trap;
  s.failed = false;
  XShmAttach(s.display, &im.segment);
  XSync(s.display, False);
  // Marked for removal as soon as the server has it: the segment then goes with the last
  // detach, even if this process dies without releasing it.
  shmctl(im.segment.shmid, IPC_RMID, nullptr);
  if (s.failed) return false;
  im.attached = true;
  return true;
}

bool build(SDL_Window* window, const PixelFormat& from, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* sdl_display = info.info.x11.display;
  if (!is_local(DisplayString(sdl_display))) return false;
  if (s.display == nullptr && !s.no_shm) {
    s.display = XOpenDisplay(DisplayString(sdl_display));
    if (s.display == nullptr) return false;
    if (!XShmQueryExtension(s.display)) {
      XCloseDisplay(s.display);
      s.display = nullptr;
      s.no_shm = true;
    } else {
      s.completion_type = XShmGetEventBase(s.display) + ShmCompletion;
    }
  }
  if (s.display == nullptr) return false;

  // SDL's requests that made the window must reach the server before ours name it.
  XFlush(sdl_display);
  XWindowAttributes attributes;
  {
    ErrorTrap trap;
    s.failed = false;
    if (!XGetWindowAttributes(s.display, info.info.x11.window, &attributes) || s.failed) {
      return false;
    }
  }
  // Pixels written straight into the window: a TrueColor visual, or the DirectColor one SDL
  // prefers on 24-bit screens, for which it installs a colormap of identity ramps (SDL's own
  // window surface relies on that as well).
  if (attributes.visual == nullptr) return false;
  const int kind = attributes.visual->c_class;
  if (kind != TrueColor && kind != DirectColor) return false;
  for (Image& im : s.images) {
    if (!make_image(im, attributes.visual, attributes.depth, width, height)) return false;
  }
  const XImage* image = s.images[0].image;
  s.format.bits = image->bits_per_pixel;
  s.format.red_mask = std::uint32_t(image->red_mask);
  s.format.green_mask = std::uint32_t(image->green_mask);
  s.format.blue_mask = std::uint32_t(image->blue_mask);
  if (!can_convert(from, s.format)) return false;

  s.window = info.info.x11.window;
  s.gc = XCreateGC(s.display, s.window, 0, nullptr);
  s.width = width;
  s.height = height;
  s.fresh = true;
  return s.gc != nullptr;
}

// Takes the server's answers so far; with a timeout, also waits up to that long for more.
void read_events(int timeout_ms) {
  if (XPending(s.display) == 0 && timeout_ms > 0) {
    pollfd fd{ConnectionNumber(s.display), POLLIN, 0};
    poll(&fd, 1, timeout_ms);
  }
  while (XPending(s.display) > 0) {
    XEvent e;
    XNextEvent(s.display, &e);
    if (e.type != s.completion_type) continue;
    const auto& done = reinterpret_cast<const XShmCompletionEvent&>(e);
    for (Image& im : s.images) {
      if (im.busy && im.segment.shmseg == done.shmseg) im.busy = false;
    }
  }
}

// Waits until the server has finished copying the image (or failed a request).
void wait_until_free(Image& im) {
  ErrorTrap trap;
  const Uint32 start = SDL_GetTicks();
  read_events(0);
  while (im.busy && !s.failed) {
    const Uint32 waited = SDL_GetTicks() - start;
    if (waited >= kCompletionTimeoutMs) {
      s.failed = true;
      break;
    }
    read_events(int(kCompletionTimeoutMs - waited));
  }
}

}  // namespace

bool prepare(SDL_Window* window, const PixelFormat& from, int* width, int* height) {
  s.in_use = false;
  if (!s.allowed || window == nullptr) return false;
  const Uint32 id = SDL_GetWindowID(window);
  if (id != s.window_id) {
    drop_images();
    s.window_id = id;
    s.refused = false;
  }
  if (s.failed) {
    drop_images();
    s.refused = true;
  }
  if (s.refused) return false;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  const bool ready = s.gc != nullptr && w == s.width && h == s.height;
  if (!ready || !can_convert(from, s.format)) {
    drop_images();
    if (!build(window, from, w, h)) {
      drop_images();
      s.refused = true;
      return false;
    }
  }
  *width = w;
  *height = h;
  s.in_use = true;
  return true;
}

bool present(const Surface& back, int sx, int sy, int left, int top, int width, int height,
             int scale) {
  Image& im = s.images[s.current];
  wait_until_free(im);
  if (s.failed) return false;
  const int sbytes = back.format().bytes_per_pixel();
  const int dbytes = s.format.bytes_per_pixel();
  const int pitch = im.image->bytes_per_line;
  const std::uint8_t* src = back.data() + std::ptrdiff_t(sy) * back.pitch() + sx * sbytes;
  std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(im.image->data) +
                      std::ptrdiff_t(top) * pitch + left * dbytes;
  convert_pixels_scaled(src, back.pitch(), back.format(), dst, pitch, s.format, width, height,
                        scale);
  int put_left = left, put_top = top, put_width = width * scale, put_height = height * scale;
  if (s.fresh) {
    // New segments are zero-filled: sending the whole image paints the rest of the window black.
    put_left = put_top = 0;
    put_width = s.width;
    put_height = s.height;
    s.fresh = false;
  }

  ErrorTrap trap;
  im.serial = NextRequest(s.display);
  XShmPutImage(s.display, s.window, s.gc, im.image, put_left, put_top, put_left, put_top,
               unsigned(put_width), unsigned(put_height), True);
  im.busy = true;
  XFlush(s.display);
  s.current ^= 1;
  return true;
}

void release() {
  drop_images();
  if (s.display) {
    ErrorTrap trap;
    XCloseDisplay(s.display);
  }
  const bool allowed = s.allowed;
  s = State{};
  s.allowed = allowed;
}

void set_allowed(bool allowed) {
  if (!allowed) release();
  s.allowed = allowed;
}

bool in_use() { return s.in_use; }

}  // namespace platform::x11_shm
