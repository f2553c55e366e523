// Speed of loading a picture from a pack against loading the same picture from its BMP file, and
// of building the pack from the game's pictures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/system.h"

namespace {

constexpr const char* kPack = "bench_packs.pak";

// The game's pictures (built beside the benchmarks) in a pack beside them, on a 5-6-5 display.
bool ready() {
  static bool done = [] {
    kuHeadless::reset_engine();
    kuHeadless::set_program_directory(std::string(KU_BINARY_DIR) + "/");
    kuSystem::shell.full_screen = 0;
    if (kuDraw::Screen(800, 600, 1) != 1) return false;
    if (kuDraw::Convert(kPack, "BMP", 1) != 1) return false;
    kuDraw::SetPackFile(kPack);
    return true;
  }();
  return done;
}

void load(benchmark::State& state, int (*loader)(const char*), const char* name) {
  if (!ready()) {
    state.SkipWithError("display or pack set-up failed");
    return;
  }
  for (auto _ : state) {
    const int n = loader(name);
    if (n == 0) {
      state.SkipWithError("load failed");
      return;
    }
    kuDraw::ReleaseObject(n);
  }
}

int from_bmp(const char* name) { return kuDraw::LoadObject(name, 1); }
int from_pack(const char* name) { return kuDraw::LoadPack(name, 1); }

// princess.bmp, 864 x 768: the 19th of 20 entries, so the pack walk skips 18 entries first.
void BM_PrincessFromBmp(benchmark::State& s) { load(s, from_bmp, "BMP\\princess.bmp"); }
void BM_PrincessFromPack(benchmark::State& s) { load(s, from_pack, "princess.bmp"); }
// Ya.bmp, 48 x 12: the first entry.
void BM_ArrowFromBmp(benchmark::State& s) { load(s, from_bmp, "BMP\\Ya.bmp"); }
void BM_ArrowFromPack(benchmark::State& s) { load(s, from_pack, "ya.bmp"); }

void BM_ConvertGamePictures(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("display or pack set-up failed");
    return;
  }
  for (auto _ : state) kuDraw::Convert("bench_packs_convert.pak", "BMP", 1);
  std::remove((std::string(KU_BINARY_DIR) + "/bench_packs_convert.pak").c_str());
}

BENCHMARK(BM_PrincessFromBmp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrincessFromPack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrowFromBmp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrowFromPack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertGamePictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
