// MIDI file check: sound files pass with their length, hostile ones are refused with the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "midi/midi_fixture.h"
#include "platform/audio/midi_file_check.h"

namespace {

using midi_test::end_of_track;
using midi_test::join;
using midi_test::smf;
using midi_test::tempo;
using midi_test::varlen;
using platform::audio::check_midi_file;
using Bytes = std::vector<std::uint8_t>;

// Applies the check's default limits to the whole buffer; a test that needs other limits calls
// check_midi_file itself. An empty vector goes in with size 0, which the "empty file" case relies
// on.
platform::audio::MidiFileCheck check(const Bytes& file) {
  return check_midi_file(file.data(), file.size());
}

// A path that cannot be opened gives an empty vector, so a missing song shows up as a refused file
// and not as a read error.
Bytes read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A note of one quarter (96 ticks at division 96) on channel 0.
Bytes quarter_note() { return {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}; }

// Each length is read twice by separate code, here and by midicsv through song_ms, and the two
// must agree within 0.01 ms. The fixed figure for drums.mid guards against both being wrong in the
// same way: 960/480 * 0.5 s + 960/480 * 0.25 s = 1.5 s.
TEST(MidiFileCheck, SongsMadeByTheToolsPassWithTheLengthMidicsvReads) {
  for (const char* name : {"band.mid", "drums.mid"}) {
    std::string path = midi_test::song_dir() + name;
    auto result = check(read_all(path));
    ASSERT_TRUE(result.ok) << name << ": " << result.problem;
    EXPECT_NEAR(result.seconds * 1000.0, midi_test::song_ms(path), 0.01) << name;
  }
  // drums.csv: 960 ticks at 500000 us and 960 at 250000 us per quarter of 480 ticks.
  EXPECT_NEAR(check(read_all(midi_test::song_dir() + "drums.mid")).seconds, 1.5, 1e-9);
}

TEST(MidiFileCheck, RunningStatusAndEveryEventKindAreWalked) {
  // Note on, then two more by running status, a program change (one data byte) by running
  // status, a system-exclusive and a text meta event, then the end.
  Bytes body = join({{0x00, 0x90, 60, 100, 0x10, 62, 100, 0x10, 64, 100},
                     {0x00, 0xC0, 5, 0x00, 7},
                     {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7},
                     {0x00, 0xFF, 0x01, 0x02, 'h', 'i'},
                     end_of_track()});
  auto result = check(smf(0, 96, {body}));
  ASSERT_TRUE(result.ok) << result.problem;
  // Three notes, two program changes, one system-exclusive, one text event and the end of track: 3
  // + 2 + 1 + 1 + 1 = 8. The end of track counts as an event too.
  EXPECT_EQ(result.events, 8u);
  // Only the second and third notes have a delta above 0, 0x10 each, so the song ends at tick
  // 0x20.
  EXPECT_EQ(result.last_tick, 0x20);
}

// One refused file. The name only labels a failing expectation; the problem is a fragment that
// must occur somewhere in the reported reason, so the wording around it is free to change.
struct Hostile {
  const char* name;
  Bytes file;
  const char* problem;
};

TEST(MidiFileCheck, HostileFilesAreRefusedWithTheirFault) {
  Bytes good_track = join({quarter_note(), end_of_track()});
  // The header chunk alone, with a track count of 0.
  Bytes header_only = smf(1, 96, {});
  // The header chunk takes 14 bytes and the MTrk tag 4 more, so the big-endian length field of the
  // first track lies at offsets 18 to 21.
  Bytes absurd_length = smf(0, 96, {good_track});
  // The track's length field claims 0xFFFFFFF0 bytes.
  absurd_length[18] = 0xFF, absurd_length[19] = 0xFF, absurd_length[20] = 0xFF,
  absurd_length[21] = 0xF0;
  // The length field still says 12 bytes (8 for the note, 4 for the end of track) while only 9
  // remain after the cut.
  Bytes truncated = smf(0, 96, {good_track});
  truncated.resize(truncated.size() - 3);
  // Each file is built to be sound apart from the fault under test, since the check reports one
  // reason and an earlier fault would hide it. The tick case needs its nine deltas: 9 * 0x0FFFFFFF
  // is 2,415,919,095, above the signed 32-bit maximum of 2,147,483,647, while eight would still
  // fit. Its division of 0x7FFF keeps the playing time near ten hours, so that the tick count and
  // not the length is refused.
  const Hostile cases[] = {
      {"empty file", {}, "not a standard MIDI file"},
      {"a WAV file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0}, "no MThd"},
      {"no tracks", header_only, "no tracks"},
      {"format 3", smf(3, 96, {good_track}), "unknown file format"},
      {"SMPTE division", smf(0, 0xE728, {good_track}), "SMPTE"},
      {"division 0", smf(0, 0, {good_track}), "division of 0"},
      {"absurd track length", absurd_length, "chunk longer than the file"},
      {"file cut inside its track", truncated, "chunk longer than the file"},
      {"running status before any status", smf(0, 96, {join({{0x00, 60, 100}, end_of_track()})}),
       "running status without"},
      {"running status past the track's end", smf(0, 96, {{0x00, 0x90, 60, 100, 0x00, 62}}),
       "past the track's end"},
      {"running status after a meta event",
       smf(0, 96, {join({{0x00, 0x90, 60, 100}, {0x00, 0xFF, 0x01, 0x00}, {0x00, 62, 100},
                         end_of_track()})}),
       "running status without"},
      {"no end of track", smf(0, 96, {quarter_note()}), "no end of track"},
      {"meta event longer than its track", smf(0, 96, {{0x00, 0xFF, 0x01, 0x7F, 'x'}}),
       "meta event runs past"},
      {"system exclusive longer than its track",
       smf(0, 96, {join({{0x00, 0xF0}, varlen(1 << 20), {0x01}})}), "system-exclusive"},
      {"delta of five bytes", smf(0, 96, {{0x80, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x2F, 0x00}}),
       "no end of track"},
      {"tempo of 0", smf(0, 96, {join({tempo(0), good_track})}), "tempo of 0"},
      {"tempo event of two bytes", smf(0, 96, {join({{0x00, 0xFF, 0x51, 0x02, 1, 2}, good_track})}),
       "wrong length"},
      {"song of a thousand hours",
       smf(0, 1, {join({tempo(0xFFFFFF), varlen(0x0FFFFFFF), {0x90, 60, 100}, end_of_track()})}),
       "longer than the limit"},
      {"ticks past what the player counts",
       smf(0, 0x7FFF, {join({varlen(0x0FFFFFFF), {0x90, 60, 1}, varlen(0x0FFFFFFF), {60, 0},
                             varlen(0x0FFFFFFF), {60, 1}, varlen(0x0FFFFFFF), {60, 0},
                             varlen(0x0FFFFFFF), {60, 1}, varlen(0x0FFFFFFF), {60, 0},
                             varlen(0x0FFFFFFF), {60, 1}, varlen(0x0FFFFFFF), {60, 0},
                             varlen(0x0FFFFFFF), {60, 1}, end_of_track()})}),
       "longer than the player can count"},
      {"a system message in a track", smf(0, 96, {join({{0x00, 0xF2, 0, 0}, end_of_track()})}),
       "system message"},
  };
  // The expectations do not abort the test, so one run reports every case that fails, by its name.
  for (const Hostile& c : cases) {
    auto result = check(c.file);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.problem.find(c.problem), std::string::npos)
        << c.name << ": the problem reads \"" << result.problem << "\"";
  }
}

TEST(MidiFileCheck, MillionsOfEventsAreRefusedAndTheLimitIsExact) {
  // 1,200,000 notes at delta 0 by running status: three bytes each.
  Bytes body = {0x00, 0x90, 60, 100};
  // Starts at 1 because the body already holds the first note, the one that carries the status
  // byte the others reuse.
  for (int i = 1; i < 1200000; ++i) body.insert(body.end(), {0x00, 60, 100});
  Bytes many = smf(0, 96, {join({body, end_of_track()})});
  auto result = check(many);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.problem.find("more events than the limit"), std::string::npos);

