// Sequencer service: the commands and their codes, rendering, notifications, the clock, SoundFonts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ku/headless.h"
#include "midi/midi_fixture.h"
#include "platform/audio/sequencer.h"
#include "platform/os.h"

namespace {

using namespace platform::audio;

constexpr int kRate = 48000;

std::string open_command(const std::string& file) {
  return "open \"" + file + "\" type sequencer alias midi";
}

// The notification codes posted to the event queue since the last call.
std::vector<int> notifications() {
  std::vector<int> codes;
  platform::Event e;
  while (platform::os().poll_event(&e)) {
    if (e.kind == platform::EventKind::MusicNotify) codes.push_back(e.key);
  }
  return codes;
}

class SequencerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
    kuHeadless::set_spin_reads_per_ms(0);
    unsetenv("KU_SOUNDFONT");
    band = midi_test::song_dir() + "band.mid";
    drums = midi_test::song_dir() + "drums.mid";
  }
  void TearDown() override { unsetenv("KU_SOUNDFONT"); }

  // Renders through the output in 10 ms blocks until the end notification comes (or `limit_ms`
  // passes); returns the milliseconds rendered, and keeps the samples.
  int render_until_notified(Sequencer& seq, int limit_ms, std::vector<float>* kept = nullptr) {
    std::vector<float> block(2 * kRate / 100);
    for (int ms = 10; ms <= limit_ms; ms += 10) {
      std::fill(block.begin(), block.end(), 0.0f);
      seq.render_add(block.data(), kRate / 100, kRate);
      if (kept) kept->insert(kept->end(), block.begin(), block.end());
      seq.pump();
      std::vector<int> codes = notifications();
      if (!codes.empty()) {
        EXPECT_EQ(codes, std::vector<int>{kNotifySuccessful});
        return ms;
      }
    }
    return -1;
  }

  std::string band, drums;
};

TEST_F(SequencerTest, CommandsAnswerTheirCodes) {
  Sequencer seq;
  char reply[32];
  struct Step {
    std::string command;
    int code;
    const char* answer;  // the status reply, when the step asks for one
    std::size_t reply_size = sizeof reply;
  };
  const Step steps[] = {
      {"", kSeqUnknownCommand, nullptr},
      {"   ", kSeqUnknownCommand, nullptr},
      {"pause midi", kSeqUnknownCommand, nullptr},
      {"play midi notify", kSeqNotOpen, nullptr},
      {"status midi mode", kSeqNotOpen, ""},
      {"stop midi", kSeqNotOpen, nullptr},
      {"close midi", kSeqNotOpen, nullptr},
      {"open", kSeqBadParameter, nullptr},
      {"open \"" + band + " type sequencer alias midi", kSeqBadParameter, nullptr},
      {"open \"" + band + "\" type cdaudio alias midi", kSeqBadParameter, nullptr},
      {"open \"" + band + "\" alias", kSeqBadParameter, nullptr},
      {open_command(midi_test::song_dir() + "missing.mid"), kSeqFileNotFound, nullptr},
      {open_command(band), kSeqOk, nullptr},
      {open_command(drums), kSeqAlreadyOpen, nullptr},
      {"status midi mode", kSeqOk, "stopped"},
      {"seek midi to end", kSeqBadParameter, nullptr},
      {"seek other to start", kSeqNotOpen, nullptr},
      {"play midi loudly", kSeqBadParameter, nullptr},
      {"PLAY Midi Notify", kSeqOk, nullptr},
      {"status midi mode", kSeqReplyTooSmall, "", 7},
      {"status midi mode", kSeqOk, "playing", 8},
      {"status midi position", kSeqBadParameter, nullptr},
      {"stop midi", kSeqOk, nullptr},
      {"status midi mode", kSeqOk, "stopped"},
      {"close midi", kSeqOk, nullptr},
      {"close midi", kSeqNotOpen, nullptr},
      {"open \"" + band + "\" alias tune", kSeqOk, nullptr},
      {"status midi mode", kSeqNotOpen, nullptr},
      {"status TUNE mode", kSeqOk, "stopped"},
      {"close tune", kSeqOk, nullptr},
  };
  for (const Step& s : steps) {
    std::strcpy(reply, "untouched");
    EXPECT_EQ(seq.send(s.command, reply, s.reply_size), s.code) << s.command;
    if (s.answer) {
      EXPECT_STREQ(reply, s.answer) << s.command;
    }
  }
  std::vector<std::string> log = seq.command_log();
  ASSERT_EQ(log.size(), std::size(steps));
  EXPECT_EQ(log[12], open_command(band));
}

