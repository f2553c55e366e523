// The sound scenes of ku-gallery make sound while one plays and are silent after it stops; the
// level meters follow; the stream loops past its end after its intro; the song's flags show.
#include <algorithm>
#include <cmath>

#include "gallery.h"
#include "gallery_fixture.h"
#include "ku/headless.h"
#include "ku/headless/sound.h"
#include "ku/sound.h"
#include "ku/system.h"

namespace {

constexpr int kSoundScene = 9, kSoundPackScene = 10, kStreamScene = 11, kMidiScene = 12;
// The left meter's bar near its bottom (meter_draw at x 690, y 120, height 420).
constexpr int kMeterX = 700, kMeterY = 530;

bool meter_lit(std::uint32_t rgb) {
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return g > 150 && r < 140 && b < 100;
}

class GallerySound : public GalleryTest {
 protected:
  // Frames with the audio they would play in between (one frame, then 1/60 s of sound).
  float play_for(int frame_count) {
    float peak = 0;
    for (int i = 0; i < frame_count; ++i) {
      frames(1);
      peak = std::max(peak, audio_peak(16));
    }
    return peak;
  }
};

TEST_F(GallerySound, SoundObjectLoopsUntilStoppedAndTheMeterFollows) {
  start();
  open_scene(kSoundScene);
  EXPECT_EQ(audio_peak(200), 0.0f) << "sound before any play";
  // The chord (third sound) looping.
  tap(kuSystem::kVkDown);
  tap(kuSystem::kVkDown);
  tap('L');
  EXPECT_GT(play_for(60), 0.1f) << "no sound while the chord loops";
  EXPECT_TRUE(meter_lit(screen(kMeterX, kMeterY))) << std::hex << screen(kMeterX, kMeterY);
  tap('S');
  play_for(2);
  EXPECT_EQ(play_for(30), 0.0f) << "sound after Stop";
  EXPECT_FALSE(meter_lit(screen(kMeterX, kMeterY)));
  // Panned fully left (K) the right channel is silent and the left plays.
  tap('K');
  tap('L');
  play_for(2);
  std::vector<float> out = kuHeadless::render_audio(100);
  float left = 0, right = 0;
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    left = std::max(left, std::fabs(out[i]));
    right = std::max(right, std::fabs(out[i + 1]));
  }
  EXPECT_GT(left, 0.1f);
  EXPECT_LT(right, left * 0.01f);
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

TEST_F(GallerySound, EchoRepeatsTheBellAfterItsFirstPlay) {
  start();
  open_scene(kSoundScene);
  tap(kuSystem::kVkDown);  // the bell (1.5 s), six mix buffers
  tap('E');
  EXPECT_GT(play_for(30), 0.05f);
  // Past the bell's own end, the echoes (every 180 ms, five of them) still ring; after the last
  // one has ended, nothing does.
  play_for(66);
  EXPECT_GT(play_for(30), 0.0f) << "no echo after the bell's end";
  play_for(60);
  EXPECT_EQ(play_for(30), 0.0f) << "the echo never ended";
}

TEST_F(GallerySound, SoundPackEntriesPlayAndStop) {
  start();
  open_scene(kSoundPackScene);
  tap('3');  // the chime, 1.2 s
  EXPECT_GT(play_for(20), 0.05f);
  tap('S');
  play_for(2);
  EXPECT_EQ(play_for(30), 0.0f);
  tap('1');  // the drum ends on its own after 0.4 s
  EXPECT_GT(play_for(10), 0.05f);
  play_for(40);
  EXPECT_EQ(play_for(30), 0.0f);
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

TEST_F(GallerySound, StreamLoopsAfterItsIntroAndPlaysOnceToItsEnd) {
  start();
  open_scene(kStreamScene);
  // Looping: eight seconds of music, then still playing at ten.
  tap('L');
  EXPECT_GT(play_for(60), 0.05f);
  play_for(480);
  EXPECT_GT(play_for(60), 0.05f) << "the looped stream stopped at its end";
  tap('S');
  play_for(2);
  EXPECT_EQ(play_for(30), 0.0f);
  // Once: silent after the end of the data (and up to one chunk of silence).
  tap('P');
  EXPECT_GT(play_for(60), 0.05f);
  play_for(480 + 240);
  EXPECT_EQ(play_for(60), 0.0f) << "the stream played on past its end";
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

TEST_F(GallerySound, MidiSongPlaysWithItsFlagsAndStops) {
  start();
  open_scene(kMidiScene);
  EXPECT_EQ(kuSound::midi.open, 0);
  tap('L');
  EXPECT_EQ(kuSound::midi.open, 1);
  EXPECT_EQ(kuSound::midi.loop, 1);
  EXPECT_GT(play_for(90), 0.01f) << "the song is silent";
  tap('S');
  EXPECT_EQ(kuSound::midi.open, 0);
  // The synthesiser lets the sounding notes ring out (well under a second), then it is silent.
  play_for(90);
  EXPECT_EQ(play_for(30), 0.0f) << "music after StopMidi";
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

// The song lasts 32 beats at 132 per minute (14.5 s): looped it starts again and `ended` turns 1;
// played once it closes at its end.
TEST_F(GallerySound, MidiFlagsFollowTheEndOfTheSong) {
  start();
  open_scene(kMidiScene);
  tap('L');
  play_for(60 * 14);
  EXPECT_EQ(kuSound::midi.ended, 0) << "ended before the song's end";
  play_for(60 * 2);
  EXPECT_EQ(kuSound::midi.ended, 1);
  EXPECT_EQ(kuSound::midi.open, 1) << "the looped song closed at its end";
  EXPECT_GT(play_for(60), 0.01f) << "the looped song is silent after its first end";
  tap('O');
  EXPECT_EQ(kuSound::midi.loop, 0);
  play_for(60 * 16);
  EXPECT_EQ(kuSound::midi.open, 0) << "the song played once did not close at its end";
  EXPECT_EQ(kuSound::midi.ended, 1);
}

}  // namespace
