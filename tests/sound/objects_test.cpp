// Sound objects through kuSound: loading, mix buffers, round robin, echoes, controls, the device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sound_fixture.h"

namespace {

using sound_test::gain_of;
using sound_test::pcm16;
using sound_test::peak;
using sound_test::render_frames;
using sound_test::SoundTest;
using sound_test::Stereo;
using sound_test::wav_bytes;

constexpr int kRate = 48000;

// Frame i of a "ramp" sound holds 1 + i: what plays shows which frame of which play it is.
std::vector<int> ramp(int frames) {
  std::vector<int> v;
  for (int i = 0; i < frames; ++i) v.push_back(1 + i);
  return v;
}

std::vector<int> constant(int frames, int value) { return std::vector<int>(frames, value); }

class ObjectsTest : public SoundTest {
 protected:
  int load(const std::string& name, const std::vector<int>& samples, int mix, int rate = kRate) {
    write(name, wav_bytes(1, rate, 16, pcm16(samples)));
    return kuSound::LoadObject(name.c_str(), mix);
  }
  const kuSound::SoundObject& object(int number) { return kuSound::sound.objects[number]; }
};

TEST_F(ObjectsTest, MixRequestsGiveThatManyOverlappingBuffers) {
  start();
  struct Case {
    int mix;
    int buffers;  // 0: refused
    int echo_state;
  } cases[] = {
      {10, 10, 0}, {-10, 10, -1}, {11, 0, 0}, {-11, 0, 0}, {1, 1, -1}, {0, 1, -1}, {-2, 2, -1}, {2, 2, 0},
  };
  for (const Case& c : cases) {
    kuSound::Reset();
    start();
    kuHeadless::clear_message_boxes();
    int n = load("c.wav", constant(4800, 1000), c.mix);
    if (c.buffers == 0) {
      EXPECT_EQ(n, -1) << c.mix;
      EXPECT_EQ(last_error(), "kuSound::LoadObject : ミックス数が多過ぎます") << c.mix;
      continue;
    }
    ASSERT_EQ(n, 0) << c.mix;
    EXPECT_EQ(object(n).mix_count, c.buffers) << c.mix;
    EXPECT_EQ(object(n).echo_state, c.echo_state) << c.mix;
    // Every buffer played by the round robin sounds at once: the level adds up per buffer; one
    // play more than there are buffers restarts the first and adds nothing.
    for (int i = 0; i <= c.buffers; ++i) kuSound::Play(n, -1);
    Stereo out = render_frames(100);
    EXPECT_FLOAT_EQ(out.left[50] * 32768.0f, 1000.0f * c.buffers) << c.mix;
  }
}

TEST_F(ObjectsTest, EchoUnavailableForOneZeroAndNegativeRequests) {
  kuSystem::shell.frame_time = 0.025f;
  for (int mix : {1, 0, -1, -2, -4}) {
    kuSound::Reset();
    start();
    int n = load("e.wav", constant(480, 8000), mix);
    ASSERT_EQ(n, 0);
    EXPECT_EQ(object(n).echo_state, -1) << mix;
    // Play with -2 is then a plain round-robin play: one burst, no echo however long Echo runs.
    kuSound::Play(n, kuSound::kNextMix);
    EXPECT_EQ(object(n).next_mix, object(n).mix_count > 1 ? 1 : 0) << mix;
    std::vector<float> left;
    for (int frame = 0; frame < 20; ++frame) {
      Stereo out = render_frames(1200);
      left.insert(left.end(), out.left.begin(), out.left.end());
      kuSound::Echo(n, 100, 3, 6);
    }
    EXPECT_FLOAT_EQ(peak(left, 0, 480), 8000 / 32768.0f) << mix;
    EXPECT_EQ(peak(left, 480), 0.0f) << mix;
  }
}

TEST_F(ObjectsTest, RoundRobinUsesBuffersInTurnAndRestartsTheFirst) {
  start();
  const int frames = 4800;
  int n = load("r.wav", ramp(frames), 3);
  ASSERT_EQ(n, 0);
  // Plays at 0, 480, 960 and 1440 frames: buffers 0, 1, 2, then 0 again from its start.
  std::vector<float> left;
  for (int play = 0; play < 4; ++play) {
    EXPECT_EQ(object(n).next_mix, play % 3);
    kuSound::Play(n, -1);
    Stereo out = render_frames(480);
    left.insert(left.end(), out.left.begin(), out.left.end());
  }
  Stereo out = render_frames(480);
  left.insert(left.end(), out.left.begin(), out.left.end());
  auto value = [&](int since) { return since >= 0 && since < frames ? 1 + since : 0; };
  for (int t = 0; t < static_cast<int>(left.size()); ++t) {
    // Buffer 0 played from 0, cut at 1440 and played again from there.
    int b0 = t < 1440 ? value(t) : value(t - 1440);
    int expected = b0 + value(t - 480) + value(t - 960);
    ASSERT_FLOAT_EQ(left[t] * 32768.0f, static_cast<float>(expected)) << "frame " << t;
  }
  // Mix buffer 0's position is that of the restarted play.
  EXPECT_EQ(kuSound::GetPosition(n), 2u * 960);
}

TEST_F(ObjectsTest, EchoesComeEveryIntervalEachAttenuationQuieter) {
  start();
  kuSystem::shell.frame_time = 0.025f;  // 1200 frames a frame step
  int n = load("echo.wav", constant(2400, 16000), 4);
  ASSERT_EQ(n, 0);
  kuSound::Play(n, kuSound::kNextMix);
  EXPECT_EQ(object(n).echo_state, 1);
  std::vector<float> left;
  for (int frame = 0; frame < 24; ++frame) {
    Stereo out = render_frames(1200);
    left.insert(left.end(), out.left.begin(), out.left.end());
    kuSound::Echo(n, 100, 3, 6);
  }
  // Bursts of 50 ms start every 100 ms (4800 frames): full, -6, -12, -18 dB; then nothing.
  const double expected[] = {1.0, gain_of(-600), gain_of(-1200), gain_of(-1800)};
  for (int k = 0; k < 4; ++k) {
    const size_t begin = static_cast<size_t>(k) * 4800;
    EXPECT_NEAR(peak(left, begin, begin + 2400), 16000 / 32768.0 * expected[k], 1e-5) << "echo " << k;
    EXPECT_EQ(peak(left, begin + 2400, begin + 4800), 0.0f) << "after echo " << k;
    EXPECT_GT(std::fabs(left[begin]), 0.0f) << "echo " << k << " starts on time";
    if (begin > 0) {
      EXPECT_EQ(left[begin - 1], 0.0f) << "echo " << k << " starts no earlier";
    }
  }
  EXPECT_EQ(peak(left, 4 * 4800), 0.0f);
  EXPECT_EQ(object(n).echo_state, 0);
  // Idle: Echo does nothing until the next play with -2.
  for (int frame = 0; frame < 10; ++frame) kuSound::Echo(n, 100, 3, 6);
  EXPECT_EQ(peak(render_frames(4800).left), 0.0f);
  kuSound::Play(n, kuSound::kNextMix);
  EXPECT_EQ(object(n).echo_state, 1);
  // The echo restart put every buffer back to full volume.
  for (int j = 0; j < 4; ++j) EXPECT_EQ(object(n).mix[j].volume, 0) << j;
  // Stopping one buffer leaves the echo running; stopping them all ends it, and no echo follows.
  kuSound::Stop(n, 0);
  EXPECT_EQ(object(n).echo_state, 1);
  kuSound::Stop(n, -1);
  EXPECT_EQ(object(n).echo_state, 0);
  for (int frame = 0; frame < 10; ++frame) kuSound::Echo(n, 100, 3, 6);
  EXPECT_EQ(peak(render_frames(4800).left), 0.0f);
}

TEST_F(ObjectsTest, EchoPanSweepsTheEchoesBetweenLimits) {
  start();
  kuSystem::shell.frame_time = 0.025f;
  int n = load("echo.wav", constant(2400, 16000), 4);
  kuSound::Play(n, kuSound::kNextMix);
  render_frames(4800);  // the first play is over
  const int direction = object(n).echo_pan_direction;
  ASSERT_TRUE(direction == 1 || direction == -1);
  // Sweep 20: the pan moves 0.025 x 100 x 20 = 50 per echo, so it stops at the 30 limit and
  // turns: the first echo is panned 30 dB to one side.
  for (int frame = 0; frame < 4; ++frame) kuSound::EchoPan(n, 100, 3, 6, 20);
  EXPECT_EQ(object(n).mix[1].pan, direction * 3000);
  EXPECT_EQ(object(n).echo_pan_direction, -direction);
  Stereo out = render_frames(1200);
  const float near = 16000 / 32768.0f * static_cast<float>(gain_of(-600));
  const float far = near * static_cast<float>(gain_of(-3000));
  EXPECT_NEAR(peak(direction > 0 ? out.right : out.left), near, 1e-5);
  EXPECT_NEAR(peak(direction > 0 ? out.left : out.right), far, 1e-5);
}

TEST_F(ObjectsTest, FrequencyVolumeAndPanClamp) {
  start();
  int n = load("f.wav", constant(48000, 16000), 1, 22050);
  ASSERT_EQ(n, 0);
  const auto& m = object(n).mix[0];
  EXPECT_EQ(object(n).base_frequency, 22050u);
  kuSound::AddFrequency(n, -300, 0);
  EXPECT_EQ(m.frequency, 100u);
  kuSound::AddFrequency(n, -5, 0);
  EXPECT_EQ(m.frequency, 100u);
  kuSound::AddFrequency(n, 2000, 0);
  EXPECT_EQ(m.frequency, 100000u);
  kuSound::SetFrequency(n, 10, 0);
  EXPECT_EQ(m.frequency, 23050u);
  kuSound::SetFrequency(n, -1000, 0);
  EXPECT_EQ(m.frequency, 100u);
  kuSound::ResetFrequency(n, 0);
  EXPECT_EQ(m.frequency, 22050u);
  EXPECT_EQ(kuSound::mixer().frequency(m.buffer), 22050u);
  kuSound::SetVolume(n, 5, 0);
  EXPECT_EQ(m.volume, 0);
  kuSound::SetVolume(n, -120, 0);
  EXPECT_EQ(m.volume, -10000);
  kuSound::AddVolume(n, 50, 0);
  EXPECT_EQ(m.volume, -5000);
  kuSound::SetPan(n, 150, 0);
  EXPECT_EQ(m.pan, 10000);
  kuSound::AddPan(n, -250, 0);
  EXPECT_EQ(m.pan, -10000);
  kuSound::PanRight(n, 0);
  EXPECT_EQ(m.pan, 10000);
  // What plays: -50 dB on the right only (a pan of +100 dB silences the left).
  kuSound::ResetFrequency(n, 0);
  kuSound::PlayLoop(n, 0);
  Stereo out = render_frames(4800);
  EXPECT_EQ(peak(out.left), 0.0f);
  EXPECT_NEAR(peak(out.right, 100), 16000 / 32768.0 * gain_of(-5000), 1e-6);
  kuSound::SetVolume(n, -120, 0);
  EXPECT_EQ(peak(render_frames(480).right), 0.0f);
  kuSound::ResetVolume(n, 0);
  kuSound::ResetPan(n, 0);
  out = render_frames(4800);
  EXPECT_NEAR(peak(out.left, 100), 16000 / 32768.0, 1e-3);
  EXPECT_NEAR(peak(out.right, 100), 16000 / 32768.0, 1e-3);
}

TEST_F(ObjectsTest, SelectFormatKeepsNumbersAndSettings) {
  start();
  int a = load("a.wav", constant(4800, 1000), 3);
  int b = load("b.wav", constant(4800, 2000), 1, 22050);
  ASSERT_EQ(a, 0);
  ASSERT_EQ(b, 1);
  kuSound::SetVolume(a, -12, 1);
  kuSound::SetPan(a, 7, 2);
  kuSound::SetFrequency(b, 30, 0);
  kuSound::Play(a, -1);  // next mix 1
  ASSERT_EQ(kuSound::SelectFormat(2, 22, 16), 1);
  const platform::audio::PcmFormat f = kuSound::mixer().mix_format();
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.rate, 22050);
  EXPECT_EQ(f.bits, 16);
  EXPECT_EQ(f.block_align(), 4);
  EXPECT_EQ(f.block_align() * f.rate, 4 * 22050);
  // Same numbers, same settings in the table and in the new buffers, same cursor.
  EXPECT_EQ(object(a).next_mix, 1);
  EXPECT_EQ(object(a).mix[1].volume, -1200);
  EXPECT_EQ(kuSound::mixer().volume(object(a).mix[1].buffer), -1200);
  EXPECT_EQ(kuSound::mixer().pan(object(a).mix[2].buffer), 700);
  EXPECT_EQ(object(b).mix[0].frequency, 25050u);
  EXPECT_EQ(kuSound::mixer().frequency(object(b).mix[0].buffer), 25050u);
  EXPECT_STREQ(object(b).name, "b.wav");
  // The new buffers are silent until played; then they play in the new format.
  EXPECT_EQ(peak(render_frames(480).left), 0.0f);
  kuSound::Play(a, 0);
  Stereo out = render_frames(2400);
  EXPECT_NEAR(out.left[1200] * 32768.0f, 1000.0f, 2.0f);
  // A format the device cannot take is reported.
  EXPECT_EQ(kuSound::SelectFormat(2, 44, 24), 0);
  EXPECT_EQ(last_error(), "kuSound::SelectFormat : 再生フォーマットを変更できません");
}

