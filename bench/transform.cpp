// Speed of the geometric and row effects: Rotate and RotateZoom beside SDL2_gfx's rotozoomSurface
// plus a blit of its result (a 96 x 96 sprite and an 800 x 600 picture, 5-6-5 and 32-bit), the
// tunnel beside a memcpy of the same bytes, and every row effect beside one plain Blit of the
// whole rectangle.
#include <SDL.h>
#include <SDL2_rotozoom.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/effects/transform_state.h"
#include "graphics/sprites.h"
#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/system.h"

#include "ratio_reporter.h"

namespace {

// Times kuDraw's rotation, tunnel and row effects against simpler or rival work and prints the
// ratios. The benchmarks share `world`, whose display and pictures set_up builds again whenever
// the requested pixel format differs from the current one. Short BM_ functions pick the arguments
// for common loops such as rotate_ours, tunnel and row_effect, which call set_up before timing
// starts. main then pairs the results by registered name and frees the SDL surfaces. Registration
// order matters for the running time, because each change of format rebuilds everything.
constexpr int kAngle = 37;
constexpr float kZoom = 1.5f;

// A picture in both worlds: a kuDraw object and a 32-bit SDL surface with the same colours, black
// (pixel 0) transparent in ours and alpha 0 in SDL's.
struct Picture {
  // The number kuDraw gave the object. It belongs to the display it was made under, so it must be
  // read from `world` again after a change of format.
  int object = 0;
  SDL_Surface* sdl = nullptr;
  int w = 0, h = 0;
};

struct World {
  // Empty until the first set_up, so the first request never matches and does the full build.
  std::string format;  // KU_PIXEL_FORMAT of the display now set up
  SDL_Surface* sdl_back = nullptr;
  Picture sprite, frame, texture, rows;
  // Source and target of the memcpy baseline, sized for 4 bytes a pixel; the 2-byte case uses the
  // first half.
  std::vector<std::uint8_t> copy_src, copy_dst;
} world;

// Opaque pixels have bit 3 set in each channel, so none of them is black. At (10, 20) the channels
// are 70, 100 and 30, which become 0x4E, 0x6C and 0x1E, giving 0xFF4E6C1E. A hole is 0 in both
// colour and alpha.
std::uint32_t colour(int x, int y, bool hole) {
  if (hole) return 0;
  return 0xFF000000u | ((x * 7 & 0xFF) << 16) | ((y * 5 & 0xFF) << 8) | ((x ^ y) & 0xFF) | 0x080808u;
}

// Fills both copies in one pass from the same colour, so the two libraries work on the same image.
// The display must already be set up, since its channel layout is used to pack our pixels.
Picture make_picture(int w, int h, bool with_holes) {
  Picture p;
  p.w = w;
  p.h = h;
  p.object = kuDraw::CreateObject(w, h, 2);
  platform::Surface* s = kuDraw::ObjectSurface(p.object);
  const kuDraw::PixelInfo& px = kuDraw::display.pixel;
  p.sdl = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A round sprite: the corners are transparent, as in a typical rotating sprite.
      const bool hole = with_holes && (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) > w * w / 4;
      // The radius comes from the width alone, so holes suit square pictures. For 96 x 96 the
      // limit is 48 * 48 = 2304: corner (0, 0) gives 4608 and is a hole, while (0, 48) gives
      // exactly 2304 and stays.
      const std::uint32_t c = colour(x, y, hole);
      // Rows are stepped by the pitch, which may be wider than 4 * w.
      std::memcpy(static_cast<std::uint8_t*>(p.sdl->pixels) + y * p.sdl->pitch + 4 * x, &c, 4);
      std::uint32_t ours = 0;
      if (c != 0) {
        const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        // Scales each 8-bit channel to the display's range, rounding down, and moves it to its
        // place. With a 5-bit red, 78 becomes 78 * 31 / 255 = 9.
        ours = ((r * px.max_r / 255) << px.shift_r) | ((g * px.max_g / 255) << px.shift_g) |
               ((b * px.max_b / 255) << px.shift_b);
        // Rounding down can turn a dark channel into 0: 8 * 31 / 255 is 0. Should all three
        // vanish, the pixel would become the transparent key, so it is nudged to 1.
        if (ours == 0) ours = 1;
      }
      // Copies just the low bytes of the packed value, two of them in 5-6-5, which relies on
      // little-endian byte order.
      std::memcpy(s->data() + y * s->pitch() + x * s->format().bytes_per_pixel(), &ours,
                  s->format().bytes_per_pixel());
    }
  }
  SDL_SetSurfaceBlendMode(p.sdl, SDL_BLENDMODE_BLEND);
  return p;
}

