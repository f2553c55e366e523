// Benchmarks of the game on the headless backend: one game frame, and the start-up with the
// first frame (map load and the 36 room pictures). Reports the process's peak memory too.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>

#include "game/bootstrap.h"
#include "graphics/display.h"
#include "graphics/sprites.h"
#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/headless/display.h"
#include "ku/system.h"
#include "platform/os.h"

namespace {

char program_name[] = "picopoko";
char* program_argv[] = {program_name, nullptr};

void reset_everything() {
  kuHeadless::reset_engine();
  game_reset();
  std::srand(1);
}

void stop_game() {
  kuSystem::Quit();
  for (int n = 0; n < 10 && kuSystem::RunLoopOnce(); ++n) {
  }
  platform::os().stop();
}

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One frame step's game work: the frame routine with its presentation, without the limiter.
void BM_GameFrame(benchmark::State& state) {
  reset_everything();
  if (!kuSystem::Start(1, program_argv, {game_bootstrap, game_frame})) {
    state.SkipWithError("start-up failed");
    return;
  }
  game_frame();  // the first frame loads the map and draws the rooms
  if (!kuHeadless::message_boxes().empty()) state.SetLabel("pictures missing: run the game_assets build");
  for (auto _ : state) game_frame();
  state.counters["peak_rss_MB"] = peak_rss_mb();
  stop_game();
  reset_everything();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// Start-up: the shell's start with the game's bootstrap, then the first frame.
void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    reset_everything();
    state.ResumeTiming();
    if (!kuSystem::Start(1, program_argv, {game_bootstrap, game_frame})) {
      state.SkipWithError("start-up failed");
      break;
    }
    game_frame();
    state.PauseTiming();
    stop_game();
    state.ResumeTiming();
  }
  reset_everything();
  state.counters["peak_rss_MB"] = peak_rss_mb();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
