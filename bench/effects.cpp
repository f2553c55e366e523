// Cost per pixel of every colour effect on a 96 x 96 sprite and an 800 x 600 picture (5-6-5),
// beside our keyed kuDraw::Blit of the same rectangle, and beside SDL's blits where SDL has the
// same operation: alpha-modulated (AlphaBlend, HalfBlend), additive (AddBlend) and
// colour-modulated (Brightness) blits of the same surfaces, pixel value 0 transparent.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/sprites.h"
#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/system.h"
#include "platform/surface/surface.h"
#include "ratio_reporter.h"

namespace {

// One picture in both worlds: a kuDraw object and an SDL surface with the same pixels; 0 is the
// transparent value of the effects and SDL's colour key.
struct Picture {
  int object = 0;
  SDL_Surface* sdl = nullptr;
  int w = 0, h = 0;
};

// Built once by set_up and shared by every benchmark. Effects and SDL blits read sprite and
// picture and draw over the kuDraw back buffer or sdl_back, which are not refilled between
// benchmarks.
struct World {
  bool ready = false;
  SDL_Surface* sdl_back = nullptr;
  Picture sprite, picture;
} world;

// Fills the object and the SDL surface with the same pixels, and needs the display to be open. The
// border is transparent on all four sides: with 12 pixels on a 96 x 96 sprite, 72 x 72 = 5,184 of
// 9,216 pixels stay opaque.
Picture make_picture(int w, int h, int border, std::mt19937& rng) {
  Picture p;
  p.w = w;
  p.h = h;
  p.object = kuDraw::CreateObject(w, h, 1);
  kuDraw::SetObjectKey(p.object, 0);
  platform::Surface* s = kuDraw::ObjectSurface(p.object);
  p.sdl = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
  std::uint8_t* ours = s->data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A transparent border around opaque pixels of any colour but 0.
      const bool clear = x < border || y < border || x >= w - border || y >= h - border;
      // Setting the lowest bit keeps an opaque pixel from being 0, the transparent value; a draw
      // of 0x1234 becomes 0x1235. In 5-6-5 that bit is the lowest one of blue.
      std::uint16_t v = clear ? 0 : static_cast<std::uint16_t>(rng() | 1);
      std::memcpy(ours + y * s->pitch() + 2 * x, &v, 2);
      std::memcpy(static_cast<std::uint8_t*>(p.sdl->pixels) + y * p.sdl->pitch + 2 * x, &v, 2);
    }
  }
  SDL_SetColorKey(p.sdl, SDL_TRUE, 0);
  return p;
}

void set_up() {
  // Every run calls set_up, including the library's repeated calls to settle an iteration count,
  // and only the first may build the pictures.
  if (world.ready) return;
  world.ready = true;
  kuHeadless::reset_engine();
  kuSystem::shell.full_screen = 0;
  setenv("KU_PIXEL_FORMAT", "565", 1);
  if (kuDraw::Screen(800, 600, 1) != 1) std::fprintf(stderr, "display set-up failed\n");
  world.sdl_back = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
  // A fixed seed repeats the same pixels in every run of the program.
  std::mt19937 rng(7);
  // The sprite: 96 x 96 with a 12-pixel transparent border (44 % transparent); the picture:
  // 800 x 600, a 15-pixel border.
  world.sprite = make_picture(96, 96, 12, rng);
  // The border leaves 770 x 570 opaque pixels, so only about 8.6 % of this picture is transparent
  // against 44 % of the sprite; costs per pixel of the two sizes differ partly for that reason.
  world.picture = make_picture(800, 600, 15, rng);
  // Blending reads the destination as well as the source, so both back buffers start with the same
  // random pixels instead of one flat colour. The buffer is fetched after Screen has set up the
  // display.
  platform::Surface* back = kuDraw::BackBuffer();
  std::uint8_t* b = back->data();
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const std::uint16_t v = static_cast<std::uint16_t>(rng());
      std::memcpy(b + y * back->pitch() + 2 * x, &v, 2);
      std::memcpy(
          static_cast<std::uint8_t*>(world.sdl_back->pixels) + y * world.sdl_back->pitch + 2 * x,
          &v, 2);
    }
  }
}