// Frees the SDL half of each picture and leaves the kuDraw objects alone. Pointers are cleared, so
// a repeated call does nothing. world.format is kept, so a later set_up for the same format would
// return early without surfaces; call this just before a rebuild or at the very end.
void release_world() {
  for (Picture* p : {&world.sprite, &world.frame, &world.texture, &world.rows}) {
    if (p->sdl) SDL_FreeSurface(p->sdl);
    p->sdl = nullptr;
  }
  if (world.sdl_back) SDL_FreeSurface(world.sdl_back);
  world.sdl_back = nullptr;
}

// The display in the given pixel format, with every picture made again for it.
void set_up(const char* format) {
  // Repeated runs of a benchmark, and neighbours with the same format, reuse the world as it
  // stands.
  if (world.format == format) return;
  release_world();
  kuDraw::ReleaseScreen();
  kuHeadless::reset_engine();
  kuSystem::shell.full_screen = 0;
  kuSystem::shell.frame_time = 1.0f / 60;
  // Must precede Screen, so that the new display comes up in this format.
  setenv("KU_PIXEL_FORMAT", format, 1);
  if (kuDraw::Screen(800, 600, 1) != 1) std::fprintf(stderr, "display set-up failed\n");
  world.format = format;
  // Stays 32-bit in either display format, so one SDL2_gfx time can serve as the baseline for
  // both.
  world.sdl_back = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  world.sprite = make_picture(96, 96, true);
  world.frame = make_picture(800, 600, false);
  world.texture = make_picture(256, 256, false);
  world.rows = make_picture(256, 256, true);
  // The table is built here, outside the timed loops, so its cost is not part of the tunnel times.
  kuDraw::MakeTunnel(256, 256, 640, 480, -1, -1, -1, 0, 0, 0);
  // Filling both buffers also touches their memory, so first-use page faults do not fall into the
  // timed copies.
  world.copy_src.assign(640 * 480 * 4, 1);
  world.copy_dst.assign(640 * 480 * 4, 0);
}

// Ours: the whole turned (and zoomed) picture inside a rectangle as large as rotozoom's result,
// centred on the screen; the 800 x 600 picture into the whole screen.
void rotate_ours(benchmark::State& state, const char* format, bool big, bool zoom) {
  set_up(format);
  const Picture& p = big ? world.frame : world.sprite;
  int w = 800, h = 600;
  // A turned square needs a larger box: 96 * (cos 37 + sin 37) is about 134 pixels a side, and
  // about 202 with the zoom. Asking SDL2_gfx for the size gives both sides the same area to cover.
  if (!big) rotozoomSurfaceSize(p.w, p.h, kAngle, zoom ? kZoom : 1.0, &w, &h);
  const int x1 = (800 - w) / 2, y1 = (600 - h) / 2;
  for (auto _ : state) {
    if (zoom) {
      kuDraw::RotateZoom(x1, y1, x1 + w, y1 + h, kAngle, kZoom, p.object, 0, 0, p.w, p.h);
    } else {
      kuDraw::Rotate(x1, y1, x1 + w, y1 + h, kAngle, p.object, 0, 0, p.w, p.h);
    }
    // Makes the compiler treat the written pixels as observed, so it cannot drop or defer the
    // stores between iterations.
    benchmark::ClobberMemory();
  }
}

// SDL2_gfx: a new turned surface, blitted centred onto the screen, freed.
void rotate_sdl_gfx(benchmark::State& state, bool big, bool zoom) {
  // The SDL work does not depend on the display format. Asking for "565" keeps these benchmarks in
  // the same world as the 5-6-5 ones registered around them.
  set_up("565");
  const Picture& p = big ? world.frame : world.sprite;
  for (auto _ : state) {
    SDL_Surface* turned = rotozoomSurface(p.sdl, kAngle, zoom ? kZoom : 1.0, SMOOTHING_OFF);
    // The offset may be negative. The 800 x 600 picture turned by 37 degrees is about 1000 wide,
    // so x is about -100 and the blit clips what lies outside.
    SDL_Rect at{(800 - turned->w) / 2, (600 - turned->h) / 2, 0, 0};
    SDL_BlitSurface(turned, nullptr, world.sdl_back, &at);
    // Freed inside the loop because each iteration makes a new surface; the allocation is thus
    // part of the measured cost.
    SDL_FreeSurface(turned);
    benchmark::ClobberMemory();
  }
}

