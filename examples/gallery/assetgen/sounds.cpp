// The gallery's sounds, synthesised: 16-bit PCM WAV files for sound objects and the sound pack.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "assetgen.h"

namespace gallery_assets {

namespace {

constexpr double kTau = 6.283185307179586;

// One sample per channel per frame, full scale +-1.0; `tone` gives (left, right) at time t.
bool write_wav(const std::string& path, int rate, int channels, double seconds,
               const std::function<void(double t, double* left, double* right)>& tone,
               std::string& error) {
  const std::uint32_t frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
  std::vector<std::int16_t> data;
  data.reserve(std::size_t(frames) * channels);
  for (std::uint32_t i = 0; i < frames; ++i) {
    double l = 0, r = 0;
    tone(double(i) / rate, &l, &r);
    auto s16 = [](double v) {
      v = std::fmax(-1.0, std::fmin(1.0, v));
      return static_cast<std::int16_t>(std::lround(v * 32000.0));
    };
    if (channels == 1) {
      data.push_back(s16(l));
    } else {
      data.push_back(s16(l));
      data.push_back(s16(r));
    }
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  const std::uint32_t bytes = static_cast<std::uint32_t>(data.size() * 2);
  auto u32 = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) std::fputc(int(v >> (8 * k)) & 0xFF, f);
  };
  auto u16 = [&](std::uint32_t v) {
    std::fputc(int(v) & 0xFF, f);
    std::fputc(int(v >> 8) & 0xFF, f);
  };
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);
  u16(channels * 2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (std::int16_t s : data) u16(static_cast<std::uint16_t>(s));
  bool ok = std::fclose(f) == 0;
  if (!ok) error = "cannot write " + path;
  return ok;
}

double note(double semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

// A soft square-ish wave: a few odd harmonics.
double square(double phase) {
  return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
}

// The streamed music: a rising arpeggio as the intro, then a melody over a bass that loops.
void stream_tone(double t, double* l, double* r) {
  const double intro = kStreamIntroSeconds;
  double v = 0, pan = 0.5;
  if (t < intro) {
    const int steps[] = {-9, -5, -2, 3, 7, 10, 15, 19};
    int k = int(t / (intro / 8));
    double local = t - k * (intro / 8);
    v = 0.45 * square(kTau * note(steps[k]) * t) * std::exp(-local * 4);
    pan = 0.2 + 0.08 * k;
  } else {
    double u = t - intro;  // 0 .. loop length; every voice completes whole cycles per beat
    const int melody[] = {3, 7, 10, 7, 5, 3, 0, 3, 5, 8, 12, 8, 7, 5, 3, -2, 3, 7, 10, 15, 12, 10, 7, 3};
    const double beat = kStreamLoopSeconds / 24.0;
    int k = int(u / beat) % 24;
    double local = u - k * beat;
    double mel = 0.35 * std::sin(kTau * note(melody[k]) * local) * std::exp(-local * 3);
    const int bass[] = {-21, -14, -16, -19};
    int b = int(u / (kStreamLoopSeconds / 4.0)) % 4;
    double bass_v = 0.25 * std::sin(kTau * note(bass[b]) * u);
    v = mel + bass_v;
    pan = 0.5 + 0.3 * std::sin(kTau * u / kStreamLoopSeconds);
  }
  *l = v * (1.2 - pan);
  *r = v * (0.2 + pan);
}

}  // namespace

bool write_sounds(const std::string& out, std::string& error) {
  // Sound objects: a short blip, a bell, a seamless one-second chord for looping.
  bool ok = write_wav(out + "/blip.wav", 22050, 1, 0.18,
                      [](double t, double* l, double*) {
                        *l = 0.6 * square(kTau * 880 * t) * std::exp(-t * 18);
                      },
                      error) &&
            write_wav(out + "/bell.wav", 22050, 1, 1.5,
                      [](double t, double* l, double*) {
                        *l = (0.5 * std::sin(kTau * 660 * t) + 0.3 * std::sin(kTau * 1320 * t) +
                              0.2 * std::sin(kTau * 1980 * t)) *
                             std::exp(-t * 3);
                      },
                      error) &&
            write_wav(out + "/chord.wav", 22050, 2, 1.0,
                      [](double t, double* l, double* r) {
                        // 220, 275 and 330 Hz: whole cycles in one second, so the loop is seamless.
                        double a = std::sin(kTau * 220 * t), b = std::sin(kTau * 275 * t),
                               c = std::sin(kTau * 330 * t);
                        *l = 0.3 * (a + b + 0.5 * c);
                        *r = 0.3 * (0.5 * a + b + c);
                      },
                      error);
  // The sound pack's folder: a drum, a zap, a chime and the streamed music.
  ok = ok &&
       write_wav(out + "/sndpack/DRUM.WAV", 22050, 1, 0.4,
                 [](double t, double* l, double*) {
                   double f = 60 + 120 * std::exp(-t * 30);
                   *l = 0.9 * std::sin(kTau * f * t) * std::exp(-t * 9);
                 },
                 error) &&
       write_wav(out + "/sndpack/ZAP.WAV", 22050, 1, 0.5,
                 [](double t, double* l, double*) {
                   *l = 0.5 * square(kTau * (1500 * t - 1200 * t * t)) * (1 - t / 0.5);
                 },
                 error) &&
       write_wav(out + "/sndpack/CHIME.WAV", 22050, 2, 1.2,
                 [](double t, double* l, double* r) {
                   *l = 0.4 * std::sin(kTau * 988 * t) * std::exp(-t * 3);
                   *r = 0.4 * std::sin(kTau * 1319 * t) * std::exp(-t * 2.5);
                 },
                 error) &&
       write_wav(out + "/sndpack/MUSIC.WAV", kStreamRate, kStreamChannels,
                 kStreamIntroSeconds + kStreamLoopSeconds, stream_tone, error);
  return ok;
}

}  // namespace gallery_assets
