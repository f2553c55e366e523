// Streamed sounds: the ring refilled from a pack plays the entry's samples exactly, once or looping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound_fixture.h"

namespace {

using sound_test::pcm16;
using sound_test::render_frames;
using sound_test::SoundTest;
using sound_test::Stereo;
using sound_test::wav_bytes;

// 16-bit mono at 8000 Hz: 16000 bytes a second, a ring of 64000 bytes, chunks of 32000.
constexpr int kRate = 8000;
constexpr int kStep = 400;  // frames rendered per frame step (50 ms)

// Frame i of a stream holds a value that names it and is never 0 (silence): -24000 ... -1 for
// the first 24000 frames, 1 ... 24000 after.
int named(int i) { return i < 24000 ? i - 24000 : i - 23999; }

std::vector<int> named_frames(int frames, int sign = 1) {
  std::vector<int> v;
  for (int i = 0; i < frames; ++i) v.push_back(sign * named(i));
  return v;
}

class StreamsTest : public SoundTest {
 protected:
  // Adds a 16-bit mono WAV of these samples to stream.pak as `name`.
  void pack(const std::string& name, const std::vector<int>& samples) {
    write(name, wav_bytes(1, kRate, 16, pcm16(samples)));
    kuSound::AddToPack("stream.pak", name.c_str());
  }
  void pack_bytes(const std::string& name, int bits, const std::vector<std::uint8_t>& data) {
    write(name, wav_bytes(1, kRate, bits, data));
    kuSound::AddToPack("stream.pak", name.c_str());
  }
  void open_pack() {
    start(kRate);
    kuSound::SetPack("stream.pak");
  }
  // Frame steps of Streaming and 50 ms of sound, `steps` times; the left and right sides.
  Stereo run(int steps) {
    Stereo all;
    for (int i = 0; i < steps; ++i) {
      EXPECT_EQ(kuSound::Streaming(), 1);
      Stereo out = render_frames(kStep);
      all.left.insert(all.left.end(), out.left.begin(), out.left.end());
      all.right.insert(all.right.end(), out.right.begin(), out.right.end());
    }
    return all;
  }
  static int value(float sample) { return static_cast<int>(std::lround(sample * 32768.0f)); }
  const kuSound::SoundObject& object(int n) { return kuSound::sound.objects[n]; }
};

TEST_F(StreamsTest, FiveSecondsAreStreamedAndOneByteLessLoadsWhole) {
  pack("five.wav", named_frames(40000));  // 80000 bytes: exactly 5 s
  write("short.wav", wav_bytes(1, kRate, 16, std::vector<std::uint8_t>(79999, 1)));
  kuSound::AddToPack("stream.pak", "short.wav");
  open_pack();
  int streamed = kuSound::LoadStream("five.wav", 0);
  ASSERT_EQ(streamed, 0);
  EXPECT_EQ(object(streamed).stream.data_size, 80000u);
  EXPECT_EQ(object(streamed).mix_count, 1);
  EXPECT_EQ(object(streamed).from_pack, 1);
  EXPECT_EQ(kuSound::mixer().buffer_bytes(object(streamed).mix[0].buffer), 64000u);
  int whole = kuSound::LoadStream("short.wav", 0);
  EXPECT_EQ(whole, 1);  // the number LoadPack gives: the lowest free
  EXPECT_EQ(object(whole).stream.data_size, 0u);
  EXPECT_EQ(object(whole).mix_count, 1);
  EXPECT_EQ(object(whole).from_pack, 1);
  EXPECT_EQ(kuSound::mixer().buffer_bytes(object(whole).mix[0].buffer), 79999u);
}

TEST_F(StreamsTest, OnceOnlyStreamPlaysAllItsDataThenStopsAndRewinds) {
  const int frames = 48000;  // 6 s
  pack("six.wav", named_frames(frames));
  open_pack();
  int n = kuSound::LoadStream("six.wav", 0);
  ASSERT_EQ(n, 0);
  kuSound::Play(n, -1);
  // The first call after the play fills the second half of the ring at once.
  EXPECT_EQ(kuSound::Streaming(), 1);
  EXPECT_EQ(object(n).stream.consumed, 64000u);
  EXPECT_EQ(object(n).stream.chunk_start, 32000u);
  // 10 s of frame steps, counting the frames the ring played for.
  Stereo out;
  int played = 0;
  for (int step = 0; step < 200; ++step) {
    kuSound::Streaming();
    if (kuSound::mixer().playing(object(n).mix[0].buffer)) played += kStep;
    Stereo part = render_frames(kStep);
    out.left.insert(out.left.end(), part.left.begin(), part.left.end());
  }
  for (int i = 0; i < frames; ++i) ASSERT_EQ(value(out.left[i]), named(i)) << "frame " << i;
  // Then silence, at most one chunk (16000 frames) of it before the stream stopped at 0.
  EXPECT_EQ(sound_test::peak(out.left, frames), 0.0f) << "sound after the end";
  EXPECT_GE(played, frames);
  EXPECT_LE(played - frames, 16000);
  EXPECT_FALSE(kuSound::mixer().playing(object(n).mix[0].buffer));
  EXPECT_EQ(kuSound::GetPosition(n), 0u);
  EXPECT_EQ(object(n).stream.end_countdown, 0);
  // Played again: from the first sample.
  kuSound::Play(n, -1);
  out = run(10);
  for (int i = 0; i < 10 * kStep; ++i) ASSERT_EQ(value(out.left[i]), named(i)) << "replay frame " << i;
}

TEST_F(StreamsTest, LoopedStreamIsSeamlessAndALoopOffsetPlaysTheIntroOnce) {
  const int frames = 44000;  // 5.5 s: the two-chunk end comes at every pass
  pack("loop.wav", named_frames(frames));
  struct Case {
    int offset_bytes;
    int loop_frame;
  } cases[] = {{0, 0}, {20000, 10000}, {20001, 10000}, {88000, 0}, {200000, 0}, {-6, 0}};
  for (const Case& c : cases) {
    kuSound::Reset();
    open_pack();
    int n = kuSound::LoadStream("loop.wav", c.offset_bytes);
    ASSERT_EQ(n, 0);
    EXPECT_EQ(object(n).stream.loop_position - object(n).stream.start,
              static_cast<std::uint32_t>(2 * c.loop_frame)) << c.offset_bytes;
    kuSound::PlayLoop(n, -1);
    Stereo out = run(400);  // 20 s: more than three passes
    int expected = 0;
    for (size_t t = 0; t < out.size(); ++t) {
      ASSERT_EQ(value(out.left[t]), named(expected)) << "offset " << c.offset_bytes << " frame " << t;
      if (++expected == frames) expected = c.loop_frame;
    }
  }
}

TEST_F(StreamsTest, RefillsComeInTimeWhenFrameStepsAreFarApart) {
  // Steps of 0.8 s: the chunk written at 3.75 s of the ring ends at its end, and no step sees the
  // play position inside it; the next step, after the wrap, sees the position below the one of
  // the refill before and refills.
  const int frames = 44000;  // 5.5 s
  pack("loop.wav", named_frames(frames));
  open_pack();
  int n = kuSound::LoadStream("loop.wav", 0);
  kuSound::PlayLoop(n, -1);
  std::vector<float> left;
  for (int step = 0; step < 25; ++step) {
    ASSERT_EQ(kuSound::Streaming(), 1);
    Stereo out = render_frames(6400);
    left.insert(left.end(), out.left.begin(), out.left.end());
  }
  for (size_t t = 0; t < left.size(); ++t)
    ASSERT_EQ(value(left[t]), named(static_cast<int>(t % frames))) << "frame " << t;
}

TEST_F(StreamsTest, TheLastOneToTwoChunksComeAsTwoHalves) {
  // 8-bit: 8000 bytes a second, chunks of 16000. 44001 bytes: after the chunk read at load
  // 28001 remain, between one and two chunks, which come as 14000 and 14001.
  std::vector<std::uint8_t> data(44001);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(0x81 + i % 120);
  pack_bytes("tail.wav", 8, data);
  open_pack();
  int n = kuSound::LoadStream("tail.wav", 0);
  ASSERT_EQ(n, 0);
  kuSound::Play(n, -1);
  std::vector<std::uint32_t> consumed{object(n).stream.consumed};
  std::vector<float> left;
  for (int i = 0; i < 200; ++i) {
    kuSound::Streaming();
    if (object(n).stream.consumed != consumed.back()) consumed.push_back(object(n).stream.consumed);
    Stereo out = render_frames(kStep);
    left.insert(left.end(), out.left.begin(), out.left.end());
  }
  // 16000 at load, then 14000, then 14001 reaches the end (consumed goes back to the loop start,
  // 0), then the silent chunk counts another 16000.
  ASSERT_GE(consumed.size(), 4u);
  EXPECT_EQ(consumed[0], 16000u);
  EXPECT_EQ(consumed[1], 16000u + 14000u);
  EXPECT_EQ(consumed[2], 0u);
  EXPECT_EQ(consumed[3], 16000u);
  for (size_t i = 0; i < data.size(); ++i)
    ASSERT_FLOAT_EQ(left[i], (data[i] - 128) / 128.0f) << "byte " << i;
  // The silence of 8-bit samples is 0x80: nothing but zero after the end.
  EXPECT_EQ(sound_test::peak(left, data.size()), 0.0f);
}

TEST_F(StreamsTest, StoppedStreamIsNotRefilledAndRestartsFromTheFirstSample) {
  pack("six.wav", named_frames(48000));
  open_pack();
  int n = kuSound::LoadStream("six.wav", 0);
  kuSound::PlayLoop(n, -1);
  run(50);
  kuSound::Stop(n, -1);
  const kuSound::StreamRecord before = object(n).stream;
  Stereo out = run(100);
  EXPECT_EQ(sound_test::peak(out.left), 0.0f);
  EXPECT_EQ(object(n).stream.read_position, before.read_position);
  EXPECT_EQ(object(n).stream.consumed, before.consumed);
  EXPECT_EQ(object(n).stream.write_position, before.write_position);
  kuSound::Play(n, -1);
  out = run(100);
  for (int i = 0; i < 100 * kStep; ++i) ASSERT_EQ(value(out.left[i]), named(i)) << "frame " << i;
}

TEST_F(StreamsTest, TwoStreamsInOnePackEachReadFromTheirOwnPosition) {
  pack("a.wav", named_frames(48000));
  pack("b.wav", named_frames(44000, -1));
  open_pack();
  int a = kuSound::LoadStream("a.wav", 0);
  int b = kuSound::LoadStream("b.wav", 0);
  ASSERT_EQ(a, 0);
  ASSERT_EQ(b, 1);
  kuSound::PanLeft(a, -1);
  kuSound::PanRight(b, -1);
  kuSound::PlayLoop(a, -1);
  run(37);  // b starts later
  kuSound::PlayLoop(b, -1);
  Stereo out = run(300);
  for (size_t t = 0; t < out.size(); ++t) {
    ASSERT_EQ(value(out.left[t]), named(static_cast<int>((t + 37 * kStep) % 48000))) << "a at " << t;
    ASSERT_EQ(value(out.right[t]), -named(static_cast<int>(t % 44000))) << "b at " << t;
  }
  // Started together, both are refilled in the same pass.
  kuSound::Play(a, -1);
  kuSound::Play(b, -1);
  EXPECT_EQ(kuSound::Streaming(), 1);
  EXPECT_EQ(object(a).stream.consumed, 64000u);
  // b's 88000 bytes end in two halves of the 56000 left after the first chunk.
  EXPECT_EQ(object(b).stream.consumed, 32000u + 28000u);
}

TEST_F(StreamsTest, StreamsComeBackAfterRestore) {
  pack("six.wav", named_frames(48000));
  open_pack();
  int n = kuSound::LoadStream("six.wav", 4000);
  ASSERT_EQ(n, 0);
  kuSound::SetVolume(n, -6, -1);
  kuSound::SetPack("");
  kuSound::Release();
  kuSound::Restore();
  EXPECT_EQ(object(n).stream.data_size, 96000u);
  EXPECT_EQ(object(n).stream.loop_position - object(n).stream.start, 4000u);
  EXPECT_EQ(kuSound::mixer().volume(object(n).mix[0].buffer), -600);
  kuSound::PlayLoop(n, -1);
  Stereo out = run(2);
  EXPECT_NEAR(out.left[5], named(5) / 32768.0 * sound_test::gain_of(-600), 1e-6);
}

TEST_F(StreamsTest, LoaderFailuresReport) {
  pack("six.wav", named_frames(48000));
  start(kRate);
  EXPECT_EQ(kuSound::LoadStream("six.wav", 0), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadStream : パックファイル名が指定されていません");
  kuSound::SetPack("stream.pak");
  EXPECT_EQ(kuSound::LoadStream("seven.wav", 0), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadStream : WAVEファイルを読み込めません");
  EXPECT_EQ(kuSound::LoadStream("abcdefghijklmnopqrstuvwxyz12345.wav", 0), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadStream : ファイル名が長すぎます");
  EXPECT_EQ(object(0).in_use, 0);
  // A refill whose pack has gone reports and ends the pass; the ring plays on.
  int n = kuSound::LoadStream("six.wav", 0);
  kuSound::Play(n, -1);
  std::filesystem::remove(path("stream.pak"));
  EXPECT_EQ(kuSound::Streaming(), 0);
  EXPECT_EQ(last_error(), "kuSound::Streaming : パックファイル名が指定されていません");
  EXPECT_TRUE(kuSound::mixer().playing(object(n).mix[0].buffer));
}

}  // namespace