void BM_Rotate96_ku565(benchmark::State& s) { rotate_ours(s, "565", false, false); }
void BM_Rotate96_ku8888(benchmark::State& s) { rotate_ours(s, "8888", false, false); }
void BM_Rotate96_SDL_gfx(benchmark::State& s) { rotate_sdl_gfx(s, false, false); }
void BM_Rotate800_ku565(benchmark::State& s) { rotate_ours(s, "565", true, false); }
void BM_Rotate800_ku8888(benchmark::State& s) { rotate_ours(s, "8888", true, false); }
void BM_Rotate800_SDL_gfx(benchmark::State& s) { rotate_sdl_gfx(s, true, false); }
void BM_RotateZoom96_ku565(benchmark::State& s) { rotate_ours(s, "565", false, true); }
void BM_RotateZoom96_ku8888(benchmark::State& s) { rotate_ours(s, "8888", false, true); }
void BM_RotateZoom96_SDL_gfx(benchmark::State& s) { rotate_sdl_gfx(s, false, true); }
void BM_RotateZoom800_ku565(benchmark::State& s) { rotate_ours(s, "565", true, true); }
void BM_RotateZoom800_ku8888(benchmark::State& s) { rotate_ours(s, "8888", true, true); }
void BM_RotateZoom800_SDL_gfx(benchmark::State& s) { rotate_sdl_gfx(s, true, true); }

// The members without a peer, full screen.
void BM_RotateTile800_ku565(benchmark::State& state) {
  set_up("565");
  for (auto _ : state) {
    kuDraw::RotateTile(0, 0, 800, 600, kAngle, world.texture.object, 0, 0, 256, 256);
    benchmark::ClobberMemory();
  }
}
void BM_RotateFloor800_ku565(benchmark::State& state) {
  set_up("565");
  for (auto _ : state) {
    kuDraw::RotateFloor(0, 200, 800, 600, kAngle, 0.5f, 0.01f, 0.5f, 0.01f, 1.0f, 0.8f, 0.6f,
                        world.texture.object, 0, 0, 256, 256);
    benchmark::ClobberMemory();
  }
}
void BM_Ripple256_ku565(benchmark::State& state) {
  set_up("565");
  for (auto _ : state) {
    kuDraw::Ripple(200, 100, 40, 6, 1, 1.0f, 0.3f, world.rows.object, 0, 0, 256, 256);
    benchmark::ClobberMemory();
  }
}

// The tunnel: 640 x 480 pixels through the table, and a memcpy of as many bytes.
void tunnel(benchmark::State& state, const char* format, bool vectors = true) {
  set_up(format);
  kuDraw::transform_state.tunnel_vectors = vectors && kuDraw::TunnelVectorsAvailable();
  // Shifts the texture offsets on each iteration, so successive frames do not read the same
  // texels.
  int v = 0;
  for (auto _ : state) {
    // (80, 60) centres the 640 x 480 view on the screen: (800 - 640) / 2 and (600 - 480) / 2.
    kuDraw::Tunnel(80, 60, v, v * 2, world.texture.object);
    ++v;
    benchmark::ClobberMemory();
  }
  // The switch is shared state, so it goes back to the machine's default for whichever tunnel
  // benchmark runs next.
  kuDraw::transform_state.tunnel_vectors = kuDraw::TunnelVectorsAvailable();
}
void BM_Tunnel640_ku565(benchmark::State& s) { tunnel(s, "565"); }
void BM_Tunnel640_ku8888(benchmark::State& s) { tunnel(s, "8888"); }
// The one-texel-at-a-time path, as on a CPU without AVX2.
void BM_Tunnel640_ku565_scalar(benchmark::State& s) { tunnel(s, "565", false); }
void BM_Tunnel640_ku8888_scalar(benchmark::State& s) { tunnel(s, "8888", false); }
// `bytes` must not exceed 640 * 480 * 4 = 1,228,800, the size of the two buffers. set_up is called
// for those buffers, not for the display.
void memcpy_bytes(benchmark::State& state, std::size_t bytes) {
  set_up("565");
  for (auto _ : state) {
    std::memcpy(world.copy_dst.data(), world.copy_src.data(), bytes);
    benchmark::ClobberMemory();
  }
}
void BM_Tunnel640_memcpy565(benchmark::State& s) { memcpy_bytes(s, 640 * 480 * 2); }
void BM_Tunnel640_memcpy8888(benchmark::State& s) { memcpy_bytes(s, 640 * 480 * 4); }