TEST_F(SequencerTest, EngineNamesGoThroughTheHostPathMapping) {
  Sequencer seq;
  // The engine writes the directory with backslashes and the file in another letter case.
  std::string engine = midi_test::song_dir();
  for (char& c : engine) c = c == '/' ? '\\' : c;
  EXPECT_EQ(seq.send(open_command(engine + "BAND.Mid")), kSeqOk);
}

TEST_F(SequencerTest, SongsRenderSoundAndEndAtTheirLength) {
  for (const std::string& song : {band, drums}) {
    Sequencer seq;
    seq.set_output(true, kRate);
    ASSERT_EQ(seq.send(open_command(song)), kSeqOk) << seq.last_error();
    ASSERT_EQ(seq.send("play midi notify"), kSeqOk);
    std::vector<float> samples;
    int ended = render_until_notified(seq, 5000, &samples);
    double length = midi_test::song_ms(song);
    // The end is seen in the 10 ms block that holds it.
    EXPECT_GE(ended, length) << song;
    EXPECT_LE(ended, length + 10) << song;
    // Both channels sound during the song (RMS over its first second).
    double left = 0, right = 0;
    for (int i = 0; i < kRate; ++i) {
      left += samples[2 * i] * samples[2 * i];
      right += samples[2 * i + 1] * samples[2 * i + 1];
    }
    EXPECT_GT(std::sqrt(left / kRate), 0.01) << song;
    EXPECT_GT(std::sqrt(right / kRate), 0.01) << song;
    char mode[32];
    seq.send("status midi mode", mode, sizeof mode);
    EXPECT_STREQ(mode, "stopped");
  }
}

TEST_F(SequencerTest, RenderAddsToWhatIsThereAndOnlyAtTheAnnouncedRate) {
  Sequencer seq;
  seq.set_output(true, kRate);
  std::vector<float> block(2 * 4800, 0.5f);
  // Nothing open: nothing added.
  seq.render_add(block.data(), 4800, kRate);
  EXPECT_EQ(block, std::vector<float>(2 * 4800, 0.5f));
  ASSERT_EQ(seq.send(open_command(band)), kSeqOk);
  ASSERT_EQ(seq.send("play midi"), kSeqOk);
  // Another rate than the output's: nothing added.
  seq.render_add(block.data(), 4800, 44100);
  EXPECT_EQ(block, std::vector<float>(2 * 4800, 0.5f));
  // The song's 100 ms are added to 0.5: the mean stays near 0.5, the samples move.
  seq.render_add(block.data(), 4800, kRate);
  double sum = 0, moved = 0;
  for (float s : block) {
    sum += s;
    moved += (s - 0.5) * (s - 0.5);
  }
  EXPECT_NEAR(sum / block.size(), 0.5, 0.05);
  EXPECT_GT(moved, 1.0);
}

TEST_F(SequencerTest, WithoutAnOutputTheClockDrivesTheSong) {
  Sequencer seq;
  ASSERT_EQ(seq.send(open_command(drums)), kSeqOk);
  std::uint32_t start = kuHeadless::clock();
  ASSERT_EQ(seq.send("play midi notify"), kSeqOk);
  double length = midi_test::song_ms(drums);
  std::uint32_t ended = 0;
  for (int step = 0; step < 300 && ended == 0; ++step) {
    kuHeadless::advance_clock(16);
    seq.pump();
    if (!notifications().empty()) ended = kuHeadless::clock() - start;
  }
  EXPECT_GE(ended, length);
  EXPECT_LE(ended, length + 16);
}

// An eleven-second song: one tick is 1 ms (division 1000, 1 s per quarter).
std::string write_eleven_second_song() {
  std::string path = midi_test::song_dir() + "eleven.mid";
  midi_test::write_file(path, midi_test::smf(0, 1000, {midi_test::join(
                                  {midi_test::tempo(1000000), {0x00, 0x90, 60, 100},
                                   midi_test::varlen(11000), {0x80, 60, 0},
                                   midi_test::end_of_track()})}));
  return path;
}

