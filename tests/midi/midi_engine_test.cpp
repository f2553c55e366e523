// kuSound MIDI through the message loop on the headless clock: looping, closing, replacing, failing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/headless/sound.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "midi/midi_fixture.h"
#include "platform/audio/sequencer.h"
#include "platform/os.h"

namespace {

using platform::audio::sequencer;

constexpr std::uint32_t kStep = 16;  // one frame step of the loop, in milliseconds

void bootstrap() { kuSound::InitMidi(); }

std::string open_command(const std::string& file) {
  return "open \"" + midi_test::song_dir() + file + "\" type sequencer alias midi";
}

int count(const std::vector<std::string>& log, const std::string& command) {
  return static_cast<int>(std::count(log.begin(), log.end(), command));
}

class MidiEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
    kuHeadless::set_spin_reads_per_ms(0);
    // No sound device, even where the display set-up opens one: the clock drives every song here.
    kuHeadless::set_audio_device(false);
    kuHeadless::set_program_directory(midi_test::song_dir());
    char name[] = "test_midi";
    char* argv[] = {name, nullptr};
    ASSERT_TRUE(kuSystem::Start(1, argv, {bootstrap, nullptr}));
    sequencer().clear_command_log();
  }
  void TearDown() override { kuSound::ResetMidi(); }

  // Runs the loop one frame step at a time until `done` holds (or `limit_ms` passes); returns the
  // milliseconds that went by, or -1.
  template <typename Done>
  int run_until(Done done, int limit_ms = 10000) {
    for (int ms = kStep; ms <= limit_ms; ms += kStep) {
      kuHeadless::advance_clock(kStep);
      kuSystem::RunLoopOnce();
      if (done()) return ms;
    }
    return -1;
  }
  void run_for(int ms) {
    run_until([] { return false; }, ms);
  }

  std::vector<std::string> log() { return sequencer().command_log(); }
};

TEST_F(MidiEngineTest, LoopedSongRestartsFromTheStartAtEachEnd) {
  double length = midi_test::song_ms(midi_test::song_dir() + "band.mid");
  ASSERT_EQ(kuSound::PlayMidi("band.mid", 1), 0) << sequencer().last_error();
  EXPECT_EQ(log(), (std::vector<std::string>{open_command("band.mid"), "seek midi to start",
                                             "play midi notify"}));
  EXPECT_EQ(kuSound::midi.open, 1);
  EXPECT_EQ(kuSound::midi.ended, 0);

  int first = run_until([] { return kuSound::midi.ended == 1; });
  EXPECT_GE(first, length);
  EXPECT_LE(first, length + kStep);
  EXPECT_EQ(kuSound::midi.open, 1);
  // The window procedure asked the sequencer, heard "stopped", and the song started again.
  std::vector<std::string> after_first = log();
  ASSERT_EQ(after_first.size(), 6u);
  EXPECT_EQ(after_first[3], "status midi mode");
  EXPECT_EQ(after_first[4], "seek midi to start");
  EXPECT_EQ(after_first[5], "play midi notify");

  // The second pass is the whole song again.
  int second = run_until([&] { return log().size() > 6; });
  EXPECT_GE(second, length);
  EXPECT_LE(second, length + kStep);
  EXPECT_EQ(count(log(), "play midi notify"), 3);
  EXPECT_EQ(kuSound::midi.open, 1);
}

TEST_F(MidiEngineTest, SongPlayedOnceClosesAtItsEnd) {
  double length = midi_test::song_ms(midi_test::song_dir() + "drums.mid");
  ASSERT_EQ(kuSound::PlayMidi("drums.mid", 0), 0);
  int ended = run_until([] { return kuSound::midi.ended == 1; });
  EXPECT_GE(ended, length);
  EXPECT_LE(ended, length + kStep);
  EXPECT_EQ(kuSound::midi.open, 0);
  std::vector<std::string> at_end = log();
  ASSERT_EQ(at_end.size(), 6u);
  EXPECT_EQ(at_end[3], "status midi mode");
  EXPECT_EQ(at_end[4], "stop midi");
  EXPECT_EQ(at_end[5], "close midi");
  run_for(3000);
  EXPECT_EQ(log(), at_end);
}

