// The mixer core on its own: layouts, positions, gains, locks, resampling quality, music, mix format.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sound_fixture.h"

namespace {

using platform::audio::LockedRegions;
using platform::audio::Mixer;
using platform::audio::PcmFormat;
using sound_test::gain_of;
using sound_test::pcm16;

constexpr int kRate = 48000;

Mixer::BufferId make(Mixer& mixer, PcmFormat format, const std::vector<std::uint8_t>& bytes) {
  Mixer::BufferId id = mixer.create_buffer(format, static_cast<std::uint32_t>(bytes.size()));
  EXPECT_GE(id, 0);
  LockedRegions r;
  EXPECT_TRUE(mixer.lock(id, 0, 0, &r));
  std::memcpy(r.first, bytes.data(), r.first_bytes);
  mixer.unlock(id, r);
  return id;
}

std::vector<float> render(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, -9.0f);
  mixer.render(out.data(), frames);
  return out;
}

// Samples that name their own frame: frame i holds 100 + i.
std::vector<int> ramp(int frames, int first = 100) {
  std::vector<int> v;
  for (int i = 0; i < frames; ++i) v.push_back(first + i);
  return v;
}

TEST(Mixer, PlaysEachLayoutAsItsSamplesAtTheMixRate) {
  Mixer mixer;
  mixer.set_output_rate(kRate);
  // 16-bit stereo: left and right stay apart.
  Mixer::BufferId stereo = make(mixer, {2, kRate, 16}, pcm16({1000, -2000, 3000, -4000}));
  // 8-bit unsigned mono: 0x80 is silence, 0x00 full negative.
  Mixer::BufferId mono8 = make(mixer, {1, kRate, 8}, {0x80, 0x00, 0xC0, 0xFF});
  mixer.play(stereo, false);
  std::vector<float> out = render(mixer, 3);
  EXPECT_FLOAT_EQ(out[0], 1000 / 32768.0f);
  EXPECT_FLOAT_EQ(out[1], -2000 / 32768.0f);
  EXPECT_FLOAT_EQ(out[2], 3000 / 32768.0f);
  EXPECT_FLOAT_EQ(out[3], -4000 / 32768.0f);
  // Played once: after its two frames it has stopped and stands at 0 again.
  EXPECT_FLOAT_EQ(out[4], 0.0f);
  EXPECT_FALSE(mixer.playing(stereo));
  EXPECT_EQ(mixer.position(stereo), 0u);
  mixer.play(mono8, false);
  out = render(mixer, 4);
  const float expected[] = {0.0f, -1.0f, 0.5f, 127 / 128.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], expected[i]) << "frame " << i;
  }
}

TEST(Mixer, PositionCountsTheBytesMixedAndLoopingWraps) {
  Mixer mixer;
  mixer.set_output_rate(kRate);
  // 16-bit stereo, 4 bytes a frame, 10 frames.
  std::vector<int> samples;
  for (int i = 0; i < 10; ++i) {
    samples.push_back(100 + i);
    samples.push_back(-100 - i);
  }
  Mixer::BufferId id = make(mixer, {2, kRate, 16}, pcm16(samples));
  mixer.play(id, true);
  render(mixer, 3);
  EXPECT_EQ(mixer.position(id), 12u);
  std::vector<float> out = render(mixer, 12);
  // Frames 3..9, then 0..4 again.
  for (int i = 0; i < 12; ++i) {
    int frame = (3 + i) % 10;
    EXPECT_FLOAT_EQ(out[2 * i] * 32768.0f, 100.0f + frame) << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1] * 32768.0f, -100.0f - frame) << i;
  }
  EXPECT_EQ(mixer.position(id), 20u);
  EXPECT_TRUE(mixer.playing(id));
  // Positions are whole frames; one inside a frame starts at that frame.
  mixer.set_position(id, 26);
  out = render(mixer, 1);
  EXPECT_FLOAT_EQ(out[0] * 32768.0f, 106.0f);
  // A position past the end is the start.
  mixer.set_position(id, 400);
  EXPECT_EQ(mixer.position(id), 0u);
  out = render(mixer, 1);
  EXPECT_FLOAT_EQ(out[0] * 32768.0f, 100.0f);
}

