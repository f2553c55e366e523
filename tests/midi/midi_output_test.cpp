// kuSound MIDI in the sound device's output: the mixer renders the song beside the sounds, the
// song follows the output while it is open and the clock when it is not; SDL's disk and dummy
// drivers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ku/headless.h"
#include "ku/headless/sound.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "midi/midi_fixture.h"
#include "platform/audio/sequencer.h"
#include "platform/os.h"
#include "sound/sound_state.h"

namespace {

using platform::audio::kNotifySuccessful;
using platform::audio::kSeqOk;
using platform::audio::Sequencer;
using platform::audio::sequencer;

constexpr std::uint32_t kStep = 16;  // one frame step of the loop, in milliseconds

void bootstrap() {
  kuSound::Init();
  kuSound::InitMidi();
}

// The first `frames` stereo frames of a song rendered on a sequencer of its own at `rate`, in
// device periods, as a mixer with nothing else playing would hand them out.
std::vector<float> reference_render(const std::string& path, int rate, int frames) {
  Sequencer seq;
  seq.set_output(true, rate);
  std::vector<float> out(2 * static_cast<std::size_t>(frames), 0.0f);
  if (seq.send("open \"" + path + "\" type sequencer alias midi") != kSeqOk ||
      seq.send("play midi") != kSeqOk) {
    ADD_FAILURE() << seq.last_error();
    return out;
  }
  for (int done = 0; done < frames; done += 512) {
    seq.render_add(out.data() + 2 * done, std::min(512, frames - done), rate);
  }
  return out;
}

// The index of the first sample that is not zero (the size when all are).
std::size_t first_sound(const std::vector<float>& samples) {
  std::size_t i = 0;
  while (i < samples.size() && samples[i] == 0.0f) ++i;
  return i;
}

class MidiOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
    kuHeadless::set_spin_reads_per_ms(0);
    kuHeadless::set_program_directory(midi_test::song_dir());
    unsetenv("KU_SOUNDFONT");
    // A synthesiser of its own, so what it renders can be matched sample for sample.
    sequencer().unload();
  }
  void TearDown() override { kuHeadless::reset_engine(); }

  void start() {
    char name[] = "test_midi";
    char* argv[] = {name, nullptr};
    ASSERT_TRUE(kuSystem::Start(1, argv, {bootstrap, nullptr}));
  }

  // One frame step: the clock moves on, the device renders the same stretch when `render`, and
  // the loop runs once.
  void step(bool render, std::vector<float>* kept = nullptr) {
    kuHeadless::advance_clock(kStep);
    std::vector<float> block = kuHeadless::render_audio(render ? kStep : 0);
    if (kept) kept->insert(kept->end(), block.begin(), block.end());
    kuSystem::RunLoopOnce();
  }
};

TEST_F(MidiOutputTest, TheDeviceOutputCarriesTheSongAndEndsItOnTime) {
  start();
  ASSERT_TRUE(kuHeadless::audio_open());
  double length = midi_test::song_ms(midi_test::song_dir() + "drums.mid");
  ASSERT_EQ(kuSound::PlayMidi("drums.mid", 1), 0) << sequencer().last_error();
  std::vector<float> heard;
  int ended = -1;
  for (int ms = kStep; ms <= 5000 && ended < 0; ms += kStep) {
    step(true, &heard);
    if (kuSound::midi.ended == 1) ended = ms;
  }
  EXPECT_GE(ended, length);
  EXPECT_LE(ended, length + kStep);
  EXPECT_EQ(kuSound::midi.open, 1);
  // What the device played is the song itself, sample for sample, from the first period.
  std::vector<float> alone = reference_render(midi_test::song_dir() + "drums.mid", 48000,
                                              static_cast<int>(heard.size() / 2));
  ASSERT_EQ(heard.size(), alone.size());
  EXPECT_GT(midi_test::energy(heard), 1.0);
  EXPECT_EQ(first_sound(heard), first_sound(alone));
  for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], alone[i]) << "sample " << i;
}

