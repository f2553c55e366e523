// Cost of mixing 32 voices into 48 kHz stereo, ours against SDL_mixer's, and resampling quality.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "platform/audio/mixer.h"
#include "ratio_reporter.h"

namespace {

using platform::audio::Mixer;

constexpr int kRate = 48000;
constexpr int kVoices = 32;
constexpr int kPeriod = 512;

// A second of 16-bit mono: a chord, so the voices are not silent and not all alike.
std::vector<std::uint8_t> chord(int rate, int voice) {
  std::vector<std::uint8_t> bytes(static_cast<size_t>(rate) * 2);
  for (int i = 0; i < rate; ++i) {
    double t = static_cast<double>(i) / rate;
    double s = 0.3 * std::sin(2 * M_PI * (220.0 + 17 * voice) * t) + 0.2 * std::sin(2 * M_PI * 1330.0 * t);
    auto v = static_cast<std::int16_t>(std::lround(s * 32767));
    bytes[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  return bytes;
}

// 32 looping voices, each with its own volume and pan; `resampled` plays 22050 Hz sounds at
// frequencies around it (every voice a different step), otherwise 48000 Hz sounds at their base.
void add_voices(Mixer& mixer, bool resampled) {
  for (int v = 0; v < kVoices; ++v) {
    const int rate = resampled ? 22050 : kRate;
    std::vector<std::uint8_t> bytes = chord(rate, v);
    Mixer::BufferId id = mixer.create_buffer({1, rate, 16}, static_cast<std::uint32_t>(bytes.size()));
    platform::audio::LockedRegions r;
    mixer.lock(id, 0, 0, &r);
    std::memcpy(r.first, bytes.data(), r.first_bytes);
    mixer.unlock(id, r);
    if (resampled) mixer.set_frequency(id, static_cast<std::uint32_t>(rate + 37 * v));
    mixer.set_volume(id, -40 * v);
    mixer.set_pan(id, (v % 2 ? 1 : -1) * 50 * v);
    mixer.play(id, true);
  }
}

void mix_direct(benchmark::State& state, bool resampled) {
  Mixer mixer;
  mixer.set_output_rate(kRate);
  add_voices(mixer, resampled);
  std::vector<float> out(2 * kPeriod);
  for (auto _ : state) {
    mixer.render(out.data(), kPeriod);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_Ours_32Voices_Resampled(benchmark::State& state) { mix_direct(state, true); }
void BM_Ours_32Voices_BaseRate(benchmark::State& state) { mix_direct(state, false); }

// SDL_mixer mixes in the callback it hands SDL_OpenAudioDevice. This program's own definition of
// that function is found before SDL's by the dynamic linker, so while `capture` is set it keeps
// SDL_mixer's callback instead of opening a device, and the benchmark calls it directly on a
// 512-frame float stereo period, exactly as it calls our mixer's render.
struct Captured {
  bool capture = false;
  SDL_AudioCallback callback = nullptr;
  void* user = nullptr;
} captured;

}  // namespace

extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                                 const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                                 int allowed_changes) {
  if (captured.capture) {
    captured.callback = desired->callback;
    captured.user = desired->userdata;
    if (obtained) {
      *obtained = *desired;
      obtained->size = static_cast<Uint32>(desired->samples) * desired->channels * 4;
    }
    return 99;
  }
  using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
  static const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"));
  return real(device, iscapture, desired, obtained, allowed_changes);
}

namespace {

void BM_SdlMixer_32Voices_BaseRate(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  captured.capture = true;
  const bool open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                    Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kPeriod, nullptr, 0) == 0;
  captured.capture = false;
  if (!open || !captured.callback) {
    state.SkipWithError("SDL_mixer did not open");
    return;
  }
  Mix_AllocateChannels(kVoices);
  std::vector<Mix_Chunk*> chunks;
  for (int v = 0; v < kVoices; ++v) {
    // The same sound as a WAV in memory: SDL_mixer converts it to the device format at load.
    std::vector<std::uint8_t> pcm = chord(kRate, v);
    std::vector<std::uint8_t> wav(44);
    auto put = [&](int at, std::uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) wav[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    std::memcpy(&wav[0], "RIFF", 4);
    put(4, static_cast<std::uint32_t>(36 + pcm.size()), 4);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, kRate, 4);
    put(28, kRate * 2, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(&wav[36], "data", 4);
    put(40, static_cast<std::uint32_t>(pcm.size()), 4);
    wav.insert(wav.end(), pcm.begin(), pcm.end());
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    chunks.push_back(chunk);
    // Volume and pan as ours: -0.4 dB steps, alternating sides.
    Mix_Volume(v, static_cast<int>(std::lround(MIX_MAX_VOLUME * std::pow(10.0, -40.0 * v / 2000.0))));
    const double far = std::pow(10.0, -50.0 * v / 2000.0);
    const Uint8 far_level = static_cast<Uint8>(std::lround(255 * far));
    Mix_SetPanning(v, v % 2 ? far_level : 255, v % 2 ? 255 : far_level);
    Mix_PlayChannel(v, chunk, -1);
  }
  std::vector<float> out(2 * kPeriod);
  for (auto _ : state) {
    captured.callback(captured.user, reinterpret_cast<Uint8*>(out.data()), static_cast<int>(out.size() * 4));
    benchmark::DoNotOptimize(out.data());
  }
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

BENCHMARK(BM_Ours_32Voices_Resampled);
BENCHMARK(BM_Ours_32Voices_BaseRate);
BENCHMARK(BM_SdlMixer_32Voices_BaseRate);

// Everything but the tone, in dB relative to it, of a 1 kHz sine at 22050 Hz played at `speed`.
double tone_distortion_db(double speed) {
  Mixer mixer;
  mixer.set_output_rate(kRate);
  const int base = 22050;
  std::vector<std::uint8_t> bytes(static_cast<size_t>(base) * 2);
  for (int i = 0; i < base; ++i) {
    auto v = static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * M_PI * 1000.0 * i / base)));
    bytes[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  Mixer::BufferId id = mixer.create_buffer({1, base, 16}, static_cast<std::uint32_t>(bytes.size()));
  platform::audio::LockedRegions r;
  mixer.lock(id, 0, 0, &r);
  std::memcpy(r.first, bytes.data(), r.first_bytes);
  mixer.unlock(id, r);
  mixer.set_frequency(id, static_cast<std::uint32_t>(base * speed));
  mixer.play(id, true);
  std::vector<float> out(2 * 16384);
  mixer.render(out.data(), 16384);
  // Least-squares fit of the expected tone; what is left is alias, image and noise.
  const double hz = 1000.0 * speed;
  double cc = 0, ss = 0, cs = 0, xc = 0, xs = 0;
  for (int i = 2048; i < 14048; ++i) {
    double w = 2 * M_PI * hz * i / kRate, c = std::cos(w), s = std::sin(w), x = out[2 * i];
    cc += c * c, ss += s * s, cs += c * s, xc += x * c, xs += x * s;
  }
  double det = cc * ss - cs * cs, a = (xc * ss - xs * cs) / det, b = (xs * cc - xc * cs) / det;
  double tone = 0, rest = 0;
  for (int i = 2048; i < 14048; ++i) {
    double w = 2 * M_PI * hz * i / kRate, fit = a * std::cos(w) + b * std::sin(w);
    tone += fit * fit;
    rest += (out[2 * i] - fit) * (out[2 * i] - fit);
  }
  return 10 * std::log10(rest / tone);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double period_ns = 1e9 * kPeriod / kRate;
  // Time per iteration by the benchmark's name without its options (".../min_time:...").
  auto time_of = [&](const std::string& name) {
    for (const auto& [full, ns] : reporter.ns)
      if (full == name || full.rfind(name + "/", 0) == 0) return ns;
    return -1.0;
  };
  auto share = [&](const char* name) { return 100.0 * time_of(name) / period_ns; };
  std::printf("\n32 voices resampled, volume and pan, 48 kHz: %.2f %% of one core (goal: at most 1 %%)\n",
              share("BM_Ours_32Voices_Resampled"));
  std::printf("32 voices at their base rate: %.2f %% of one core\n", share("BM_Ours_32Voices_BaseRate"));
  const double ours = time_of("BM_Ours_32Voices_BaseRate");
  const double peer = time_of("BM_SdlMixer_32Voices_BaseRate");
  if (ours > 0 && peer > 0)
    std::printf("32 voices at their base rate, a 512-frame period: ours %.1f us, SDL_mixer %.1f us: "
                "SDL_mixer / ours = %.2f (goal: at least 1)\n",
                ours / 1e3, peer / 1e3, peer / ours);
  std::printf("1 kHz tone at 0.5x: alias, image and noise at %.1f dB; at 3x: %.1f dB (goal: below -50 dB)\n",
              tone_distortion_db(0.5), tone_distortion_db(3.0));
  return 0;
}