  // Exactly at the limit passes; one more event fails.
  platform::audio::MidiFileLimits limits;
  // The quarter note is two events, on and off, and the end of track is the third.
  limits.max_events = 3;
  Bytes three = smf(0, 96, {join({quarter_note(), end_of_track()})});
  EXPECT_TRUE(check_midi_file(three.data(), three.size(), limits).ok);
  // The same file with the limit one lower, which shows that the comparison lets a count equal to
  // the limit through.
  limits.max_events = 2;
  EXPECT_FALSE(check_midi_file(three.data(), three.size(), limits).ok);
}

// The tempo map and the notes sit in different tracks, so the right length comes out only if the
// tempo events of one track time the events of another.
TEST(MidiFileCheck, UnknownChunksAreSkippedAndTempoChangesTimeTheSong) {
  // An unknown chunk before the tracks; track 1 holds the tempo map (120 bpm, then 60 bpm at
  // tick 96), track 2 the notes: 96 ticks at 0.5 s + 192 ticks at 1 s per quarter = 2.5 s.
  Bytes file = smf(1, 96, {join({tempo(500000), {0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}, end_of_track()}),
                           join({quarter_note(), quarter_note(), {0x00, 0x90, 60, 100},
                                 varlen(96), {0x80, 60, 0}, end_of_track()})});
  // A tag, a big-endian length of 2 and two bytes of data. Inserted at offset 14, it falls between
  // the header chunk and the first MTrk. The header still announces two tracks, and the count
  // expected below leaves this chunk out.
  Bytes extra = {'X', 'F', 'I', 'H', 0, 0, 0, 2, 0xAB, 0xCD};
  file.insert(file.begin() + 14, extra.begin(), extra.end());
  auto result = check(file);
  ASSERT_TRUE(result.ok) << result.problem;
  EXPECT_EQ(result.tracks, 2);
  // Track 2 runs for three notes of 96 ticks, while track 1 ends at tick 96; the later end
  // decides.
  EXPECT_EQ(result.last_tick, 288);
  EXPECT_NEAR(result.seconds, 2.5, 1e-9);
}

}  // namespace