TEST_F(MidiOutputTest, ASecondSongStartsFromSilence) {
  start();
  ASSERT_EQ(kuSound::PlayMidi("band.mid", 1), 0);
  for (int i = 0; i < 40; ++i) step(true);
  ASSERT_EQ(kuSound::PlayMidi("drums.mid", 1), 0);
  std::vector<float> heard;
  for (int i = 0; i < 20; ++i) step(true, &heard);
  // Nothing of the first song rings on: the second sounds as it does on a synthesiser of its own,
  // up to the faint rest of the cut-off reverb, some 30 dB below the song (left ringing, the
  // first song is louder than the second).
  std::vector<float> alone = reference_render(midi_test::song_dir() + "drums.mid", 48000,
                                              static_cast<int>(heard.size() / 2));
  ASSERT_EQ(heard.size(), alone.size());
  std::vector<float> rest(heard.size());
  for (std::size_t i = 0; i < heard.size(); ++i) rest[i] = heard[i] - alone[i];
  EXPECT_GT(midi_test::energy(alone), 1.0);
  EXPECT_LT(midi_test::energy(rest), 1e-2 * midi_test::energy(alone));
}

TEST_F(MidiOutputTest, AStoppedAndClosedSongIsSilentAtOnce) {
  start();
  ASSERT_EQ(kuSound::PlayMidi("band.mid", 1), 0);
  for (int i = 0; i < 40; ++i) step(true);
  ASSERT_GT(midi_test::energy(kuHeadless::render_audio(kStep)), 0.01);
  kuSound::StopMidi();
  std::vector<float> after = kuHeadless::render_audio(100);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(first_sound(after), after.size());
}

TEST_F(MidiOutputTest, WhileTheDeviceIsOpenTheSongWaitsForItsOutput) {
  start();
  ASSERT_EQ(kuSound::PlayMidi("drums.mid", 0), 0);
  double length = midi_test::song_ms(midi_test::song_dir() + "drums.mid");
  // The clock alone moves the song on only through the device: nothing renders, nothing ends.
  for (int ms = 0; ms < 2 * length; ms += kStep) step(false);
  EXPECT_EQ(kuSound::midi.ended, 0);
  // The device given back, the clock drives the song to its end (and its close: loop 0).
  kuSound::Release();
  int ended = -1;
  for (int ms = kStep; ms <= 5000 && ended < 0; ms += kStep) {
    step(false);
    if (kuSound::midi.ended == 1) ended = ms;
  }
  EXPECT_GE(ended, length);
  EXPECT_LE(ended, length + kStep);
  EXPECT_EQ(kuSound::midi.open, 0);
}

TEST_F(MidiOutputTest, WithoutADeviceTheClockDrivesTheSongAndNothingIsHeard) {
  kuHeadless::set_audio_device(false);
  start();
  ASSERT_FALSE(kuHeadless::audio_open());
  ASSERT_EQ(kuSound::PlayMidi("drums.mid", 0), 0);
  double length = midi_test::song_ms(midi_test::song_dir() + "drums.mid");
  int ended = -1;
  for (int ms = kStep; ms <= 5000 && ended < 0; ms += kStep) {
    step(false);
    if (kuSound::midi.ended == 1) ended = ms;
  }
  EXPECT_GE(ended, length);
  EXPECT_LE(ended, length + kStep);
  EXPECT_EQ(kuSound::midi.open, 0);
}

TEST_F(MidiOutputTest, TheEngineResetClosesTheSongAndGivesTheOutputBack) {
  start();
  ASSERT_EQ(kuSound::PlayMidi("band.mid", 1), 0);
  step(true);
  kuHeadless::reset_engine();
  EXPECT_EQ(kuSound::midi.open, 0);
  EXPECT_TRUE(sequencer().command_log().empty());
  char mode[32];
  EXPECT_EQ(sequencer().send("status midi mode", mode, sizeof mode),
            platform::audio::kSeqNotOpen);
  // A song played after the reset, with no device opened since, follows the clock.
  kuHeadless::set_program_directory(midi_test::song_dir());
  ASSERT_EQ(kuSound::PlayMidi("drums.mid", 0), 0);
  double length = midi_test::song_ms(midi_test::song_dir() + "drums.mid");
  int ended = -1;
  for (int ms = kStep; ms <= 5000 && ended < 0; ms += kStep) {
    kuHeadless::advance_clock(kStep);
    sequencer().pump();
    sequencer().send("status midi mode", mode, sizeof mode);
    if (std::strcmp(mode, "stopped") == 0) ended = ms;
  }
  EXPECT_GE(ended, length);
  EXPECT_LE(ended, length + kStep);
}

