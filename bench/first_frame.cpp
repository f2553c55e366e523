// Exec to first presented frame of a real program, as an X client sees it: the time from just
// before the program is started until its window is viewable and shows a non-black pixel.
//
//   bench_first_frame [-n RUNS] TITLE PROGRAM [ARGS...]   runs the program RUNS times (default 10)
//                                                         and prints every time and the median
//   bench_first_frame --minimal-sdl TITLE                 the reference program: SDL2 opens an
//                                                         800 x 600 window and presents one frame
//
// Needs an X display (run under xvfb-run). Each run's program is ended once it has been seen.
#include <SDL2/SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

int minimal_sdl(const char* title) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800,
                                   600, SDL_WINDOW_SHOWN);
  if (!w) return 1;
  SDL_Surface* s = SDL_GetWindowSurface(w);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 40, 40));
  SDL_UpdateWindowSurface(w);
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_Delay(10);
  }
}

std::string title_of(Display* d, Window w) {
  static const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
  static const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, w, name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success && data) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return title;
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }

// Whether a viewable top-level window with the title shows anything but black at a few points.
bool frame_seen(Display* d, const std::string& title) {
  Window root_return, parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &n)) return false;
  bool seen = false;
  for (unsigned int i = 0; i < n && !seen; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    if (title_of(d, children[i]) != title) continue;
    for (auto [fx, fy] : {std::pair{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.75}, {0.1, 0.9}}) {
      XImage* im = XGetImage(d, children[i], int(a.width * fx), int(a.height * fy), 1, 1,
                             AllPlanes, ZPixmap);
      if (!im) continue;
      if (XGetPixel(im, 0, 0) != 0) seen = true;
      XDestroyImage(im);
      if (seen) break;
    }
  }
  if (children) XFree(children);
  return seen;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--minimal-sdl") == 0) return minimal_sdl(argv[2]);
  int runs = 10, first = 1;
  if (argc >= 3 && std::strcmp(argv[1], "-n") == 0) {
    runs = std::max(1, std::atoi(argv[2]));
    first = 3;
  }
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: %s [-n RUNS] TITLE PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const std::string title = argv[first];
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSetErrorHandler(ignore_errors);
  setvbuf(stdout, nullptr, _IOLBF, 0);
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
      execv(argv[first + 1], argv + first + 1);
      _exit(127);
    }
    double seen = -1;
    while (now_ms() - start < 10000) {
      if (frame_seen(d, title)) {
        seen = now_ms() - start;
        break;
      }
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      usleep(200);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (seen < 0) {
      std::fprintf(stderr, "run %d: no frame seen\n", r + 1);
      return 1;
    }
    times.push_back(seen);
    std::printf("run %d: %.1f ms\n", r + 1, seen);
    usleep(100000);
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("median %.1f ms, min %.1f ms, max %.1f ms\n", sorted[sorted.size() / 2],
              sorted.front(), sorted.back());
  XCloseDisplay(d);
  return 0;
}