TEST(Mixer, LockOfARangeThatWrapsHandsOutTwoRegions) {
  Mixer mixer;
  mixer.set_output_rate(kRate);
  Mixer::BufferId id = mixer.create_buffer({1, kRate, 16}, 20);
  LockedRegions r;
  ASSERT_TRUE(mixer.lock(id, 16, 8, &r));
  EXPECT_EQ(r.first_bytes, 4u);
  EXPECT_EQ(r.second_bytes, 4u);
  std::vector<std::uint8_t> data = pcm16({7, 8, 9, 10});
  std::memcpy(r.first, data.data(), 4);
  std::memcpy(r.second, data.data() + 4, 4);
  mixer.unlock(id, r);
  mixer.play(id, false);
  std::vector<float> out = render(mixer, 10);
  const int expected[] = {9, 10, 0, 0, 0, 0, 0, 0, 7, 8};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[2 * i] * 32768.0f, expected[i]) << i;
  // A range within the buffer is one region; the whole buffer when 0 or more is asked.
  ASSERT_TRUE(mixer.lock(id, 2, 6, &r));
  EXPECT_EQ(r.first_bytes, 6u);
  EXPECT_EQ(r.second, nullptr);
  ASSERT_TRUE(mixer.lock(id, 4, 500, &r));
  EXPECT_EQ(r.first_bytes + r.second_bytes, 20u);
  // A buffer that does not exist hands out nothing.
  EXPECT_FALSE(mixer.lock(id + 5, 0, 4, &r));
}

TEST(Mixer, RefusesLayoutsItCannotPlay) {
  Mixer mixer;
  struct Case {
    PcmFormat format;
    std::uint32_t bytes;
  } cases[] = {
      {{3, kRate, 16}, 60}, {{0, kRate, 16}, 60}, {{2, kRate, 24}, 60}, {{1, 99, 16}, 60},
      {{1, 100001, 16}, 60}, {{2, kRate, 16}, 0}, {{2, kRate, 16}, 3}, {{1, kRate, 8}, 0x10000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mixer.create_buffer(c.format, c.bytes), -1)
        << c.format.channels << " ch " << c.format.rate << " Hz " << c.format.bits << " bits " << c.bytes;
  EXPECT_GE(mixer.create_buffer({1, 100, 8}, 1), 0);
  EXPECT_GE(mixer.create_buffer({2, 100000, 16}, 4), 0);
}

TEST(Mixer, VolumeAndPanAreHundredthsOfADecibel) {
  struct Case {
    int volume, pan;
    double left, right;
  } cases[] = {
      {0, 0, 1.0, 1.0},
      {-600, 0, gain_of(-600), gain_of(-600)},
      {0, 600, gain_of(-600), 1.0},
      {0, -1200, 1.0, gain_of(-1200)},
      {-300, 2000, gain_of(-300) * gain_of(-2000), gain_of(-300)},
      {-10000, 0, 0.0, 0.0},
      {0, 10000, 0.0, 1.0},
      {0, -10000, 1.0, 0.0},
      {-20000, 0, 0.0, 0.0},   // clamped to silence
      {500, 20000, 0.0, 1.0},  // clamped to full volume and to full right
  };
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.set_output_rate(kRate);
    Mixer::BufferId id = make(mixer, {1, kRate, 16}, pcm16({16384, 16384}));
    mixer.set_volume(id, c.volume);
    mixer.set_pan(id, c.pan);
    mixer.play(id, false);
    std::vector<float> out = render(mixer, 1);
    EXPECT_NEAR(out[0], 0.5 * c.left, 1e-6) << "volume " << c.volume << " pan " << c.pan;
    EXPECT_NEAR(out[1], 0.5 * c.right, 1e-6) << "volume " << c.volume << " pan " << c.pan;
  }
}