// The size is the picture's width and picks one of two: 96 gives the sprite, any other value the
// 800 x 600 picture. Call set_up first, or the width and height are still 0.
const Picture& picture_of(int size) { return size == 96 ? world.sprite : world.picture; }

// One effect over the whole source rectangle of the picture, at (0, 0).
using Effect = std::function<void(const Picture&)>;

// Calls the effect through std::function once per iteration, a cost spread over at least 9,216
// pixels.
void run_ours(benchmark::State& state, const Effect& effect, int size) {
  set_up();
  const Picture& p = picture_of(size);
  for (auto _ : state) {
    effect(p);
    benchmark::ClobberMemory();
  }
  // Counts every pixel of the rectangle, transparent ones included, so the reported rate is pixels
  // per second: 9,216 per iteration for the sprite, 480,000 for the picture.
  state.SetItemsProcessed(state.iterations() * p.w * p.h);
}

// SDL's blit of the same surface with the given modulation set up.
void run_sdl(benchmark::State& state, int size, const std::function<void(SDL_Surface*)>& mode,
             bool keyed) {
  set_up();
  const Picture& p = picture_of(size);
  SDL_Surface* s = p.sdl;
  // The unkeyed runs switch the key off, so SDL processes the zero-valued border like any other
  // pixels.
  SDL_SetColorKey(s, keyed ? SDL_TRUE : SDL_FALSE, 0);
  // All SDL modes share this surface and its settings persist, so alpha, colour and blend mode go
  // back to neutral first. Otherwise the 102 of one benchmark would carry over into the next.
  SDL_SetSurfaceAlphaMod(s, 255);
  SDL_SetSurfaceColorMod(s, 255, 255, 255);
  // Alpha modulation works through the blend formula, so blending has to be on for the two alpha
  // modes.
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  // Comes after the resets because it overrides them; a mode sets only what differs from the
  // neutral state.
  mode(s);
  for (auto _ : state) {
    // SDL stores the clipped rectangle in r, so it is made anew for each blit.
    SDL_Rect r{0, 0, 0, 0};
    SDL_BlitSurface(s, nullptr, world.sdl_back, &r);
    benchmark::ClobberMemory();
  }
  // Puts back the key that make_picture set, so an unkeyed run leaves the shared surface as it
  // found it.
  SDL_SetColorKey(s, SDL_TRUE, 0);
  state.SetItemsProcessed(state.iterations() * p.w * p.h);
}

struct Named {
  // Forms the first part of the benchmark's name, and the report builds the same string to find
  // the time, so a change here must also reach the names spelled out in main.
  const char* name;
  Effect effect;
};