TEST_F(SequencerTest, MillisecondPumpsAt44100HzKeepTheFractionOfAFrame) {
  // 1 ms is 44.1 frames: the tenth of a frame carried from pump to pump keeps the song on time
  // (dropped, the eleven seconds would end 25 ms late).
  Sequencer seq;
  ASSERT_EQ(seq.send(open_command(write_eleven_second_song())), kSeqOk);
  // An output at 44.1 kHz made the synth at its rate; the output has gone since.
  seq.set_output(true, 44100);
  seq.set_output(false, 0);
  std::uint32_t start = kuHeadless::clock();
  ASSERT_EQ(seq.send("play midi notify"), kSeqOk);
  std::uint32_t ended = 0;
  for (int step = 0; step < 12000 && ended == 0; ++step) {
    kuHeadless::advance_clock(1);
    seq.pump();
    if (!notifications().empty()) ended = kuHeadless::clock() - start;
  }
  // The synth runs its player every 64 frames (1.5 ms at this rate).
  EXPECT_GE(ended, 11000u);
  EXPECT_LE(ended, 11000u + 5);
}

TEST_F(SequencerTest, OnePumpRendersAtMostTenSecondsOfClockTime) {
  Sequencer seq;
  ASSERT_EQ(seq.send(open_command(write_eleven_second_song())), kSeqOk) << seq.last_error();
  ASSERT_EQ(seq.send("play midi notify"), kSeqOk);
  // Held up for 20 s (a debugger, a long modal wait): the song moves on by 10 s only.
  kuHeadless::advance_clock(20000);
  seq.pump();
  EXPECT_TRUE(notifications().empty());
  kuHeadless::advance_clock(990);
  seq.pump();
  EXPECT_TRUE(notifications().empty());
  kuHeadless::advance_clock(20);
  seq.pump();
  EXPECT_EQ(notifications(), std::vector<int>{kNotifySuccessful});
}

TEST_F(SequencerTest, PlaysEndedOtherwiseAreNotifiedAsSupersededOrAborted) {
  Sequencer seq;
  seq.set_output(true, kRate);
  ASSERT_EQ(seq.send(open_command(band)), kSeqOk);
  seq.send("play midi notify");
  seq.send("play midi notify");
  EXPECT_EQ(notifications(), std::vector<int>{kNotifySuperseded});
  seq.send("stop midi");
  EXPECT_EQ(notifications(), std::vector<int>{kNotifyAborted});
  seq.send("play midi notify");
  seq.send("seek midi to start");
  EXPECT_EQ(notifications(), std::vector<int>{kNotifyAborted});
  seq.send("play midi notify");
  seq.send("close midi");
  EXPECT_EQ(notifications(), std::vector<int>{kNotifyAborted});
  // A play without notify ends without a word.
  ASSERT_EQ(seq.send(open_command(band)), kSeqOk);
  seq.send("play midi");
  EXPECT_EQ(render_until_notified(seq, 3000), -1);
  // At its end a song has nothing left: a play with notify completes at once.
  seq.send("play midi notify");
  seq.pump();
  EXPECT_EQ(notifications(), std::vector<int>{kNotifySuccessful});
}

TEST_F(SequencerTest, AStoppedSongGoesOnFromWhereItStopped) {
  Sequencer seq;
  seq.set_output(true, kRate);
  ASSERT_EQ(seq.send(open_command(band)), kSeqOk);
  seq.send("play midi");
  EXPECT_EQ(render_until_notified(seq, 1000), -1);
  seq.send("stop midi");
  // Stopped, the song does not move on however long the output runs.
  EXPECT_EQ(render_until_notified(seq, 3000), -1);
  seq.send("play midi notify");
  int rest = render_until_notified(seq, 3000);
  double length = midi_test::song_ms(band);
  EXPECT_GE(1000 + rest, length - 10);
  EXPECT_LE(1000 + rest, length + 16);
}

TEST_F(SequencerTest, ANewOutputRateKeepsTheSongWhereItWas) {
  // Played 1 s at 48 kHz, stopped, then the output comes back at 44.1 kHz: the synth is made
  // again at that rate and the rest of the song plays from the stopping point.
  Sequencer seq;
  seq.set_output(true, kRate);
  ASSERT_EQ(seq.send(open_command(band)), kSeqOk);
  seq.send("play midi");
  EXPECT_EQ(render_until_notified(seq, 1000), -1);
  seq.send("stop midi");
  seq.set_output(true, 44100);
  seq.send("play midi notify");
  std::vector<float> block(2 * 441);
  int rest = -1;
  for (int ms = 10; ms <= 3000 && rest < 0; ms += 10) {
    seq.render_add(block.data(), 441, 44100);
    seq.pump();
    if (!notifications().empty()) rest = ms;
  }
  double length = midi_test::song_ms(band);
  EXPECT_GE(1000 + rest, length - 10);
  EXPECT_LE(1000 + rest, length + 16);
}

