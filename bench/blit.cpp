// Speed of the keyed and opaque blits and the clear, side by side with SDL's own blitter and
// fill on the same RGB565 pixels, and with memcpy / memset of the same bytes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/sprites.h"
#include "ku/draw/core.h"
#include "ku/headless.h"
#include "ku/system.h"

#include "ratio_reporter.h"

namespace {

// Draws five generated pictures with kuDraw and with SDL, times both, and prints how the times
// compare. Each benchmark function calls set_up, whose first run opens the 800 x 600 display and
// fills the global world; the timed loops then read those pictures and write to a back buffer or
// to the copy buffer. make_picture stores identical pixels in the kuDraw object and in both SDL
// surfaces, so the two sides of a ratio do the same work. main collects the times by benchmark
// name and divides them in pairs.
constexpr std::uint16_t kKey = 0xF81F;  // magenta in 5-6-5

// One picture in both worlds: a kuDraw object and an SDL surface with the same pixels and key.
struct Picture {
  int object = 0;
  SDL_Surface* sdl = nullptr;
  // Kept apart from sdl because the RLE flag belongs to the surface, and one surface could not
  // serve both the plain keyed and the RLE timing.
  SDL_Surface* sdl_rle = nullptr;
  int w = 0, h = 0;
};

struct World {
  bool ready = false;
  SDL_Surface* sdl_back = nullptr;
  Picture frame, bordered, scattered, ring, chips;
  std::vector<SDL_Surface*> chip_rle;  // one RLE surface per 8 x 8 chip of the sheet
  std::vector<std::uint8_t> copy_src, copy_dst;
} world;

// A draw equal to the key becomes 0x1234, so a pixel meant to be opaque cannot turn transparent
// and split a span.
std::uint16_t opaque_pixel(std::mt19937& rng) {
  std::uint16_t v = static_cast<std::uint16_t>(rng());
  return v == kKey ? 0x1234 : v;
}

// Needs the open display and world.sdl_back. The mask and the colours take their draws from one
// generator, so changing a mask or the order of the pictures changes the random pixels that
// follow.
template <class IsKey>
Picture make_picture(int w, int h, IsKey is_key, std::mt19937& rng) {
  Picture p;
  p.w = w;
  p.h = h;
  p.object = kuDraw::CreateObject(w, h, 2);
  platform::Surface* s = kuDraw::ObjectSurface(p.object);
  p.sdl = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
  p.sdl_rle = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
  std::uint8_t* ours = s->data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint16_t v = is_key(x, y, rng) ? kKey : opaque_pixel(rng);
      // Pitches count bytes and may be larger than 2 * w, so each of the three copies is addressed
      // by its own pitch.
      std::memcpy(ours + y * s->pitch() + 2 * x, &v, 2);
      std::memcpy(static_cast<std::uint8_t*>(p.sdl->pixels) + y * p.sdl->pitch + 2 * x, &v, 2);
      std::memcpy(static_cast<std::uint8_t*>(p.sdl_rle->pixels) + y * p.sdl_rle->pitch + 2 * x,
                  &v, 2);
    }
  }
  // The same magenta in two notations: 24-bit RGB here, the packed pixel for SDL. 0xF81F holds red
  // 31, green 0, blue 31, which are the full and empty values of FF, 00, FF.
  kuDraw::SetObjectKey(p.object, 0xFF00FF);
  SDL_SetColorKey(p.sdl, SDL_TRUE, kKey);
  SDL_SetColorKey(p.sdl_rle, SDL_TRUE, kKey);
  // Switched on only after the pixels are written, because an RLE surface has to be locked before
  // its pixels are accessed directly.
  SDL_SetSurfaceRLE(p.sdl_rle, 1);
  // First blits build SDL's RLE encoding and our span lists outside the timing.
  SDL_Rect r{0, 0, 0, 0};
  SDL_BlitSurface(p.sdl_rle, nullptr, world.sdl_back, &r);
  kuDraw::Blit(0, 0, p.object, 0, 0, w, h);
  return p;
}