TEST(Mixer, FrequencyIsClampedAndTakesFramesAtThatRate) {
  Mixer mixer;
  mixer.set_output_rate(kRate);
  Mixer::BufferId id = make(mixer, {1, kRate, 16}, pcm16(ramp(1000)));
  EXPECT_EQ(mixer.frequency(id), 48000u);
  mixer.set_frequency(id, 50);
  EXPECT_EQ(mixer.frequency(id), 100u);
  mixer.set_frequency(id, 200000);
  EXPECT_EQ(mixer.frequency(id), 100000u);
  // At 24000 Hz two output frames take one source frame: the position moves half as fast.
  mixer.set_frequency(id, 24000);
  mixer.play(id, false);
  render(mixer, 200);
  EXPECT_EQ(mixer.position(id), 200u);  // 100 frames of 2 bytes
  mixer.set_frequency(id, 96000);
  render(mixer, 100);
  EXPECT_EQ(mixer.position(id), 600u);
  // Resampled, a buffer played once stops at its end and stands at 0 again.
  render(mixer, 400);
  EXPECT_FALSE(mixer.playing(id));
  EXPECT_EQ(mixer.position(id), 0u);
  // Looping at 3/4 of the rate, the fraction carries over each wrap, also one at the end of a
  // period (14 frames end at 10.5): 100 output frames are 75 frames of a 10-frame buffer, so it
  // stands at frame 5.
  Mixer::BufferId loop = make(mixer, {1, kRate, 16}, pcm16(ramp(10)));
  mixer.set_frequency(loop, 36000);
  mixer.play(loop, true);
  render(mixer, 14);
  render(mixer, 86);
  EXPECT_EQ(mixer.position(loop), 10u);
}

// Largest distortion (aliases, images, noise) of a rendered tone relative to the tone: the best
// fitting sine at the expected frequency is taken out, and what is left is measured as a level.
double distortion_db(const std::vector<float>& stereo, int channel, double hz, int rate, size_t from,
                     size_t count) {
  double cc = 0, ss = 0, cs = 0, xc = 0, xs = 0;
  for (size_t i = from; i < from + count; ++i) {
    double w = 2.0 * M_PI * hz * static_cast<double>(i) / rate;
    double c = std::cos(w), s = std::sin(w), x = stereo[2 * i + channel];
    cc += c * c;
    ss += s * s;
    cs += c * s;
    xc += x * c;
    xs += x * s;
  }
  double det = cc * ss - cs * cs;
  double a = (xc * ss - xs * cs) / det, b = (xs * cc - xc * cs) / det;
  double tone = 0, rest = 0;
  for (size_t i = from; i < from + count; ++i) {
    double w = 2.0 * M_PI * hz * static_cast<double>(i) / rate;
    double fit = a * std::cos(w) + b * std::sin(w);
    double x = stereo[2 * i + channel];
    tone += fit * fit;
    rest += (x - fit) * (x - fit);
  }
  return 10.0 * std::log10(rest / tone);
}

// A second of a sine of `hz` recorded at `rate`, looping so it plays whole periods.
std::vector<int> sine_at(double hz, int rate) {
  std::vector<int> sine;
  for (int i = 0; i < rate; ++i)
    sine.push_back(static_cast<int>(std::lround(16000.0 * std::sin(2.0 * M_PI * hz * i / rate))));
  return sine;
}

TEST(Mixer, ResampledToneHasNoAliasOrImageAboveMinus50Decibels) {
  // Sines recorded at 22050 Hz, played at half and at three times that rate: 1 kHz, and 5 kHz,
  // whose images a plain linear interpolation leaves at about -23 dB.
  const int base = 22050;
  for (double hz : {1000.0, 5000.0}) {
    for (double speed : {0.5, 3.0}) {
      Mixer mixer;
      mixer.set_output_rate(kRate);
      Mixer::BufferId id = make(mixer, {1, base, 16}, pcm16(sine_at(hz, base)));
      mixer.set_frequency(id, static_cast<std::uint32_t>(base * speed));
      mixer.play(id, true);
      std::vector<float> out = render(mixer, 16384);
      double db = distortion_db(out, 0, hz * speed, kRate, 2048, 12000);
      std::printf("%.0f Hz tone at %.1fx: everything but the tone at %.1f dB\n", hz, speed, db);
      EXPECT_LT(db, -50.0) << hz << " Hz, speed " << speed;
      // The tone keeps its level.
      EXPECT_NEAR(sound_test::peak(out, 4096, 20000), 16000 / 32768.0, 0.01) << hz << " Hz, speed " << speed;
    }
  }
}

TEST(Mixer, ToneAboveTheOutputNyquistIsRemovedNotFoldedBack) {
  // 9 kHz at 22050 Hz played at three times its rate is 27 kHz: above the 24 kHz an output of
  // 48 kHz holds. Folded back it would sound at 21 kHz; the filter takes it out.
  Mixer mixer;
  mixer.set_output_rate(kRate);
  Mixer::BufferId id = make(mixer, {1, 22050, 16}, pcm16(sine_at(9000.0, 22050)));
  mixer.set_frequency(id, 3 * 22050);
  mixer.play(id, true);
  std::vector<float> out = render(mixer, 16384);
  const double level_db = 20.0 * std::log10(sound_test::peak(out, 4096, 20000) / (16000 / 32768.0));
  std::printf("27 kHz tone into 48 kHz: what is left at %.1f dB\n", level_db);
  EXPECT_LT(level_db, -50.0);
}