// Row effects on the 256 x 256 keyed picture at (272, 172), beside one plain Blit of it.
constexpr int kRx = 272, kRy = 172;
// Taking the drawing call as a template parameter lets the compiler inline it, so the wrapper adds
// little to the time. `draw` receives the keyed 256 x 256 object, fetched after set_up so that the
// number is current.
template <class Draw>
void row_effect(benchmark::State& state, Draw draw) {
  set_up("565");
  const int o = world.rows.object;
  for (auto _ : state) {
    draw(o);
    benchmark::ClobberMemory();
  }
}
void BM_Rows_Blit(benchmark::State& s) {
  // The position centres the picture: (800 - 256) / 2 = 272 and (600 - 256) / 2 = 172. The row
  // effects below use the same place and source, which makes this their common divisor.
  row_effect(s, [](int o) { kuDraw::Blit(kRx, kRy, o, 0, 0, 256, 256); });
}
void BM_Rows_WaveBlit(benchmark::State& s) {
  row_effect(s, [](int o) { kuDraw::WaveBlit(kRx, kRy, 12, 2, 90.0f, o, 0, 0, 256, 256, 0); });
}
void BM_Rows_WaveScrollBlit(benchmark::State& s) {
  row_effect(s, [](int o) { kuDraw::WaveScrollBlit(kRx, kRy, 12, 2, 90.0f, 30.0f, o, 0, 0, 256, 256); });
}
void BM_Rows_MosaicBlit(benchmark::State& s) {
  row_effect(s, [](int o) { kuDraw::MosaicBlit(kRx, kRy, 4, o, 0, 0, 256, 256); });
}
void BM_Rows_ScanlineBlit(benchmark::State& s) {
  row_effect(s, [](int o) { kuDraw::ScanlineBlit(kRx, kRy, 2, o, 0, 0, 256, 256); });
}
void BM_Rows_JitterBlit(benchmark::State& s) {
  row_effect(s, [](int o) { kuDraw::JitterBlit(kRx, kRy, 3, o, 0, 0, 256, 256); });
}
void BM_Rows_RollBlit(benchmark::State& s) {
  row_effect(s, [](int o) { kuDraw::RollBlit(kRx, kRy, 1, 30.0f, o, 0, 0, 256, 256); });
}
// The screen-wide ones, beside a plain Blit of the whole screen from the 800 x 600 picture.
void BM_Screen_Blit(benchmark::State& s) {
  // Ignores the object passed in and reads world.frame inside the lambda, which runs after set_up.
  // Reading it before row_effect would give 0 or a number from an earlier display.
  row_effect(s, [](int) { kuDraw::Blit(0, 0, world.frame.object, 0, 0, 800, 600); });
}
void BM_Screen_WaveTile(benchmark::State& s) {
  row_effect(s, [](int) {
    kuDraw::WaveTile(0, 600, 12, 2, 90.0f, 30.0f, world.texture.object, 0, 0, 256, 256);
  });
}
void BM_Screen_TileScroll(benchmark::State& s) {
  row_effect(s, [](int) { kuDraw::TileScroll(40.0f, 25.0f, world.texture.object, 0, 0, 256, 256); });
}

