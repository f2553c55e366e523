// Cost of the MIDI synthesiser: a General MIDI song (tests/midi/fixtures/suite.abc, five voices
// with drums) rendered at 48 kHz in device periods, reported as the share of one core it takes.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "ku/headless.h"
#include "platform/audio/sequencer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kPeriod = 512;

struct Song {
  bool ready = false;
  std::string path;
} song;

// Share of one core each benchmark took (thread CPU time over the audio's time), and what it
// rendered with, printed after the table.
std::map<std::string, std::pair<double, std::string>> shares;

double thread_cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void make_song() {
  if (song.ready) return;
  song.ready = true;
  kuHeadless::reset_engine();
  song.path = (std::filesystem::temp_directory_path() / "ku_bench_suite.mid").string();
  std::string command = "abc2midi '" + std::string(KU_SOURCE_DIR) +
                        "/tests/midi/fixtures/suite.abc' -o '" + song.path + "' >/dev/null";
  if (std::system(command.c_str()) != 0) song.path.clear();
}

// One device period of the song per iteration, as the mixer asks for it; the song starts again
// at its end. The counter "core" is the share of one core: CPU time over the audio's time.
void BM_SynthRendersSong(benchmark::State& state) {
  make_song();
  using namespace platform::audio;
  Sequencer seq;
  seq.set_output(true, kRate);
  std::string open = "open \"" + song.path + "\" type sequencer alias midi";
  if (song.path.empty() || seq.send(open) != kSeqOk) {
    state.SkipWithError(("cannot open the song: " + seq.last_error()).c_str());
    return;
  }
  seq.send("play midi");
  std::vector<float> out(2 * kPeriod);
  char mode[32];
  std::int64_t frames = 0;
  double cpu_start = thread_cpu_seconds();
  for (auto _ : state) {
    seq.render_add(out.data(), kPeriod, kRate);
    benchmark::DoNotOptimize(out.data());
    frames += kPeriod;
    if (frames % (kRate * 4) < kPeriod) {
      seq.send("status midi mode", mode, sizeof mode);
      if (mode[0] == 's') {
        seq.send("seek midi to start");
        seq.send("play midi");
      }
    }
  }
  double cpu = thread_cpu_seconds() - cpu_start;
  double audio_seconds = static_cast<double>(frames) / kRate;
  shares["MIDI synthesiser"] = {cpu / audio_seconds, seq.soundfont()};
  state.SetLabel(seq.soundfont());
}
BENCHMARK(BM_SynthRendersSong)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [name, share] : shares) {
    std::printf("%s at %d Hz: %.2f %% of one core (%s)\n", name.c_str(), kRate,
                share.first * 100.0, share.second.c_str());
  }
  return 0;
}
