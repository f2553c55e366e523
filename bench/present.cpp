// Presentation speed against memcpy: headless Flip, and the SDL window's present by each path.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "ku/draw/core.h"
#include "ku/draw/present.h"
#include "ku/headless.h"
#include "ku/headless/present.h"
#include "ku/system.h"
#include "platform/os.h"
#include "platform/presenter.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/x11_shm_presenter.h"
#include "platform/surface/pixel_convert.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr std::size_t kBackBytes = std::size_t(kWidth) * kHeight * 2;

// Wall-clock nanoseconds (<chrono> does not build under the Shift-JIS execution charset).
double NowNs() {
  std::timespec ts;
  std::timespec_get(&ts, TIME_UTC);
  return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// This process's processor time in nanoseconds, all its threads.
double CpuNs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// The local X server's process, found through the peer of a connection to its socket (DISPLAY
// ":N" on this machine); 0 when there is none to be found.
pid_t XServerPid() {
  static pid_t pid = [] {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] != ':') return pid_t{0};
    const std::string path = "/tmp/.X11-unix/X" + std::string(display + 1).substr(
                                                       0, std::string(display + 1).find('.'));
    for (bool abstract : {true, false}) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return pid_t{0};
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      const std::size_t offset = abstract ? 1 : 0;  // abstract names start with a zero byte
      std::memcpy(addr.sun_path + offset, path.c_str(), path.size());
      const socklen_t len = socklen_t(sizeof(sa_family_t) + offset + path.size());
      ucred cred{};
      socklen_t cred_len = sizeof cred;
      const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
                      ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &cred_len) == 0;
      ::close(fd);
      if (ok) return cred.pid;
    }
    return pid_t{0};
  }();
  return pid;
}

// The X server's processor time in nanoseconds (clock ticks from /proc), or -1 without one.
double ServerCpuNs() {
  const pid_t pid = XServerPid();
  if (pid <= 0) return -1;
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return -1;
  char line[1024];
  const bool got = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  if (!got) return -1;
  // Fields 14 and 15 (user and system time) follow the command name in parentheses.
  const char* p = std::strrchr(line, ')');
  if (!p) return -1;
  unsigned long long utime = 0, stime = 0;
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                  &stime) != 2) {
    return -1;
  }
  return double(utime + stime) * 1e9 / double(sysconf(_SC_CLK_TCK));
}

// Time of one memcpy of the 16-bit back buffer's bytes, the best of several runs with both
// buffers in the cache, after a warm-up that brings the processor to its working clock: the
// yardstick of every ratio, at its strictest.
double MemcpyNanoseconds() {
  static double ns = [] {
    std::vector<std::uint8_t> a(kBackBytes, 1), b(kBackBytes);
    auto copy = [&] {
      std::memcpy(b.data(), a.data(), kBackBytes);
      benchmark::DoNotOptimize(b.data());
      benchmark::ClobberMemory();
    };
    for (double start = NowNs(); NowNs() - start < 200e6;) copy();
    std::vector<double> runs;
    for (int r = 0; r < 30; ++r) {
      double t0 = NowNs();
      for (int i = 0; i < 50; ++i) copy();
      runs.push_back((NowNs() - t0) / 50);
    }
    return *std::min_element(runs.begin(), runs.end());
  }();
  return ns;
}

// Runs the body once per iteration and reports its wall time per call as a multiple of memcpy,
// and this process's processor time in it likewise (the difference is time spent waiting, for
// instance for the display server). `after` runs after each call, untimed: the event drain a
// window needs between frames, which is the main loop's cost, not the present's.
template <typename Body, typename After>
void Timed(benchmark::State& state, Body body, After after) {
  const double memcpy_ns = MemcpyNanoseconds();
  double total = 0, cpu = 0;
  const double server0 = ServerCpuNs();
  for (auto _ : state) {
    const double t0 = NowNs(), c0 = CpuNs();
    body();
    cpu += CpuNs() - c0;
    total += NowNs() - t0;
    after();
  }
  const double server1 = ServerCpuNs();
  const double n = double(state.iterations());
  state.counters["x_memcpy"] = total / n / memcpy_ns;
  state.counters["cpu_x_memcpy"] = cpu / n / memcpy_ns;
  // The X server's copy of the frames it was sent (only where it is a process of this machine,
  // and only for the paths that talk to it): the client's share and the server's, per frame.
  if (server0 >= 0 && server1 >= 0 && platform::sdl::main_window() != nullptr) {
    state.counters["server_cpu_x_memcpy"] = (server1 - server0) / n / memcpy_ns;
    state.counters["cpu_with_server_x_memcpy"] = (cpu + server1 - server0) / n / memcpy_ns;
  }
  state.counters["memcpy_us"] = memcpy_ns / 1000;
}

template <typename Body>
void Timed(benchmark::State& state, Body body) {
  Timed(state, body, [] {});
}

// Takes every pending window event, as the main loop does between frames.
void DrainEvents() {
  platform::Event e;
  while (platform::os().poll_event(&e)) {
  }
}