// Expands to five arguments, the object and the two corners of its full rectangle, which a
// function could not return into an argument list.
#define RECT(p) (p).object, 0, 0, (p).w, (p).h
// The entry named Blit is the yardstick for all the others in the report. The 0.4 of AlphaBlend
// and the 0.6 of Brightness are matched by the SDL modes 102 and 153, so they must change
// together.
const Named kEffects[] = {
    {"Blit", [](const Picture& p) { kuDraw::Blit(0, 0, RECT(p)); }},
    {"HalfBlend", [](const Picture& p) { kuDraw::HalfBlend(0, 0, RECT(p)); }},
    {"AlphaBlend", [](const Picture& p) { kuDraw::AlphaBlend(0, 0, 0.4f, RECT(p)); }},
    {"AlphaBlendRGB",
     [](const Picture& p) { kuDraw::AlphaBlendRGB(0, 0, 0.2f, 0.5f, 0.8f, RECT(p)); }},
    {"CrossFade", [](const Picture& p) { kuDraw::CrossFade(0, 0, 12, RECT(p)); }},
    {"CrossFadeRGB", [](const Picture& p) { kuDraw::CrossFadeRGB(0, 0, 5, 15, 25, RECT(p)); }},
    {"GradientBlend",
     [](const Picture& p) { kuDraw::GradientBlend(0, 0, 0.1f, 0.2f, 0.3f, 0, 0, 2, RECT(p)); }},
    {"GradientFade",
     [](const Picture& p) { kuDraw::GradientFade(0, 0, 3, 4, 5, 1, 0, 2, RECT(p)); }},
    {"AddBlend", [](const Picture& p) { kuDraw::AddBlend(0, 0, RECT(p)); }},
    {"AddBlendLevel", [](const Picture& p) { kuDraw::AddBlendLevel(0, 0, 0.6f, RECT(p)); }},
    {"Shadow", [](const Picture& p) { kuDraw::Shadow(0, 0, RECT(p)); }},
    {"SmoothEdge", [](const Picture& p) { kuDraw::SmoothEdge(0, 0, RECT(p)); }},
    {"MaskChannels", [](const Picture& p) { kuDraw::MaskChannels(0, 0, 1, 0, 1, RECT(p)); }},
    {"Brightness", [](const Picture& p) { kuDraw::Brightness(0, 0, 0.6f, RECT(p)); }},
    {"BrightnessRGB",
     [](const Picture& p) { kuDraw::BrightnessRGB(0, 0, 0.6f, 0.3f, 0.9f, RECT(p)); }},
    {"Darken", [](const Picture& p) { kuDraw::Darken(0, 0, 20, RECT(p)); }},
    {"DarkenRGB", [](const Picture& p) { kuDraw::DarkenRGB(0, 0, 20, 10, 5, RECT(p)); }},
    {"Blur2", [](const Picture& p) { kuDraw::Blur(0, 0, 2, RECT(p)); }},
    {"Blur4", [](const Picture& p) { kuDraw::Blur(0, 0, 4, RECT(p)); }},
    {"Grey", [](const Picture& p) { kuDraw::Grey(0, 0, RECT(p)); }},
    {"Displace", [](const Picture& p) { kuDraw::Displace(0, 0, 0.8f, RECT(p)); }},
    {"Glow",
     [](const Picture& p) {
       // Written out instead of using RECT because width and height are cast to 16 bits here; 800
       // and 600 fit.
       kuDraw::Glow(0, 0, 1, 1, 1, 0xFF, 1, p.object, 0, 0, static_cast<std::uint16_t>(p.w),
                    static_cast<std::uint16_t>(p.h));
     }},
    // Region effects over the same rectangle of the back buffer.
    {"Smoke", [](const Picture& p) { kuDraw::Smoke(0, 0, p.w, p.h); }},
    {"SmokeFade", [](const Picture& p) { kuDraw::SmokeFade(1, 0, 1, 0, 0, p.w, p.h); }},
    {"BlurArea", [](const Picture& p) { kuDraw::BlurArea(0, 0, p.w, p.h); }},
    {"BlurAreaFade", [](const Picture& p) { kuDraw::BlurAreaFade(1, 1, 0, 0, 0, p.w, p.h); }},
    {"Zoom2", [](const Picture& p) { kuDraw::Zoom2(0, 0, p.w / 2, p.h / 2, 0); }},
    {"Zoom4", [](const Picture& p) { kuDraw::Zoom4(0, 0, p.w / 4, p.h / 4, 1); }},
    {"CircleMosaic", [](const Picture& p) { kuDraw::CircleMosaic(p.w / 2, p.h / 2, p.h / 2, 6); }},
    {"Noise", [](const Picture& p) { kuDraw::Noise(2, 0, 0, p.w, p.h); }},
    {"NoiseRGB", [](const Picture& p) { kuDraw::NoiseRGB(1, 0, 1, 2, 0, 0, p.w, p.h); }},
};
#undef RECT

// SDL's blits of the same operation.
struct SdlNamed {
  const char* name;
  // Runs once per benchmark call, before timing starts and after run_sdl has reset the surface.
  std::function<void(SDL_Surface*)> mode;
};
// SDL's modulation runs from 0 to 255: 102 / 255 is 0.4, and 128 / 255 is about 0.502, the nearest
// step above one half.
const SdlNamed kSdl[] = {
    {"SDL_AlphaMod102", [](SDL_Surface* s) { SDL_SetSurfaceAlphaMod(s, 102); }},
    {"SDL_AlphaMod128", [](SDL_Surface* s) { SDL_SetSurfaceAlphaMod(s, 128); }},
    {"SDL_BlendAdd", [](SDL_Surface* s) { SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_ADD); }},
    {"SDL_ColorMod",
     [](SDL_Surface* s) {
       // Without blending, only the colour multiplication is left to do; the colour key still
       // applies when it is set.
       SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
       // 153 / 255 = 0.6, the factor the Brightness entry uses.
       SDL_SetSurfaceColorMod(s, 153, 153, 153);
     }},
};

