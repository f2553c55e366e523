// Cost of the MIDI synthesiser: a General MIDI song (tests/midi/fixtures/suite.abc, five voices
// with drums) rendered at 48 kHz in device periods, reported as the share of one core it takes,
// beside the mixer's share for eight sounds alone and with the song rendered into its periods.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "ku/headless.h"
#include "platform/audio/mixer.h"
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

// The mixer's own cost for comparison: eight looping 16-bit stereo sounds at 44.1 kHz resampled
// to 48 kHz, one device period per iteration; with `with_song`, the song attached as the music
// source renders into the same periods.
void mixer_period(benchmark::State& state, bool with_song, const char* name) {
  make_song();
  using namespace platform::audio;
  Mixer mixer;
  mixer.set_output_rate(kRate);
  PcmFormat format{2, 44100, 16};
  std::uint32_t seed = 1;
  for (int i = 0; i < 8; ++i) {
    Mixer::BufferId id = mixer.create_buffer(format, 44100 * 4);
    LockedRegions r;
    if (id < 0 || !mixer.lock(id, 0, 0, &r)) {
      state.SkipWithError("no buffer");
      return;
    }
    for (std::uint32_t b = 0; b < r.first_bytes; ++b) r.first[b] = (seed = seed * 1103515245u + 12345u) >> 24;
    mixer.unlock(id, r);
    mixer.set_volume(id, -600);
    mixer.play(id, true);
  }
  Sequencer seq;
  if (with_song) {
    seq.set_output(true, kRate);
    if (song.path.empty() || seq.send("open \"" + song.path + "\" type sequencer alias midi") != kSeqOk) {
      state.SkipWithError(("cannot open the song: " + seq.last_error()).c_str());
      return;
    }
    seq.send("play midi");
    mixer.attach_music(&seq);
  }
  std::vector<float> out(2 * kPeriod);
  std::int64_t frames = 0;
  char mode[32];
  double cpu_start = thread_cpu_seconds();
  for (auto _ : state) {
    mixer.render(out.data(), kPeriod);
    benchmark::DoNotOptimize(out.data());
    frames += kPeriod;
    if (with_song && frames % (kRate * 4) < kPeriod) {
      seq.send("status midi mode", mode, sizeof mode);
      if (mode[0] == 's') {
        seq.send("seek midi to start");
        seq.send("play midi");
      }
    }
  }
  double cpu = thread_cpu_seconds() - cpu_start;
  shares[name] = {cpu / (static_cast<double>(frames) / kRate),
                  with_song ? seq.soundfont() : std::string("8 sounds")};
  if (with_song) mixer.detach_music(&seq);
}

void BM_MixerEightSounds(benchmark::State& state) {
  mixer_period(state, false, "Mixer, eight sounds");
}
BENCHMARK(BM_MixerEightSounds)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MixerEightSoundsAndSong(benchmark::State& state) {
  mixer_period(state, true, "Mixer, eight sounds and the song");
}
BENCHMARK(BM_MixerEightSoundsAndSong)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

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