// Changes a few pixels a frame, as a game does, so nothing can take a frame for the last one.
void Touch(platform::Surface& s, int frame) {
  std::uint16_t v = static_cast<std::uint16_t>(frame * 2654435761u >> 16);
  for (int y = 0; y < s.height(); y += 37) {
    std::memcpy(s.data() + y * s.pitch() + (frame % 64) * 2, &v, 2);
  }
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<std::uint8_t> a(kBackBytes, 1), b(kBackBytes);
  Timed(state, [&] {
    std::memcpy(b.data(), a.data(), kBackBytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  });
  state.SetBytesProcessed(state.iterations() * kBackBytes);
}
BENCHMARK(BM_Memcpy)->UseRealTime();

// kuDraw::Flip on the headless display: no effect, no viewer, no vertical-blank wait.
void BM_FlipHeadless(benchmark::State& state) {
  kuHeadless::reset_engine();
  kuSystem::shell.full_screen = 0;
  if (kuDraw::Screen(kWidth, kHeight, 1) != 1) {
    state.SkipWithError("no headless display");
    return;
  }
  kuDraw::SetWaitVBlank(0);
  platform::Surface& back = *kuDraw::BackBuffer();
  int frame = 0;
  Timed(state, [&] {
    Touch(back, ++frame);
    kuDraw::Flip();
  });
  state.SetBytesProcessed(state.iterations() * kBackBytes);
  if (kuHeadless::presented_frames() != frame) state.SkipWithError("frames were not presented");
  kuDraw::ReleaseScreen();
}
BENCHMARK(BM_FlipHeadless)->UseRealTime();

// The conversion alone, 5-6-5 into a 32-bit buffer the size of the window.
void BM_Convert565ToXrgb(benchmark::State& state) {
  auto back = platform::Surface::create(kWidth, kHeight, platform::PixelFormat::rgb565(),
                                        platform::Placement::System);
  std::vector<std::uint32_t> window(std::size_t(kWidth) * kHeight);
  int frame = 0;
  Timed(state, [&] {
    Touch(*back, ++frame);
    platform::convert_pixels(back->data(), back->pitch(), back->format(),
                             reinterpret_cast<std::uint8_t*>(window.data()), kWidth * 4,
                             platform::PixelFormat::xrgb8888(), kWidth, kHeight);
    benchmark::DoNotOptimize(window.data());
  });
  state.SetBytesProcessed(state.iterations() * kBackBytes);
}
BENCHMARK(BM_Convert565ToXrgb)->UseRealTime();

// The conversion of a scaled window (KU_SCALE = 1, 2, 3): each game pixel written as a block.
// Bytes processed count the window's bytes, so the figure compares with BM_Memcpy per byte
// written.
void BM_Convert565ToXrgbScaled(benchmark::State& state) {
  const int scale = int(state.range(0));
  auto back = platform::Surface::create(kWidth, kHeight, platform::PixelFormat::rgb565(),
                                        platform::Placement::System);
  const int width = kWidth * scale, height = kHeight * scale;
  std::vector<std::uint32_t> window(std::size_t(width) * height);
  int frame = 0;
  Timed(state, [&] {
    Touch(*back, ++frame);
    platform::convert_pixels_scaled(back->data(), back->pitch(), back->format(),
                                    reinterpret_cast<std::uint8_t*>(window.data()), width * 4,
                                    platform::PixelFormat::xrgb8888(), kWidth, kHeight, scale);
    benchmark::DoNotOptimize(window.data());
  });
  state.SetBytesProcessed(state.iterations() * std::int64_t(width) * height * 4);
}
BENCHMARK(BM_Convert565ToXrgbScaled)->Arg(1)->Arg(2)->Arg(3)->UseRealTime();

// The main window on the SDL backend (skipped without a display).
struct SdlWindow {
  bool ok = false;
  std::string why;
  int x = 0, y = 0;

  SdlWindow() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0)) {
      why = "DISPLAY is not set (run under xvfb-run)";
      return;
    }
    platform::select_backend(platform::Backend::Sdl);
    if (!platform::os().start(&why)) return;
    platform::WindowDesc desc;
    desc.caption = "present bench";
    desc.x = 40;
    desc.y = 40;
    desc.client_width = kWidth;
    desc.client_height = kHeight;
    if (!platform::os().create_window(desc)) {
      why = "the window could not be made";
      return;
    }
    platform::Event e;
    while (platform::os().poll_event(&e)) {
      if (e.kind == platform::EventKind::WindowMoved) {
        x = e.x;
        y = e.y;
      }
    }
    ok = true;
  }
  ~SdlWindow() {
    if (ok) platform::os().destroy_window();
    platform::os().stop();
    platform::select_backend(platform::Backend::Headless);
  }
};

