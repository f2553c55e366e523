// The SDL backend's sound device: a tone played through SDL's disk driver is found in its file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "platform/os.h"
#include "sound_fixture.h"

namespace {

using sound_test::pcm16;
using sound_test::read_file;
using sound_test::SoundTest;
using sound_test::wav_bytes;

class SdlAudioTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    platform::select_backend(platform::Backend::Sdl);
  }
  void TearDown() override {
    kuSound::Reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    kuHeadless::select();
    SoundTest::TearDown();
  }
};

TEST_F(SdlAudioTest, ToneThroughTheDiskDriverIsInTheRecordedFile) {
  const std::string recording = path("out.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  ASSERT_EQ(kuSound::Init(), 1);
  kuSound::ClearTable();
  // A quarter second of 1 kHz at the device's own rate, quieter on the right.
  const int rate = kuSound::mixer().output_rate();
  ASSERT_GT(rate, 0);
  const int frames = rate / 4;
  std::vector<int> tone;
  for (int i = 0; i < frames; ++i)
    tone.push_back(static_cast<int>(std::lround(12000.0 * std::sin(2.0 * M_PI * 1000.0 * (i + 0.5) / rate))));
  // The SDL backend's program directory is the test program's own.
  const std::string name = "disk_tone_" + std::to_string(::getpid()) + ".wav";
  const std::filesystem::path beside = platform::os().program_directory() + name;
  sound_test::write_file(beside, wav_bytes(1, rate, 16, pcm16(tone)));
  int n = kuSound::LoadObject(name.c_str(), 1);
  std::filesystem::remove(beside);
  ASSERT_EQ(n, 0);
  kuSound::SetPan(n, -6, 0);
  kuSound::Play(n, 0);
  platform::os().sleep_ms(700);
  kuSound::Release();
  // The file holds float stereo frames: silence, then the tone sample for sample, then silence.
  std::vector<std::uint8_t> bytes = read_file(recording);
  std::vector<float> samples(bytes.size() / 4);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
  ASSERT_GT(samples.size(), static_cast<size_t>(2 * frames));
  size_t start = 0;
  while (start < samples.size() && samples[start] == 0.0f) ++start;
  ASSERT_LT(start + 2 * frames, samples.size()) << "the tone is not all in the file";
  ASSERT_EQ(start % 2, 0u);
  const float right_gain = static_cast<float>(sound_test::gain_of(-600));
  for (int i = 0; i < frames; ++i) {
    ASSERT_EQ(samples[start + 2 * i], tone[i] / 32768.0f) << "frame " << i;
    ASSERT_FLOAT_EQ(samples[start + 2 * i + 1], tone[i] / 32768.0f * right_gain) << "frame " << i;
  }
  for (size_t i = start + 2 * frames; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0.0f) << i;
}

TEST_F(SdlAudioTest, PlaySystemPlaysTheFileToItsEndThroughADeviceOfItsOwn) {
  const std::string recording = path("system.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  // The device's rate, learnt from an opening given back at once (without a device held, the
  // call opens one of its own and leaves nothing open: the recording stays as it played).
  ASSERT_EQ(kuSound::Init(), 1);
  const int rate = kuSound::mixer().output_rate();
  kuSound::Reset();
  const int frames = rate * 3 / 10;
  std::vector<int> chime;
  for (int i = 0; i < frames; ++i) chime.push_back(((i * 37) % 20000) - 10000);
  write("chime.wav", wav_bytes(1, rate, 16, pcm16(chime)));
  const std::uint32_t before = platform::os().clock_ms();
  kuSound::PlaySystem(path("chime.wav").c_str());
  EXPECT_GE(platform::os().clock_ms() - before, 300u);
  EXPECT_FALSE(kuSound::sound.device_open);
  std::vector<std::uint8_t> bytes = read_file(recording);
  std::vector<float> samples(bytes.size() / 4);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
  size_t start = 0;
  while (start < samples.size() && samples[start] == 0.0f) ++start;
  ASSERT_LE(start + 2 * frames, samples.size()) << "the file did not play to its end";
  for (int i = 0; i < frames; ++i) {
    ASSERT_EQ(samples[start + 2 * i], chime[i] / 32768.0f) << "frame " << i;
    ASSERT_EQ(samples[start + 2 * i + 1], chime[i] / 32768.0f) << "frame " << i;
  }
}

TEST_F(SdlAudioTest, DummyDriverIsNoDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(kuSound::Init(), 0);
  kuSound::ClearTable();
  write("tone.wav", wav_bytes(1, 22050, 16, pcm16({1, 2, 3})));
  EXPECT_EQ(kuSound::LoadObject("tone.wav", 1), -1);
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

}  // namespace
