// Speed of the debug text and a frame of debug prints, side by side with SDL_ttf rendering the
// same strings with the same face (TTF_RenderUTF8_Solid, then SDL_BlitSurface onto RGB565).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/text/text_state.h"
#include "ku/draw/core.h"
#include "ku/draw/text.h"
#include "ku/headless.h"
#include "ku/system.h"

#include "ratio_reporter.h"

namespace {

// Times the same strings through two text paths and prints how the times compare. Each benchmark
// first calls set_up, which fills the shared `world` on the first call and returns at once
// afterwards. The ku benchmarks then draw through kuDraw, while the SDL_ttf ones go through
// ttf_text and skip themselves when the font did not open. main runs them with a RatioReporter and
// looks up its `ns` map by benchmark name, so the names quoted in main must match the registered
// functions.
const char* const kAscii = "act=2";
const char* const kJapanese = "ピコポコダッシュ！姫と仲間の冒険が始まる";
// SDL_ttf needs UTF-8, and the u8 prefix guarantees it whatever the execution character set, on
// which the plain literal depends. The cast is needed where u8 literals are made of char8_t, as in
// C++20.
const char* const kJapaneseUtf8 = reinterpret_cast<const char*>(u8"ピコポコダッシュ！姫と仲間の冒険が始まる");

// A full line of 120 characters, and 44 distinct Japanese characters (no glyph twice in a line).
const char* const kLong =
    "obj0 act=2 x=120.5 y=300.25 t=1234 state=chasing slot=3 frame=7 dir=4 hp=10 room=(2,3) "
    "scroll=768.0 speed=1.5 wait=12345";
const char* const kDistinct = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ姫冒険仲間始";
const char* const kDistinctUtf8 = reinterpret_cast<const char*>(
    u8"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ姫冒険仲間始");

// State that outlives a single benchmark run. A null `ttf` means that the font could not be opened
// or that set_up has not run.
struct World {
  bool ready = false;
  SDL_Surface* sdl_back = nullptr;
  TTF_Font* ttf = nullptr;
  std::string face_path;
  int ttf_size = 0;
} world;

// The library may call a benchmark function several times while it looks for an iteration count,
// so the set-up is guarded to happen once. `ready` is set first, so a font that fails to open is
// not tried again.
void set_up() {
  if (world.ready) return;
  world.ready = true;
  kuHeadless::reset_engine();
  kuSystem::shell.full_screen = 0;
  kuDraw::Screen(800, 600, 1);
  // The face file and size the debug look uses, for SDL_ttf to open the same.
  kuDraw::TextBegin(kuDraw::kFaceGothic, 12, 0, 0, 0, 0);
  // The path and the measurement below are taken between TextBegin and TextEnd, while the debug
  // look is selected.
  world.face_path = kuDraw::text.font->face_path();
  // A full-width kana normally fills the em square, so its width gives the pixel size: if it
  // measures 12, SDL_ttf opens the face at 12.
  int em = kuDraw::text.dc->text_extent("あ").width;
  kuDraw::TextEnd();
  world.ttf_size = em;
  TTF_Init();
  world.ttf = TTF_OpenFont(world.face_path.c_str(), world.ttf_size);
  world.sdl_back = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
}

// Renders a new surface on every call and frees it again, so rasterising, allocation and blit all
// count in the measured time. A failed render draws nothing.
void ttf_text(int x, int y, const char* utf8) {
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderUTF8_Solid(world.ttf, utf8, white);
  if (!s) return;
  // SDL_BlitSurface ignores the width and height of the target rectangle and copies the whole
  // source, clipped to the back surface.
  SDL_Rect dst{x, y, 0, 0};
  SDL_BlitSurface(s, nullptr, world.sdl_back, &dst);
  SDL_FreeSurface(s);
}

void BM_DebugTextAscii_ku(benchmark::State& state) {
  set_up();
  for (auto _ : state) kuDraw::DebugText(10, 10, kAscii);
}
BENCHMARK(BM_DebugTextAscii_ku);

void BM_DebugTextAscii_SDL_ttf(benchmark::State& state) {
  set_up();
  if (!world.ttf) return state.SkipWithError("no SDL_ttf font");
  for (auto _ : state) ttf_text(10, 10, kAscii);
}
BENCHMARK(BM_DebugTextAscii_SDL_ttf);

void BM_DebugTextJapanese_ku(benchmark::State& state) {
  set_up();
  for (auto _ : state) kuDraw::DebugText(10, 30, kJapanese);
}
BENCHMARK(BM_DebugTextJapanese_ku);

void BM_DebugTextJapanese_SDL_ttf(benchmark::State& state) {
  set_up();
  if (!world.ttf) return state.SkipWithError("no SDL_ttf font");
  for (auto _ : state) ttf_text(10, 30, kJapaneseUtf8);
}
BENCHMARK(BM_DebugTextJapanese_SDL_ttf);

void BM_DebugText120_ku(benchmark::State& state) {
  set_up();
  // The line is plain ASCII, so both sides can share it without a separate u8 copy.
  for (auto _ : state) kuDraw::DebugText(0, 50, kLong);
}
BENCHMARK(BM_DebugText120_ku);

void BM_DebugText120_SDL_ttf(benchmark::State& state) {
  set_up();
  if (!world.ttf) return state.SkipWithError("no SDL_ttf font");
  for (auto _ : state) ttf_text(0, 50, kLong);
}
BENCHMARK(BM_DebugText120_SDL_ttf);

void BM_DebugTextDistinctJapanese_ku(benchmark::State& state) {
  set_up();
  for (auto _ : state) kuDraw::DebugText(0, 70, kDistinct);
}
BENCHMARK(BM_DebugTextDistinctJapanese_ku);

void BM_DebugTextDistinctJapanese_SDL_ttf(benchmark::State& state) {
  set_up();
  if (!world.ttf) return state.SkipWithError("no SDL_ttf font");
  for (auto _ : state) ttf_text(0, 70, kDistinctUtf8);
}
BENCHMARK(BM_DebugTextDistinctJapanese_SDL_ttf);

// A frame of the game's overlays: ten formatted lines of state names and counters.
void BM_PrintFrame_ku(benchmark::State& state) {
  set_up();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < 10; ++i)
      kuDraw::Print(8, 60 + 14 * i, "obj%d act=%d x=%.1f y=%.1f t=%d", i, frame % 4, 120.5f + i, 300.25f - i, frame);
  }
}
BENCHMARK(BM_PrintFrame_ku);