TEST_F(ObjectsTest, PauseTwiceResumesALoopAtItsPosition) {
  start();
  int n = load("p.wav", ramp(1000), 1);
  kuSound::PlayLoop(n, -1);
  render_frames(1700);  // one loop and 700 frames
  kuSound::Pause(n, -1);
  EXPECT_EQ(kuSound::GetPosition(n), 2u * 700);
  EXPECT_EQ(peak(render_frames(500).left), 0.0f);
  EXPECT_EQ(kuSound::GetPosition(n), 2u * 700);
  kuSound::Pause(n, -1);
  Stereo out = render_frames(600);
  for (int i = 0; i < 600; ++i)
    ASSERT_FLOAT_EQ(out.left[i] * 32768.0f, 1.0f + (700 + i) % 1000) << "frame " << i;
}

TEST_F(ObjectsTest, TableHoldsSeventyAndReusesTheLowestFreeNumber) {
  start();
  write("s.wav", wav_bytes(1, kRate, 16, pcm16({1, 2, 3, 4})));
  for (int i = 0; i < kuSound::kObjects; ++i) ASSERT_EQ(kuSound::LoadObject("s.wav", 1), i);
  EXPECT_EQ(kuSound::LoadObject("s.wav", 1), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadObject : オブジェクト数が多過ぎます");
  kuSound::ReleaseObject(5);
  EXPECT_EQ(object(5).in_use, 0);
  EXPECT_EQ(object(5).mix[0].buffer, kuSound::kNoBuffer);
  EXPECT_EQ(kuSound::LoadObject("s.wav", 1), 5);
}

TEST_F(ObjectsTest, LoadFailuresReportAndLeaveTheObjectFree) {
  start();
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"missing.wav", "kuSound::LoadObject : WAVEリソースが見つかりません"},
      {"abcdefghijklmnopqrstuvwxyz1.wav", "kuSound::LoadObject : ファイル名またはリソース名が長すぎます"},
      {"adpcm.wav", "kuSound::LoadObject : サウンドバッファが生成できません"},
      {"empty.wav", "kuSound::LoadObject : サウンドバッファが生成できません"},
  };
  // A non-PCM file reads as a WAV but the device cannot play it; an empty "data" chunk makes no
  // buffer.
  write("adpcm.wav", sound_test::wav_bytes_tagged(2, 1, kRate, 8, std::vector<std::uint8_t>(32, 7),
                                                  std::vector<std::uint8_t>(64, 0x11)));
  write("empty.wav", wav_bytes(1, kRate, 16, {}));
  for (const Case& c : cases) {
    EXPECT_EQ(kuSound::LoadObject(c.name, 3), -1) << c.name;
    EXPECT_EQ(last_error(), c.message) << c.name;
    EXPECT_EQ(object(0).in_use, 0) << c.name;
    for (int j = 0; j < kuSound::kMixBuffers; ++j) EXPECT_EQ(object(0).mix[j].buffer, kuSound::kNoBuffer);
  }
  // A 30-character name is fine.
  write("abcdefghijklmnopqrstuvwxyz.wav", wav_bytes(1, kRate, 16, pcm16({1, 2})));
  EXPECT_EQ(kuSound::LoadObject("abcdefghijklmnopqrstuvwxyz.wav", 1), 0);
}

