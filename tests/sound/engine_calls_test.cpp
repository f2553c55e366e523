// The sound engine where the rest of the engine calls it: display set-up, shutdown, error reports.
#include <gtest/gtest.h>

#include <vector>

#include "ku/draw/core.h"
#include "sound_fixture.h"

namespace {

using sound_test::pcm16;
using sound_test::peak;
using sound_test::render_frames;
using sound_test::SoundTest;
using sound_test::Stereo;
using sound_test::wav_bytes;

// Drives the sound engine through display set-up, quitting and error reports instead of by direct
// sound calls alone. Each test opens a small display, which opens the audio device if the headless
// backend offers one, then checks the shared sound table and the backend's records. Tests that
// need a sound load the short file written during set-up.
class EngineCallsTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    kuSystem::shell.full_screen = 0;
    // A tenth of a second of mono at a constant 1000, so whichever frame is rendered at full
    // volume must read 1000.
    write("c.wav", wav_bytes(1, 48000, 16, pcm16(std::vector<int>(4800, 1000))));
  }
  void TearDown() override {
    // Runs even when an ASSERT ends a test early, so the display is released before the base
    // fixture's teardown.
    kuDraw::ReleaseScreen();
    SoundTest::TearDown();
  }
  const kuSound::SoundObject& object(int number) { return kuSound::sound.objects[number]; }
};

TEST_F(EngineCallsTest, DisplaySetUpOpensTheDeviceWithTheTableAtItsStart) {
  // Left over from an earlier display: an object in use with settings of its own.
  ASSERT_EQ(kuSound::Init(), 1);
  // Three mixes and a lowered volume differ from the start values, so the checks for one mix at
  // volume 0 below prove a reset.
  ASSERT_EQ(kuSound::LoadObject("c.wav", 3), 0);
  kuSound::SetVolume(0, -10, 0);
  // Counted after Init, so the one extra open belongs to Screen.
  const int opens = kuHeadless::audio_opens();
  ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
  EXPECT_TRUE(kuHeadless::audio_open());
  EXPECT_EQ(kuHeadless::audio_opens(), opens + 1);
  EXPECT_EQ(kuSound::sound.ready, 1);
  EXPECT_EQ(object(0).in_use, 0);
  EXPECT_EQ(object(0).mix_count, 1);
  EXPECT_EQ(object(0).mix[0].volume, 0);
  EXPECT_EQ(object(0).name[0], '\0');
  // The fresh table plays what is loaded into it.
  ASSERT_EQ(kuSound::LoadObject("c.wav", 1), 0);
  kuSound::Play(0, -1);
  EXPECT_FLOAT_EQ(render_frames(10).left[5] * 32768.0f, 1000.0f);
}

TEST_F(EngineCallsTest, DisplaySetUpWithoutADeviceRunsSilently) {
  kuHeadless::set_audio_device(false);
  ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
  EXPECT_FALSE(kuHeadless::audio_open());
  EXPECT_EQ(kuSound::sound.ready, 0);
  EXPECT_EQ(kuSound::LoadObject("c.wav", 1), -1);
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

TEST_F(EngineCallsTest, QuitGivesTheDeviceBackAndKeepsTheTable) {
  ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
  ASSERT_EQ(kuSound::LoadObject("c.wav", 2), 0);
  kuSound::PlayLoop(0, -1);
  ASSERT_TRUE(kuHeadless::audio_open());
  EXPECT_EQ(kuSystem::Quit(), 1);
  EXPECT_FALSE(kuHeadless::audio_open());
  // Quitting drops the buffer, but the object's in-use flag and name stay.
  EXPECT_EQ(object(0).mix[0].buffer, kuSound::kNoBuffer);
  EXPECT_EQ(object(0).in_use, 1);
  EXPECT_STREQ(object(0).name, "c.wav");
}

TEST_F(EngineCallsTest, ErrorReportBeepsThroughTheDeviceOrThePlatform) {
  struct Case {
    bool device;
    int platform_beeps;
    bool tone;
  } cases[] = {{true, 0, true}, {false, 1, false}};
  for (const Case& c : cases) {
    // Beeps and message boxes would otherwise add up across the two cases.
    kuHeadless::reset_engine();
    kuHeadless::set_program_directory(temp_.dir());
    kuHeadless::set_audio_device(c.device);
    ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
    EXPECT_EQ(kuSystem::Error("kuSound::LoadObject", "WAVEリソースが見つかりません", 0), 0);
    ASSERT_EQ(kuHeadless::message_boxes().size(), 1u);
    EXPECT_EQ(kuHeadless::beeps(), c.platform_beeps) << c.device;
    if (c.tone) {
      // The beep's tone sounds from the first frame on.
      Stereo out = render_frames(4800);
      EXPECT_GT(peak(out.left, 0, 480), 0.01f);
      EXPECT_GT(peak(out.left, 2400, 4800), 0.2f);
    }
    kuDraw::ReleaseScreen();
  }
}

}  // namespace