void BM_PrintFrame_SDL_ttf(benchmark::State& state) {
  set_up();
  if (!world.ttf) return state.SkipWithError("no SDL_ttf font");
  int frame = 0;
  char line[260];
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < 10; ++i) {
      // Formatting stays inside the timed loop because Print also receives a format and its
      // arguments, so both sides pay for it.
      std::snprintf(line, sizeof(line), "obj%d act=%d x=%.1f y=%.1f t=%d", i, frame % 4, 120.5f + i, 300.25f - i,
                    frame);
      ttf_text(8, 60 + 14 * i, line);
    }
  }
}
BENCHMARK(BM_PrintFrame_SDL_ttf);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.ns;
  // If a filter leaves no benchmark to run, set_up never runs either, and this shows an empty path
  // and 0 px.
  std::printf("\nSDL_ttf: %s at %d px\n", world.face_path.c_str(), world.ttf_size);
  std::printf("Speed-up (SDL_ttf time / ku time; above 1 is faster):\n");
  // Divides their time by ours: 1000 ns against 250 ns prints 4.00 x. The count checks come first,
  // so a benchmark left out of the run gives no line and the later lookups cannot add an empty
  // entry.
  auto ratio = [&](const char* what, const char* ours, const char* theirs) {
    if (t.count(ours) && t.count(theirs) && t[ours] > 0)
      std::printf("  %-34s %6.2f x  (%.0f ns vs %.0f ns)\n", what, t[theirs] / t[ours], t[ours], t[theirs]);
  };
  ratio("DebugText \"act=2\"", "BM_DebugTextAscii_ku", "BM_DebugTextAscii_SDL_ttf");
  ratio("DebugText 20 Japanese characters", "BM_DebugTextJapanese_ku", "BM_DebugTextJapanese_SDL_ttf");
  ratio("DebugText 120 characters", "BM_DebugText120_ku", "BM_DebugText120_SDL_ttf");
  ratio("DebugText 44 distinct Japanese", "BM_DebugTextDistinctJapanese_ku",
        "BM_DebugTextDistinctJapanese_SDL_ttf");
  ratio("frame of ten Print calls", "BM_PrintFrame_ku", "BM_PrintFrame_SDL_ttf");
  benchmark::Shutdown();
  // Fonts must be closed before TTF_Quit shuts the library down.
  if (world.ttf) TTF_CloseFont(world.ttf);
  TTF_Quit();
  return 0;
}