// Benchmarks run in the order they are registered, so everything that asks for "565" is grouped
// first to avoid needless rebuilds.
BENCHMARK(BM_Rotate96_ku565);
BENCHMARK(BM_Rotate96_SDL_gfx);
BENCHMARK(BM_Rotate800_ku565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rotate800_SDL_gfx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RotateZoom96_ku565);
BENCHMARK(BM_RotateZoom96_SDL_gfx);
BENCHMARK(BM_RotateZoom800_ku565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RotateZoom800_SDL_gfx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RotateTile800_ku565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RotateFloor800_ku565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ripple256_ku565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tunnel640_ku565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tunnel640_ku565_scalar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tunnel640_memcpy565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rows_Blit);
BENCHMARK(BM_Rows_WaveBlit);
BENCHMARK(BM_Rows_WaveScrollBlit);
BENCHMARK(BM_Rows_MosaicBlit);
BENCHMARK(BM_Rows_ScanlineBlit);
BENCHMARK(BM_Rows_JitterBlit);
BENCHMARK(BM_Rows_RollBlit);
BENCHMARK(BM_Screen_Blit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Screen_WaveTile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Screen_TileScroll)->Unit(benchmark::kMicrosecond);
// 32-bit last: the display is set up again once for them.
BENCHMARK(BM_Rotate96_ku8888);
BENCHMARK(BM_Rotate800_ku8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RotateZoom96_ku8888);
BENCHMARK(BM_RotateZoom800_ku8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tunnel640_ku8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tunnel640_ku8888_scalar)->Unit(benchmark::kMicrosecond);
// memcpy_bytes asks for "565", so this one switches the display back. Being last, it costs one
// rebuild; between the 8888 benchmarks it would cost two.
BENCHMARK(BM_Tunnel640_memcpy8888)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // `a` is divided by `b`. Both must be spelled exactly like the registered functions, since
  // results are found by name.
  auto ratio = [&](const std::string& what, const std::string& a, const std::string& b) {
    reporter.print_ratio(what, a, b);
  };
  std::printf("\nRatios (time / time; below 1 is faster):\n");
  ratio("Rotate 96x96, ku 565 / SDL2_gfx", "BM_Rotate96_ku565", "BM_Rotate96_SDL_gfx");
  // The 32-bit rotation is held against the same SDL2_gfx time as the 5-6-5 one.
  ratio("Rotate 96x96, ku 8888 / SDL2_gfx", "BM_Rotate96_ku8888", "BM_Rotate96_SDL_gfx");
  ratio("Rotate 800x600, ku 565 / SDL2_gfx", "BM_Rotate800_ku565", "BM_Rotate800_SDL_gfx");
  ratio("Rotate 800x600, ku 8888 / SDL2_gfx", "BM_Rotate800_ku8888", "BM_Rotate800_SDL_gfx");
  ratio("RotateZoom 96x96 x1.5, ku 565 / SDL2_gfx", "BM_RotateZoom96_ku565", "BM_RotateZoom96_SDL_gfx");
  ratio("RotateZoom 96x96 x1.5, ku 8888 / SDL2_gfx", "BM_RotateZoom96_ku8888",
        "BM_RotateZoom96_SDL_gfx");
  ratio("RotateZoom 800x600 x1.5, ku 565 / SDL2_gfx", "BM_RotateZoom800_ku565",
        "BM_RotateZoom800_SDL_gfx");
  ratio("RotateZoom 800x600 x1.5, ku 8888 / SDL2_gfx", "BM_RotateZoom800_ku8888",
        "BM_RotateZoom800_SDL_gfx");
  // Each format is compared with a copy of its own size: 614,400 bytes for 5-6-5 and twice that
  // for 32-bit.
  ratio("Tunnel 640x480, ku 565 / memcpy", "BM_Tunnel640_ku565", "BM_Tunnel640_memcpy565");
  ratio("Tunnel 640x480, ku 8888 / memcpy", "BM_Tunnel640_ku8888", "BM_Tunnel640_memcpy8888");
  ratio("Tunnel 640x480 one at a time, ku 565 / memcpy", "BM_Tunnel640_ku565_scalar",
        "BM_Tunnel640_memcpy565");
  ratio("Tunnel 640x480 one at a time, ku 8888 / memcpy", "BM_Tunnel640_ku8888_scalar",
        "BM_Tunnel640_memcpy8888");
  for (const char* row : {"WaveBlit", "WaveScrollBlit", "MosaicBlit", "ScanlineBlit", "JitterBlit",
                          "RollBlit"}) {
    // Builds the registered name from the short one, so "WaveBlit" looks up "BM_Rows_WaveBlit". A
    // new row effect needs that prefix to be listed here.
    const std::string name = std::string("BM_Rows_") + row;
    ratio(std::string(row) + " 256x256 / one Blit", name, "BM_Rows_Blit");
  }
  ratio("WaveTile 800x600 / one Blit of the screen", "BM_Screen_WaveTile", "BM_Screen_Blit");
  ratio("TileScroll 800x600 / one Blit of the screen", "BM_Screen_TileScroll", "BM_Screen_Blit");
  release_world();
  benchmark::Shutdown();
  return 0;
}