// Fills a surface with a picture that depends on the seed in every pixel.
void Paint(platform::Surface& s, int seed) {
  for (int y = 0; y < s.height(); ++y) {
    auto* row = reinterpret_cast<std::uint16_t*>(s.data() + y * s.pitch());
    for (int x = 0; x < s.width(); ++x) row[x] = static_cast<std::uint16_t>(x * 31 + y * 7 + seed);
  }
}

// The SDL backend's present, conversion and upload, every pixel changing every frame (two
// different pictures in turn). With shm set, the X11 shared-memory path: conversion into one of
// two images, a put that does not wait, and before reusing an image the wait for the server's
// copy of it, so the figure is what the server's copy lets through. Without, SDL's window
// surface: conversion into it, then SDL's upload, which waits for the server's copy each frame.
void PresentToWindow(benchmark::State& state, bool shm) {
  SdlWindow window;
  if (!window.ok) {
    std::fprintf(stderr, "SDL present skipped: %s\n", window.why.c_str());
    state.SkipWithError(("no display: " + window.why).c_str());
    return;
  }
  platform::x11_shm::set_allowed(shm);
  std::unique_ptr<platform::Surface> frames[2];
  for (int i = 0; i < 2; ++i) {
    frames[i] = platform::Surface::create(kWidth, kHeight, platform::PixelFormat::rgb565(),
                                          platform::Placement::System);
    Paint(*frames[i], i * 1000 + 1);
  }
  const platform::Rect src{0, 0, kWidth, kHeight};
  const platform::Rect dst{window.x, window.y, window.x + kWidth, window.y + kHeight};
  int frame = 0;
  platform::Result result = platform::kOk;
  bool path_held = true;
  Timed(
      state,
      [&] {
        result |= platform::present(*frames[++frame & 1], src, dst);
        path_held = path_held && platform::x11_shm::in_use() == shm;
      },
      DrainEvents);
  platform::x11_shm::set_allowed(true);
  state.SetBytesProcessed(state.iterations() * kBackBytes);
  if (result != platform::kOk) {
    state.SkipWithError("present failed");
  } else if (!path_held) {
    state.SkipWithError(shm ? "no X11 shared-memory path here (SDL's window surface was used)"
                            : "the X11 shared-memory path was used");
  }
}

void BM_PresentX11Shm(benchmark::State& state) { PresentToWindow(state, true); }
BENCHMARK(BM_PresentX11Shm)->UseRealTime()->MinTime(2.0);

void BM_PresentSdlWindowSurface(benchmark::State& state) { PresentToWindow(state, false); }
BENCHMARK(BM_PresentSdlWindowSurface)->UseRealTime()->MinTime(2.0);

// The upload alone, without converting anything: the share of a present that is the display
// server's copy and the round trip SDL waits for.
void BM_SdlUpdateWindowOnly(benchmark::State& state) {
  SdlWindow window;
  if (!window.ok) {
    std::fprintf(stderr, "SDL update skipped: %s\n", window.why.c_str());
    state.SkipWithError(("no display: " + window.why).c_str());
    return;
  }
  SDL_Window* w = platform::sdl::main_window();
  SDL_GetWindowSurface(w);
  int result = 0;
  Timed(state, [&] { result |= SDL_UpdateWindowSurface(w); }, DrainEvents);
  if (result != 0) state.SkipWithError("SDL update failed");
}
BENCHMARK(BM_SdlUpdateWindowOnly)->UseRealTime()->MinTime(2.0);

// SDL's own way of doing the same, side by side: a blit of the 5-6-5 frame onto the window
// surface (SDL converts the pixels) and the same upload.
void BM_SdlBlitToWindow(benchmark::State& state) {
  SdlWindow window;
  if (!window.ok) {
    std::fprintf(stderr, "SDL blit skipped: %s\n", window.why.c_str());
    state.SkipWithError(("no display: " + window.why).c_str());
    return;
  }
  std::unique_ptr<platform::Surface> frames[2];
  SDL_Surface* sdl_frames[2];
  for (int i = 0; i < 2; ++i) {
    frames[i] = platform::Surface::create(kWidth, kHeight, platform::PixelFormat::rgb565(),
                                          platform::Placement::System);
    Paint(*frames[i], i * 1000 + 1);
    sdl_frames[i] = SDL_CreateRGBSurfaceWithFormatFrom(frames[i]->data(), kWidth, kHeight, 16,
                                                       frames[i]->pitch(), SDL_PIXELFORMAT_RGB565);
  }
  SDL_Window* w = platform::sdl::main_window();
  SDL_Surface* target = SDL_GetWindowSurface(w);
  int frame = 0;
  int result = 0;
  Timed(
      state,
      [&] {
        result |= SDL_BlitSurface(sdl_frames[++frame & 1], nullptr, target, nullptr);
        result |= SDL_UpdateWindowSurface(w);
      },
      DrainEvents);
  for (SDL_Surface* f : sdl_frames) SDL_FreeSurface(f);
  state.SetBytesProcessed(state.iterations() * kBackBytes);
  if (result != 0) state.SkipWithError("SDL blit failed");
}
BENCHMARK(BM_SdlBlitToWindow)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