TEST_F(SequencerTest, SeekToStartPlaysTheSongAgainInFull) {
  Sequencer seq;
  seq.set_output(true, kRate);
  ASSERT_EQ(seq.send(open_command(drums)), kSeqOk);
  seq.send("play midi notify");
  int first = render_until_notified(seq, 3000);
  seq.send("seek midi to start");
  seq.send("play midi notify");
  int second = render_until_notified(seq, 3000);
  EXPECT_GT(first, 0);
  EXPECT_NEAR(second, first, 10);
}

TEST_F(SequencerTest, HostileFilesAreRefusedAtOpen) {
  Sequencer seq;
  std::string path = midi_test::song_dir() + "hostile.mid";
  // Running status past the end of the file's only track.
  midi_test::write_file(path, midi_test::smf(0, 96, {{0x00, 0x90, 60, 100, 0x00, 62}}));
  EXPECT_EQ(seq.send(open_command(path)), kSeqBadFile);
  EXPECT_NE(seq.last_error().find("past the track's end"), std::string::npos) << seq.last_error();
  // A file larger than the limit is not read to its end.
  std::vector<std::uint8_t> huge = midi_test::smf(0, 96, {midi_test::end_of_track()});
  huge.resize(9u << 20);
  midi_test::write_file(path, huge);
  EXPECT_EQ(seq.send(open_command(path)), kSeqBadFile);
  EXPECT_NE(seq.last_error().find("larger than the limit"), std::string::npos);
  char mode[32];
  EXPECT_EQ(seq.send("status midi mode", mode, sizeof mode), kSeqNotOpen);
}

TEST_F(SequencerTest, WithoutASoundFontOpenFailsAndSaysWhereItLooked) {
  Sequencer seq;
  setenv("KU_SOUNDFONT", "/nonexistent/GM.sf2", 1);
  EXPECT_EQ(soundfont_candidates(), std::vector<std::string>{"/nonexistent/GM.sf2"});
  EXPECT_EQ(seq.send(open_command(band)), kSeqNoSoundFont);
  EXPECT_NE(seq.last_error().find("/nonexistent/GM.sf2"), std::string::npos) << seq.last_error();
  EXPECT_NE(seq.last_error().find("KU_SOUNDFONT"), std::string::npos);
  // A file that is there but no SoundFont is named as such.
  setenv("KU_SOUNDFONT", band.c_str(), 1);
  EXPECT_EQ(seq.send(open_command(band)), kSeqNoSoundFont);
  EXPECT_NE(seq.last_error().find(band + " (not a SoundFont)"), std::string::npos)
      << seq.last_error();
  EXPECT_EQ(seq.soundfont_loads(), 0);
}

TEST_F(SequencerTest, TheSoundFontIsFoundInOrderAndLoadedOnce) {
  EXPECT_EQ(soundfont_candidates(),
            (std::vector<std::string>{"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                      "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                      "/usr/share/sounds/sf2/default-GM.sf2"}));
  Sequencer seq;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(seq.send(open_command(i % 2 ? band : drums)), kSeqOk);
    seq.send("play midi");
    seq.send("close midi");
  }
  EXPECT_EQ(seq.soundfont_loads(), 1);
  // A new output rate makes the synth again, with its SoundFont, once.
  seq.set_output(true, 44100);
  EXPECT_EQ(seq.soundfont_loads(), 2);
  seq.set_output(true, 44100);
  EXPECT_EQ(seq.soundfont_loads(), 2);
}

TEST_F(SequencerTest, CommandsWhileAMixingThreadRendersKeepTheSongWhole) {
  // A mixing thread renders all along while the main thread opens, plays, stops, rewinds and
  // closes songs: every player the thread renders is alive (the sanitizer build watches).
  Sequencer seq;
  seq.set_output(true, kRate);
  std::atomic<bool> done{false};
  std::atomic<long> periods{0};
  std::thread mixing([&] {
    std::vector<float> period(2 * 256);
    while (!done) {
      seq.render_add(period.data(), 256, kRate);
      ++periods;
    }
  });
  for (int round = 0; round < 30; ++round) {
    ASSERT_EQ(seq.send(open_command(round % 2 ? band : drums)), kSeqOk);
    seq.send("play midi notify");
    for (long seen = periods; periods < seen + 4;) std::this_thread::yield();
    seq.send("stop midi");
    seq.send("play midi notify");
    seq.send("seek midi to start");
    seq.send("play midi notify");
    seq.send("close midi");
  }
  done = true;
  mixing.join();
  // Each round's plays ended as superseded, aborted or (a short song) completed, one notice each.
  EXPECT_EQ(notifications().size(), 90u);
}

}  // namespace