TEST(Mixer, MusicSourcesAddIntoTheSameOutput) {
  struct Constant : platform::audio::MusicSource {
    int calls = 0, rate = 0;
    void render_add(float* stereo, int frames, int r) override {
      ++calls;
      rate = r;
      for (int i = 0; i < frames; ++i) {
        stereo[2 * i] += 0.25f;
        stereo[2 * i + 1] -= 0.125f;
      }
    }
  } music;
  Mixer mixer;
  mixer.set_output_rate(44100);
  Mixer::BufferId id = make(mixer, {1, 44100, 16}, pcm16({8192, 8192, 8192, 8192}));
  mixer.play(id, false);
  mixer.attach_music(&music);
  mixer.attach_music(&music);  // once only
  std::vector<float> out = render(mixer, 2);
  EXPECT_EQ(music.calls, 1);
  EXPECT_EQ(music.rate, 44100);
  EXPECT_FLOAT_EQ(out[0], 0.25f + 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f - 0.125f);
  mixer.detach_music(&music);
  out = render(mixer, 2);
  EXPECT_EQ(music.calls, 1);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST(Mixer, MixFormatSetsChannelsDepthAndRateOfTheMix) {
  Mixer mixer;
  mixer.set_output_rate(kRate);
  Mixer::BufferId id = make(mixer, {2, kRate, 16}, pcm16({1000, 3001, -5000, 2}));
  // Mono at 8 bits, at the output rate: both sides carry the mean, on 1/128 steps.
  ASSERT_TRUE(mixer.set_mix_format({1, kRate, 8}));
  mixer.play(id, false);
  std::vector<float> out = render(mixer, 2);
  EXPECT_FLOAT_EQ(out[0], std::nearbyint((1000 + 3001) / 2.0 / 256.0) / 128.0f);
  EXPECT_FLOAT_EQ(out[1], out[0]);
  EXPECT_FLOAT_EQ(out[2], std::nearbyint((-5000 + 2) / 2.0 / 256.0) / 128.0f);
  EXPECT_FALSE(mixer.set_mix_format({3, kRate, 16}));
  EXPECT_FALSE(mixer.set_mix_format({2, kRate, 12}));
  EXPECT_EQ(mixer.mix_format().channels, 1);

  // At 8000 Hz the mix holds nothing above 4 kHz: a 6 kHz tone is gone, a 1 kHz one stays.
  ASSERT_TRUE(mixer.set_mix_format({2, 8000, 16}));
  for (double hz : {1000.0, 6000.0}) {
    std::vector<int> tone;
    for (int i = 0; i < kRate; ++i)
      tone.push_back(static_cast<int>(std::lround(16000.0 * std::sin(2.0 * M_PI * hz * i / kRate))));
    Mixer::BufferId t = make(mixer, {1, kRate, 16}, pcm16(tone));
    mixer.play(t, true);
    out = render(mixer, 9600);
    float level = sound_test::peak(out, 4800, 19200);
    if (hz < 2000) {
      EXPECT_NEAR(level, 16000 / 32768.0, 0.02);
    } else {
      EXPECT_LT(level, 0.005f);
    }
    mixer.release_buffer(t);
  }
  // A mono mix at another rate than the buffer's: both sides go through the filter into the mean,
  // so opposite sides cancel.
  ASSERT_TRUE(mixer.set_mix_format({1, 24000, 16}));
  std::vector<int> sides;
  for (int i = 0; i < 4800; ++i) {
    sides.push_back(8000);
    sides.push_back(-8000);
  }
  Mixer::BufferId opposite = make(mixer, {2, kRate, 16}, pcm16(sides));
  mixer.play(opposite, true);
  out = render(mixer, 4800);
  EXPECT_LT(sound_test::peak(out, 2000, 8000), 1.0f / 32768.0f);
  mixer.release_buffer(opposite);

  mixer.reset_mix_format();
  EXPECT_EQ(mixer.mix_format().bits, 0);
  EXPECT_EQ(mixer.mix_format().rate, kRate);
}

}  // namespace