TEST_F(MidiEngineTest, LoopOffLetsTheCurrentPassFinishThenCloses) {
  double length = midi_test::song_ms(midi_test::song_dir() + "band.mid");
  ASSERT_EQ(kuSound::PlayMidi("band.mid", 1), 0);
  run_for(1008);
  kuSound::MidiLoopOff();
  EXPECT_EQ(kuSound::midi.loop, 0);
  EXPECT_EQ(kuSound::midi.open, 1);
  int ended = 1008 + run_until([] { return kuSound::midi.ended == 1; });
  EXPECT_GE(ended, length);
  EXPECT_LE(ended, length + kStep);
  EXPECT_EQ(kuSound::midi.open, 0);
  EXPECT_EQ(count(log(), "play midi notify"), 1);
  EXPECT_EQ(log().back(), "close midi");
}

TEST_F(MidiEngineTest, SecondSongStopsAndClosesTheFirstWhichDoesNotRestart) {
  double length = midi_test::song_ms(midi_test::song_dir() + "band.mid");
  ASSERT_EQ(kuSound::PlayMidi("drums.mid", 1), 0);
  run_for(496);
  sequencer().clear_command_log();
  ASSERT_EQ(kuSound::PlayMidi("band.mid", 1), 0);
  EXPECT_EQ(log(), (std::vector<std::string>{"stop midi", "close midi", open_command("band.mid"),
                                             "seek midi to start", "play midi notify"}));
  // Past the moment the first song would have ended, nothing more was sent: the first song's
  // aborted play is ignored.
  run_for(1200);
  EXPECT_EQ(log().size(), 5u);
  EXPECT_EQ(kuSound::midi.ended, 0);
  int ended = 1200 + run_until([] { return kuSound::midi.ended == 1; });
  EXPECT_GE(ended, length);
  EXPECT_LE(ended, length + kStep);
  EXPECT_EQ(log().size(), 8u);
  EXPECT_EQ(log().back(), "play midi notify");
}

TEST_F(MidiEngineTest, StopWithNoSongOpenSendsNothing) {
  kuSound::StopMidi();
  EXPECT_TRUE(log().empty());
  ASSERT_EQ(kuSound::PlayMidi("band.mid", 1), 0);
  kuSound::StopMidi();
  EXPECT_EQ(kuSound::midi.open, 0);
  sequencer().clear_command_log();
  kuSound::StopMidi();
  EXPECT_TRUE(log().empty());
  // A stopped song gives no end notice.
  run_for(3000);
  EXPECT_EQ(kuSound::midi.ended, 0);
}

TEST_F(MidiEngineTest, MissingFileFailsThePlayAndALaterStopIsHarmless) {
  EXPECT_NE(kuSound::PlayMidi("nothing.mid", 1), 0);
  // The flag says open, as the play's failure is the caller's to read.
  EXPECT_EQ(kuSound::midi.open, 1);
  run_for(500);
  EXPECT_EQ(kuSound::midi.ended, 0);
  kuSound::StopMidi();
  EXPECT_EQ(kuSound::midi.open, 0);
  EXPECT_EQ(log().back(), "close midi");
  // The next song plays normally.
  EXPECT_EQ(kuSound::PlayMidi("drums.mid", 0), 0);
}

TEST_F(MidiEngineTest, EngineFileNamesUseTheHostPathMapping) {
  EXPECT_EQ(kuSound::PlayMidi("BAND.MID", 0), 0) << sequencer().last_error();
}