// Registers each effect once per size and each SDL mode twice per size, with and without the key.
// Names come out as AlphaBlend/96 or SDL_BlendAdd_keyed/800, and main composes the same strings to
// read the results.
void register_all() {
  for (int size : {96, 800}) {
    for (const Named& e : kEffects) {
      const std::string name = std::string(e.name) + "/" + std::to_string(size);
      // The lambda keeps a reference to the table entry and runs long after this loop; that works
      // because kEffects lives as long as the program. The size is captured by value since the
      // loop variable does not.
      benchmark::RegisterBenchmark(
          name.c_str(), [&e, size](benchmark::State& s) { run_ours(s, e.effect, size); });
    }
    for (const SdlNamed& e : kSdl) {
      for (bool keyed : {true, false}) {
        const std::string name =
            std::string(e.name) + (keyed ? "_keyed/" : "_unkeyed/") + std::to_string(size);
        benchmark::RegisterBenchmark(name.c_str(), [&e, size, keyed](benchmark::State& s) {
          run_sdl(s, size, e.mode, keyed);
        });
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Has to come before the run, because these benchmarks are not registered by static macros.
  register_all();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.ns;
  auto ratio = [&](const std::string& what, const std::string& a, const std::string& b) {
    // Skips the line when a command-line filter left out either benchmark, and avoids dividing by
    // a zero time.
    if (t.count(a) && t.count(b) && t[b] > 0) {
      std::printf("%-44s %7.3f  (%s / %s)\n", what.c_str(), t[a] / t[b], a.c_str(), b.c_str());
    }
  };
  for (int size : {96, 800}) {
    const std::string s = "/" + std::to_string(size);
    // Must agree with the rectangle picture_of selects: a sprite time of 18,432 ns over 9,216
    // pixels is 2 ns per pixel.
    const double pixels = size == 96 ? 96.0 * 96.0 : 800.0 * 600.0;
    std::printf("\n%s: ns per pixel, and time against our keyed Blit of the same rectangle\n",
                size == 96 ? "96 x 96 sprite" : "800 x 600 picture");
    for (const Named& e : kEffects) {
      const std::string n = e.name + s;
      // The line needs the plain Blit of the same size too, so a filter that omits Blit hides the
      // whole table for that size.
      if (t.count(n) && t.count("Blit" + s)) {
        std::printf("  %-16s %8.3f ns/px  %8.2f x Blit\n", e.name, t[n] / pixels,
                    t[n] / t["Blit" + s]);
      }
    }
    std::printf("Against SDL (time / time; at most 1.0 is the goal):\n");
    // Each comparison is made twice, since the kuDraw effects skip pixels of value 0 and SDL does
    // so only in the keyed runs. The suffix goes before the size, as in SDL_AlphaMod102_keyed/96.
    for (const char* k : {"_keyed", "_unkeyed"}) {
      ratio(std::string("  AlphaBlend 0.4 / SDL alpha mod 102") + k, "AlphaBlend" + s,
            std::string("SDL_AlphaMod102") + k + s);
      ratio(std::string("  HalfBlend / SDL alpha mod 128") + k, "HalfBlend" + s,
            std::string("SDL_AlphaMod128") + k + s);
      ratio(std::string("  AddBlend / SDL additive") + k, "AddBlend" + s,
            std::string("SDL_BlendAdd") + k + s);
      ratio(std::string("  Brightness 0.6 / SDL colour mod 153") + k, "Brightness" + s,
            std::string("SDL_ColorMod") + k + s);
    }
  }
  benchmark::Shutdown();
  return 0;
}