void set_up() {
  // The library may call a benchmark function several times while it settles the iteration count,
  // and every benchmark here calls set_up, so only the first call may build the world.
  if (world.ready) return;
  world.ready = true;
  kuHeadless::reset_engine();
  kuSystem::shell.full_screen = 0;
  setenv("KU_PIXEL_FORMAT", "565", 1);
  if (kuDraw::Screen(800, 600, 1) != 1) std::fprintf(stderr, "display set-up failed\n");
  // Must exist before the first make_picture, whose warm-up blit draws into it.
  world.sdl_back = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
  // The fixed seed gives the same pictures on every run, so times from different runs stay
  // comparable.
  std::mt19937 rng(42);
  // The frame picture: an ornate border around a see-through middle, 91 % key colour.
  world.frame = make_picture(800, 600, [](int x, int y, std::mt19937&) {
    // The 15-pixel edge leaves 770 x 570 inside, so it covers 41,100 of 480,000 pixels, about 8.6
    // %.
    const bool ring = x < 15 || y < 15 || x >= 785 || y >= 585;
    // Cell sums run from 0 to 68, so only 0 and 37 match: cell (0, 0), hidden under the edge, and
    // a diagonal from cell (37, 0) to (8, 29), each with a strip 6 pixels wide.
    const bool ornament = (x / 20 + y / 20) % 37 == 0 && (x % 20) < 6;
    return !(ring || ornament);
  }, rng);
  // A sprite with a 40 % transparent border.
  world.bordered = make_picture(96, 96, [](int x, int y, std::mt19937&) {
    // Columns and rows 11 to 84 stay opaque: 74 x 74 = 5,476 of 9,216 pixels, about 59 %.
    return x < 11 || y < 11 || x >= 85 || y >= 85;
  }, rng);
  // A sprite with transparent pixels scattered at random (40 %).
  world.scattered = make_picture(96, 96, [](int, int, std::mt19937& r) { return r() % 100 < 40; },
                                 rng);
  // A range ring: a thin circle in a 300 x 300 square, under 1 % opaque in spans of 1-2 pixels.
  world.ring = make_picture(300, 300, [](int x, int y, std::mt19937&) {
    // Doubled coordinates put the centre between pixels 149 and 150 without fractions; the radii
    // are doubled too, hence the factor 4 below. On row 149, dy is -1 and only dx = -293 and 293
    // fit, so just x = 3 and x = 296 are opaque.
    const int dx = 2 * x - 299, dy = 2 * y - 299;
    const int r2 = dx * dx + dy * dy;
    return !(r2 >= 4 * 146 * 146 && r2 < 4 * 147 * 147);
  }, rng);
  // A sheet of 16 x 16 map chips of 8 x 8: most opaque, some with see-through corners.
  world.chips = make_picture(128, 128, [](int x, int y, std::mt19937&) {
    const int chip = (y / 8) * 16 + x / 8;
    const int cx = x % 8, cy = y % 8;
    // Every third chip loses six pixels at its top left and three at its top right, 9 of 64; the
    // other chips are fully opaque.
    return chip % 3 == 0 && (cx + cy < 3 || cx - cy > 5);
  }, rng);
  // SDL's best set-up for tiles: every chip a surface of its own, RLE-encoded.
  for (int chip = 0; chip < 256; ++chip) {
    SDL_Surface* c = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
    // Read from the plain surface, whose pixels stay directly readable, and not from the RLE one.
    const std::uint8_t* sheet = static_cast<const std::uint8_t*>(world.chips.sdl->pixels);
    for (int y = 0; y < 8; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(c->pixels) + y * c->pitch,
                  sheet + ((chip >> 4) * 8 + y) * world.chips.sdl->pitch + (chip & 15) * 16, 16);
    }
    SDL_SetColorKey(c, SDL_TRUE, kKey);
    SDL_SetSurfaceRLE(c, 1);
    SDL_Rect r{0, 0, 0, 0};
    SDL_BlitSurface(c, nullptr, world.sdl_back, &r);
    world.chip_rle.push_back(c);
  }
  const std::size_t bytes = 800 * 600 * 2;
  // Writing both buffers here also touches their memory pages, so the first timed memcpy does not
  // pay for mapping them.
  world.copy_src.assign(bytes, 1);
  world.copy_dst.assign(bytes, 0);
}

void keyed_ours(benchmark::State& state, const Picture& p) {
  for (auto _ : state) {
    // The last four arguments are the corners of the source rectangle, not a position and a size;
    // the tile loop passes sx + 8 and sy + 8 in the same places.
    kuDraw::Blit(0, 0, p.object, 0, 0, p.w, p.h);
    // Makes the compiler treat the written memory as observed, so it cannot drop the work as
    // unused.
    benchmark::ClobberMemory();
  }
}

void keyed_sdl(benchmark::State& state, const Picture& p, bool rle) {
  for (auto _ : state) {
    // SDL writes the clipped rectangle back into r, so each iteration starts from a new one.
    SDL_Rect r{0, 0, 0, 0};
    SDL_BlitSurface(rle ? p.sdl_rle : p.sdl, nullptr, world.sdl_back, &r);
    benchmark::ClobberMemory();
  }
}