// The SDL backend's sound device, outside the headless clock.
class MidiSdlOutputTest : public MidiOutputTest {
 protected:
  void SetUp() override {
    MidiOutputTest::SetUp();
    platform::select_backend(platform::Backend::Sdl);
  }
  void TearDown() override {
    kuSound::StopMidi();
    kuSound::Reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    if (!beside_.empty()) std::filesystem::remove(beside_);
    MidiOutputTest::TearDown();
  }
  // The SDL backend's program directory is the test program's own: a copy of a song beside it.
  std::string song_beside(const std::string& song) {
    std::string name = "midi_" + std::to_string(::getpid()) + "_" + song;
    beside_ = platform::os().program_directory() + name;
    std::filesystem::copy_file(midi_test::song_dir() + song, beside_,
                               std::filesystem::copy_options::overwrite_existing);
    return name;
  }
  std::string beside_;
};

TEST_F(MidiSdlOutputTest, ASongThroughTheDiskDriverIsInTheRecordedFile) {
  const std::string recording = midi_test::song_dir() + "disk_" + std::to_string(::getpid());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  ASSERT_EQ(kuSound::Init(), 1);
  kuSound::InitMidi();
  const int rate = kuSound::mixer().output_rate();
  ASSERT_EQ(kuSound::PlayMidi(song_beside("band.mid").c_str(), 1), 0) << sequencer().last_error();
  platform::os().sleep_ms(800);
  kuSound::Release();
  std::ifstream in(recording, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(recording);
  std::vector<float> recorded(bytes.size() / sizeof(float));
  std::memcpy(recorded.data(), bytes.data(), recorded.size() * sizeof(float));

  // The file holds float stereo frames: silence until the song's first period, then the song
  // sample for sample as a sequencer of its own renders it.
  std::size_t start = first_sound(recorded);
  ASSERT_LT(start, recorded.size()) << "the song is not in the file";
  const int frames = rate / 4;
  ASSERT_GE(recorded.size() - start, 2u * frames);
  std::vector<float> alone = reference_render(midi_test::song_dir() + "band.mid", rate, frames);
  std::size_t offset = first_sound(alone);
  ASSERT_LE(offset, start);
  for (int i = 0; i < 2 * frames - static_cast<int>(offset); ++i) {
    ASSERT_EQ(recorded[start + i], alone[offset + i]) << "sample " << i;
  }
}

TEST_F(MidiSdlOutputTest, WithSdlsDummyDriverTheNoticeStillComesAtTheSongsEnd) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(kuSound::Init(), 0);
  kuSound::InitMidi();
  double length = midi_test::song_ms(midi_test::song_dir() + "drums.mid");
  ASSERT_EQ(kuSound::PlayMidi(song_beside("drums.mid").c_str(), 0), 0);
  std::uint32_t begun = platform::os().clock_ms();
  // The loop's part, by hand: pump the sequencer, take its notice from the backend's queue.
  int notified = -1;
  while (notified < 0 && platform::os().clock_ms() - begun < 5000) {
    platform::os().sleep_ms(5);
    sequencer().pump();
    platform::Event event;
    while (platform::os().poll_event(&event)) {
      if (event.kind == platform::EventKind::MusicNotify && event.key == kNotifySuccessful) {
        notified = static_cast<int>(platform::os().clock_ms() - begun);
      }
    }
  }
  EXPECT_GE(notified, length - 5);
  EXPECT_LE(notified, length + 100);
}

}  // namespace