TEST_F(ObjectsTest, ControlsIgnoreNumbersAndMixIndicesThatNameNothing) {
  start();
  int n = load("c.wav", constant(4800, 1000), 2);
  const int bad_numbers[] = {-1, 70, 1000, 3};
  for (int bad : bad_numbers) {
    kuSound::Play(bad, -1);
    kuSound::PlayLoop(bad, 0);
    kuSound::SetVolume(bad, -10, -1);
    kuSound::Pause(bad, -1);
    EXPECT_EQ(kuSound::GetPosition(bad), 0u) << bad;
  }
  // Mix index 2 and above do not exist for a mix count of 2.
  kuSound::Play(n, 2);
  kuSound::Play(n, 9);
  kuSound::SetVolume(n, -10, 5);
  EXPECT_EQ(peak(render_frames(480).left), 0.0f);
  EXPECT_EQ(object(n).mix[0].volume, 0);
  EXPECT_EQ(object(n).mix[1].volume, 0);
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

TEST_F(ObjectsTest, ReleaseAndRestoreKeepTheTableAndTouchNothingBetween) {
  start();
  int n = load("c.wav", constant(4800, 1000), 2);
  kuSound::SetVolume(n, -6, 1);
  kuSound::Release();
  EXPECT_FALSE(kuHeadless::audio_open());
  EXPECT_EQ(object(n).mix[0].buffer, kuSound::kNoBuffer);
  // Given back: every operation does nothing.
  kuSound::Play(n, -1);
  kuSound::SetVolume(n, -20, -1);
  EXPECT_EQ(kuSound::LoadObject("c.wav", 1), -1);
  kuSound::ReleaseObject(n);
  EXPECT_EQ(kuSound::GetPosition(n), 0u);
  EXPECT_EQ(object(n).mix[1].volume, -600);
  kuSound::Restore();
  EXPECT_TRUE(kuHeadless::audio_open());
  EXPECT_EQ(object(n).in_use, 1);
  EXPECT_EQ(kuSound::mixer().volume(object(n).mix[1].buffer), -600);
  kuSound::Play(n, 1);
  EXPECT_NEAR(render_frames(480).left[100] * 32768.0f, 1000.0f * gain_of(-600), 0.01);
}

TEST_F(ObjectsTest, WithoutADeviceTheGameRunsSilently) {
  kuHeadless::set_audio_device(false);
  EXPECT_EQ(kuSound::Init(), 0);
  kuSound::ClearTable();
  write("c.wav", wav_bytes(1, kRate, 16, pcm16({1, 2})));
  EXPECT_EQ(kuSound::LoadObject("c.wav", 1), -1);
  EXPECT_EQ(kuSound::LoadObject("missing.wav", 20), -1);
  kuSound::Play(0, -1);
  EXPECT_EQ(kuSound::SelectFormat(2, 22, 16), 1);
  EXPECT_EQ(kuSound::Streaming(), 0);
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
  // The beep is the platform's own then.
  kuSound::Beep();
  EXPECT_EQ(kuHeadless::beeps(), 1);
}

TEST_F(ObjectsTest, BeepIsAShortToneThroughTheDevice) {
  start();
  kuSound::Beep();
  EXPECT_EQ(kuHeadless::beeps(), 0);
  Stereo out = render_frames(9600);
  // 120 ms of tone, then silence.
  EXPECT_GT(peak(out.left, 0, 5760), 0.2f);
  EXPECT_EQ(peak(out.left, 5800), 0.0f);
}

TEST_F(ObjectsTest, PlaySystemPlaysTheFileAndRestoresTheTable) {
  start();
  int n = load("c.wav", constant(4800, 1000), 2);
  kuSound::SetPan(n, 20, 0);
  // Half a second of sound: the call returns when it has played.
  write("chime.wav", wav_bytes(1, 8000, 8, std::vector<std::uint8_t>(4000, 0xC0)));
  const int opens = kuHeadless::audio_opens();
  const std::uint32_t before = kuHeadless::clock();
  kuSound::PlaySystem(path("chime.wav").c_str());
  EXPECT_GE(kuHeadless::clock() - before, 500u);
  EXPECT_EQ(kuHeadless::audio_opens(), opens + 2);  // its own, then Restore's
  EXPECT_TRUE(kuHeadless::audio_open());
  EXPECT_EQ(object(n).in_use, 1);
  EXPECT_EQ(kuSound::mixer().pan(object(n).mix[0].buffer), 2000);
}

}  // namespace