// Both buffers hold 960,000 bytes, which is the upper limit for bytes.
void memcpy_bytes(benchmark::State& state, std::size_t bytes) {
  for (auto _ : state) {
    std::memcpy(world.copy_dst.data(), world.copy_src.data(), bytes);
    benchmark::ClobberMemory();
  }
}

void BM_FrameKeyed_ku(benchmark::State& s) { set_up(); keyed_ours(s, world.frame); }
void BM_FrameKeyed_SDL_RLE(benchmark::State& s) { set_up(); keyed_sdl(s, world.frame, true); }
void BM_FrameKeyed_SDL(benchmark::State& s) { set_up(); keyed_sdl(s, world.frame, false); }
void BM_Frame_memcpy(benchmark::State& s) { set_up(); memcpy_bytes(s, 800 * 600 * 2); }
void BM_BorderedKeyed_ku(benchmark::State& s) { set_up(); keyed_ours(s, world.bordered); }
void BM_BorderedKeyed_SDL_RLE(benchmark::State& s) { set_up(); keyed_sdl(s, world.bordered, true); }
void BM_ScatteredKeyed_ku(benchmark::State& s) { set_up(); keyed_ours(s, world.scattered); }
void BM_ScatteredKeyed_SDL(benchmark::State& s) { set_up(); keyed_sdl(s, world.scattered, false); }
void BM_RingKeyed_ku(benchmark::State& s) { set_up(); keyed_ours(s, world.ring); }
void BM_RingKeyed_SDL_RLE(benchmark::State& s) { set_up(); keyed_sdl(s, world.ring, true); }
void BM_ScatteredKeyed_SDL_RLE(benchmark::State& s) {
  set_up();
  keyed_sdl(s, world.scattered, true);
}

