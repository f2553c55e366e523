// Benchmarks of the game on the headless backend: one game frame (back to back, and paced 13 ms
// apart as the running game does, caches cooling between), and the start-up with the first frame
// (map load and the 36 room pictures), repeated in this process and first in a fresh one. The
// fresh process also reports the game's own peak memory (this program's reports include the
// benchmarks' own).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

double now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// The same frame step as the running game takes it: 13 ms from one frame's start to the next,
// the time between spent asleep, so the frame meets caches that other work has used meanwhile.
void BM_GameFramePaced(benchmark::State& state) {
  reset_everything();
  if (!kuSystem::Start(1, program_argv, {game_bootstrap, game_frame})) {
    state.SkipWithError("start-up failed");
    return;
  }
  game_frame();
  double next = now_ns();
  for (auto _ : state) {
    state.PauseTiming();
    next += 13e6;
    const double wait = next - now_ns();
    if (wait > 0) {
      timespec ts{static_cast<time_t>(wait / 1e9), static_cast<long>(static_cast<long long>(wait) % 1000000000)};
      nanosleep(&ts, nullptr);
    }
    state.ResumeTiming();
    game_frame();
  }
  stop_game();
  reset_everything();
}
BENCHMARK(BM_GameFramePaced)->Unit(benchmark::kMicrosecond)->Iterations(300);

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

// The first start-up of a fresh process: this program run again with --fresh-start-up, which
// times one start-up with the first frame, runs 300 frames, and prints the time and its peak
// memory (the game's own: the benchmark library has not run in it).
void BM_StartUpFreshProcess(benchmark::State& state) {
  char self[4096];
  const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) {
    state.SkipWithError("no path to this program");
    return;
  }
  self[len] = '\0';
  const std::string command = std::string("'") + self + "' --fresh-start-up";
  double peak_mb = 0;
  for (auto _ : state) {
    std::FILE* child = popen(command.c_str(), "r");
    double ms = -1, mb = 0;
    if (child) {
      if (std::fscanf(child, "%lf %lf", &ms, &mb) != 2) ms = -1;
      if (pclose(child) != 0) ms = -1;
    }
    if (ms < 0) {
      state.SkipWithError("the fresh process failed");
      break;
    }
    state.SetIterationTime(ms / 1e3);
    peak_mb = std::max(peak_mb, mb);
  }
  state.counters["game_peak_rss_MB"] = peak_mb;
}
BENCHMARK(BM_StartUpFreshProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int fresh_start_up() {
  reset_everything();
  const double t0 = now_ns();
  if (!kuSystem::Start(1, program_argv, {game_bootstrap, game_frame})) return 1;
  game_frame();
  const double t1 = now_ns();
  for (int n = 0; n < 300; ++n) game_frame();
  std::printf("%.3f %.2f\n", (t1 - t0) / 1e6, peak_rss_mb());
  stop_game();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--fresh-start-up") == 0) return fresh_start_up();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