TEST_F(MidiEngineTest, OpenCommandLongerThanItsBufferIsNotSent) {
  // The fixed text around the two names is 33 characters; with the NUL the buffer holds 260.
  std::string dir = kuSystem::GetPath(0);
  std::size_t room = 259 - 33 - dir.size();
  std::string fits(room, 'a');
  EXPECT_NE(kuSound::PlayMidi(fits.c_str(), 0), 0);  // no such file, but the open was sent
  ASSERT_EQ(log().size(), 3u);
  EXPECT_EQ(log()[0].size(), 259u);
  kuSound::StopMidi();
  sequencer().clear_command_log();

  std::string too_long(room + 1, 'a');
  EXPECT_EQ(kuSound::PlayMidi(too_long.c_str(), 0), platform::audio::kSeqCommandTooLong);
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(kuSound::midi.open, 0);
}

TEST_F(MidiEngineTest, CloseMidiSendsStopAndCloseWhateverTheFlagSays) {
  EXPECT_EQ(kuSound::CloseMidi(), platform::audio::kSeqNotOpen);
  EXPECT_EQ(log(), (std::vector<std::string>{"stop midi", "close midi"}));
  ASSERT_EQ(kuSound::PlayMidi("drums.mid", 1), 0);
  EXPECT_EQ(kuSound::CloseMidi(), 0);
  EXPECT_EQ(kuSound::midi.open, 1);
  // Closed behind the flag's back: the song's end never comes.
  run_for(3000);
  EXPECT_EQ(kuSound::midi.ended, 0);
}

TEST_F(MidiEngineTest, EndNoticeWhileTheSequencerStillPlaysChangesNothing) {
  ASSERT_EQ(kuSound::PlayMidi("band.mid", 1), 0);
  run_for(496);
  sequencer().clear_command_log();
  platform::Event notice;
  notice.kind = platform::EventKind::MusicNotify;
  notice.key = platform::audio::kNotifySuccessful;
  platform::os().post_event(notice);
  kuSystem::RunLoopOnce();
  // Asked, the sequencer says "playing": no restart.
  EXPECT_EQ(log(), std::vector<std::string>{"status midi mode"});
  EXPECT_EQ(kuSound::midi.ended, 0);
  // Superseded and aborted notices are not even asked about.
  notice.key = platform::audio::kNotifySuperseded;
  platform::os().post_event(notice);
  notice.key = platform::audio::kNotifyAborted;
  platform::os().post_event(notice);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(log().size(), 1u);
}

TEST_F(MidiEngineTest, DisplaySetUpStartsTheMusicFlags) {
  kuSound::midi = {1, 1, 0};
  ASSERT_EQ(kuDraw::Screen(800, 600, 1), 1);
  EXPECT_EQ(kuSound::midi.open, 0);
  EXPECT_EQ(kuSound::midi.ended, 0);
  EXPECT_EQ(kuSound::midi.loop, 1);
}

TEST_F(MidiEngineTest, WithoutASoundFontPlayFailsAndOneLineSaysWhereItLooked) {
  std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::path work = midi_test::song_dir() + "work";
  std::filesystem::create_directories(work);
  std::filesystem::current_path(work);
  std::filesystem::remove(work / "DEBUG.TXT");
  setenv("KU_SOUNDFONT", "/nonexistent/GM.sf2", 1);
  sequencer().unload();

  testing::internal::CaptureStderr();
  EXPECT_NE(kuSound::PlayMidi("band.mid", 1), 0);
  EXPECT_NE(kuSound::PlayMidi("band.mid", 1), 0);
  std::string err = testing::internal::GetCapturedStderr();
  std::string line =
      "kuSound::PlayMidi: no General MIDI SoundFont: looked for /nonexistent/GM.sf2; install "
      "timgm6mb-soundfont or set KU_SOUNDFONT\n";
  EXPECT_EQ(err, line);
  std::ifstream debug("DEBUG.TXT");
  std::stringstream text;
  text << debug.rdbuf();
  EXPECT_EQ(text.str(), line);

  unsetenv("KU_SOUNDFONT");
  sequencer().unload();
  std::filesystem::current_path(here);
  EXPECT_EQ(kuSound::PlayMidi("band.mid", 1), 0);
}

}  // namespace