// All map chips of 36 rooms of 96 x 72 chips: 248,832 keyed 8 x 8 blits.
constexpr int kRoomChips = 96 * 72;
void BM_Tiles_ku(benchmark::State& state) {
  set_up();
  // Read after set_up, since the handle is 0 until the sheet has been made.
  const int sheet = world.chips.object;
  for (auto _ : state) {
    for (int room = 0; room < 36; ++room) {
      for (int i = 0; i < kRoomChips; ++i) {
        // 7 and 256 share no factor, so any 256 consecutive values of i visit each chip once, and
        // room shifts the start. Room 1, i = 100 gives 701 & 255 = 189, which lies at sx = 104, sy
        // = 88.
        const int chip = (i * 7 + room) & 255;
        const int sx = (chip & 15) * 8, sy = (chip >> 4) * 8;
        // The last chip lands at (760, 568), so a room covers 768 x 576 and nothing is clipped by
        // the 800 x 600 screen.
        kuDraw::Blit((i % 96) * 8, (i / 96) * 8, sheet, sx, sy, sx + 8, sy + 8);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 36 * kRoomChips);
}
void tiles_sdl(benchmark::State& state, bool rle) {
  set_up();
  SDL_Surface* sheet = rle ? world.chips.sdl_rle : world.chips.sdl;
  for (auto _ : state) {
    for (int room = 0; room < 36; ++room) {
      for (int i = 0; i < kRoomChips; ++i) {
        const int chip = (i * 7 + room) & 255;
        // SDL takes position and size here, where kuDraw::Blit takes two corners; both select the
        // same 8 x 8 pixels.
        SDL_Rect src{(chip & 15) * 8, (chip >> 4) * 8, 8, 8};
        SDL_Rect dst{(i % 96) * 8, (i / 96) * 8, 0, 0};
        SDL_BlitSurface(sheet, &src, world.sdl_back, &dst);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 36 * kRoomChips);
}
void BM_Tiles_SDL_RLE_PerChip(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    for (int room = 0; room < 36; ++room) {
      for (int i = 0; i < kRoomChips; ++i) {
        const int chip = (i * 7 + room) & 255;
        SDL_Rect dst{(i % 96) * 8, (i / 96) * 8, 0, 0};
        // chip_rle is indexed by chip number, and the null source draws the whole surface, so no
        // larger sheet has to be searched for the chip's runs.
        SDL_BlitSurface(world.chip_rle[chip], nullptr, world.sdl_back, &dst);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 36 * kRoomChips);
}
void BM_Tiles_SDL(benchmark::State& s) { tiles_sdl(s, false); }
void BM_Tiles_SDL_RLE(benchmark::State& s) { tiles_sdl(s, true); }

void BM_Clear_ku(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    kuDraw::Clear();
    benchmark::ClobberMemory();
  }
}
void BM_Clear_SDL_FillRect(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    // A null rectangle fills the whole surface: 960,000 bytes of pixels, as many as the memset
    // benchmark clears.
    SDL_FillRect(world.sdl_back, nullptr, 0);
    benchmark::ClobberMemory();
  }
}
void BM_Clear_memset(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    std::memset(world.copy_dst.data(), 0, 800 * 600 * 2);
    benchmark::ClobberMemory();
  }
}

// main looks results up by these function names as strings, so a renamed benchmark silently loses
// its ratio lines until the strings there follow.
BENCHMARK(BM_FrameKeyed_ku);
BENCHMARK(BM_FrameKeyed_SDL_RLE);
BENCHMARK(BM_FrameKeyed_SDL);
BENCHMARK(BM_Frame_memcpy);
BENCHMARK(BM_BorderedKeyed_ku);
BENCHMARK(BM_BorderedKeyed_SDL_RLE);
BENCHMARK(BM_ScatteredKeyed_ku);
BENCHMARK(BM_ScatteredKeyed_SDL);
BENCHMARK(BM_ScatteredKeyed_SDL_RLE);
BENCHMARK(BM_Tiles_ku)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tiles_SDL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tiles_SDL_RLE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tiles_SDL_RLE_PerChip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingKeyed_ku);
BENCHMARK(BM_RingKeyed_SDL_RLE);
BENCHMARK(BM_Clear_ku);
BENCHMARK(BM_Clear_SDL_FillRect);
BENCHMARK(BM_Clear_memset);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.ns;
  auto ratio = [&](const char* what, const char* a, const char* b) {
    // A benchmark left out by a command-line filter has no entry, and its ratio is skipped; the
    // last test prevents a division by zero.
    if (t.count(a) && t.count(b) && t[b] > 0) {
      std::printf("%-58s %7.3f  (%s / %s)\n", what, t[a] / t[b], a, b);
    }
  };
  std::printf("\nRatios (time / time; below 1 is faster):\n");
  ratio("frame 800x600 91% key, ku / SDL RLE", "BM_FrameKeyed_ku", "BM_FrameKeyed_SDL_RLE");
  ratio("frame 800x600 91% key, SDL RLE / memcpy", "BM_FrameKeyed_SDL_RLE", "BM_Frame_memcpy");
  ratio("frame 800x600 91% key, ku / memcpy", "BM_FrameKeyed_ku", "BM_Frame_memcpy");
  ratio("96x96 40% border, ku / SDL RLE", "BM_BorderedKeyed_ku", "BM_BorderedKeyed_SDL_RLE");
  ratio("96x96 40% scattered, ku / SDL keyed", "BM_ScatteredKeyed_ku", "BM_ScatteredKeyed_SDL");
  ratio("96x96 40% scattered, ku / SDL RLE", "BM_ScatteredKeyed_ku", "BM_ScatteredKeyed_SDL_RLE");
  ratio("248,832 keyed 8x8 tiles, ku / SDL keyed", "BM_Tiles_ku", "BM_Tiles_SDL");
  ratio("248,832 keyed 8x8 tiles, ku / SDL RLE", "BM_Tiles_ku", "BM_Tiles_SDL_RLE");
  ratio("248,832 keyed 8x8 tiles, ku / SDL RLE per chip (goal 0.5)", "BM_Tiles_ku",
        "BM_Tiles_SDL_RLE_PerChip");
  ratio("300x300 ring <1% opaque, ku / SDL RLE", "BM_RingKeyed_ku", "BM_RingKeyed_SDL_RLE");
  ratio("Clear 800x600, ku / memset", "BM_Clear_ku", "BM_Clear_memset");
  ratio("Clear 800x600, ku / SDL_FillRect", "BM_Clear_ku", "BM_Clear_SDL_FillRect");
  if (t.count("BM_Tiles_SDL_RLE")) {
    // One iteration draws 248,832 tiles, so 2,488,320 ns per iteration prints as 10.0 ns per tile.
    // This relies on t holding nanoseconds, whatever unit the benchmark displays.
    std::printf("SDL per 8x8 tile (RLE): %.1f ns; ku: %.1f ns\n", t["BM_Tiles_SDL_RLE"] / 248832,
                t["BM_Tiles_ku"] / 248832);
  }
  benchmark::Shutdown();
  return 0;
}
