// Standard MIDI file check: header, track chunks, events with running status, tempo map and limits.
#include "platform/audio/midi_file_check.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::audio {

namespace {

constexpr std::int64_t kMaxTick = 0x7FFFFFFF;  // the player counts ticks in a 32-bit int
// Holds from tick 0 until the first tempo event; 500000 is 120 quarter notes per minute.
constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note

std::uint32_t be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
std::uint32_t be32(const std::uint8_t* p) {
  // The top byte is widened to unsigned before the shift, since as an int a value of 0x80 or more
  // would run into the sign bit.
  return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Reads one track's bytes; every read is bounded by the track's end.
class TrackReader {
 public:
  TrackReader(const std::uint8_t* begin, const std::uint8_t* end) : p_(begin), end_(end) {}
  bool at_end() const { return p_ >= end_; }
  bool byte(std::uint8_t* out) {
    if (p_ >= end_) return false;
    *out = *p_++;
    return true;
  }
  // A variable-length quantity has at most four bytes, as the player reads it.
  bool varlen(std::uint32_t* out) {
    // Each byte gives seven bits, highest first, and a set top bit means another byte follows:
    // 0x81 0x48 gives 1 * 128 + 72 = 200. A fourth byte that still asks for more is a failure.
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b;
      if (!byte(&b)) return false;
      value = (value << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) {
        *out = value;
        return true;
      }
    }
    return false;
  }
  bool skip(std::uint32_t n) {
    // The remaining length is compared, instead of p_ + n with the end, so a huge n cannot push
    // the pointer out of range.
    if (static_cast<std::size_t>(end_ - p_) < n) return false;
    p_ += n;
    return true;
  }
  const std::uint8_t* here() const { return p_; }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

struct TempoChange {
  std::int64_t tick;
  std::uint32_t tempo;
};

// Works on a copy of the result so far, so a caller also gets the fields that were filled in
// before the problem.
MidiFileCheck fail(MidiFileCheck check, std::string problem) {
  check.ok = false;
  check.problem = std::move(problem);
  return check;
}

}  // namespace

// Walks the chunks once, checking each length before the bytes behind it are read, and collects
// tempo changes on the way; the playing time is worked out afterwards. ok is set at the very end,
// so an early return never reports success.
MidiFileCheck check_midi_file(const std::uint8_t* data, std::size_t size,
                              const MidiFileLimits& limits) {
  MidiFileCheck check;
  if (size > limits.max_bytes) return fail(check, "file larger than the limit");
  // 14 bytes are the 8-byte chunk head and the 6 header bytes read below; testing the size first
  // also keeps size - 8 from wrapping.
  if (size < 14 || std::string_view(reinterpret_cast<const char*>(data), 4) != "MThd") {
    return fail(check, "not a standard MIDI file (no MThd header)");
  }
  std::uint32_t header_len = be32(data + 4);
  if (header_len < 6 || header_len > size - 8) return fail(check, "bad header length");
  check.format = static_cast<int>(be16(data + 8));
  check.tracks = static_cast<int>(be16(data + 10));
  std::uint32_t division = be16(data + 12);
  if (check.format > 2) return fail(check, "unknown file format");
  if (check.tracks < 1) return fail(check, "no tracks");
  if (check.tracks > limits.max_tracks) return fail(check, "too many tracks");
  // With the top bit clear the field is the number of ticks per quarter note, which the length
  // calculation below divides by.
  if (division & 0x8000) return fail(check, "SMPTE time division is not supported");
  if (division == 0) return fail(check, "time division of 0 ticks");
  check.division = static_cast<int>(division);

  std::vector<TempoChange> tempos;
  // A header longer than 6 bytes is stepped over whole. From here on pos never exceeds size, which
  // keeps the unsigned subtractions in the loop from wrapping.
  std::size_t pos = 8 + header_len;
  int tracks_read = 0;
  while (tracks_read < check.tracks) {
    if (size - pos < 8) return fail(check, "file ends before its last track");
    std::uint32_t chunk_len = be32(data + pos + 4);
    if (chunk_len > size - pos - 8) return fail(check, "chunk longer than the file");
    bool is_track = std::string_view(reinterpret_cast<const char*>(data + pos), 4) == "MTrk";
    const std::uint8_t* chunk = data + pos + 8;
    // The next chunk is found from the declared length, not from where the events stop, so bytes
    // after an end-of-track event are ignored.
    pos += 8 + chunk_len;
    // Chunks of other kinds are skipped, as the player skips them.
    if (!is_track) continue;
    ++tracks_read;

    TrackReader track(chunk, chunk + chunk_len);
    std::int64_t tick = 0;
    // 0 stands for no running status; it cannot be mistaken for a real one, as channel statuses
    // start at 0x80.
    std::uint8_t running = 0;
    bool ended = false;
    while (!ended) {
      std::uint32_t delta;
      if (!track.varlen(&delta)) return fail(check, "track ends inside an event (no end of track)");
      tick += delta;
      if (tick > kMaxTick) return fail(check, "track longer than the player can count");
      std::uint8_t status;
      if (!track.byte(&status)) return fail(check, "track ends inside an event (no end of track)");
      if (status < 0x80) {
        // A data byte: running status repeats the last channel status, if there is one.
        if (running == 0) return fail(check, "running status without a preceding status");
        // The byte just read was the event's first data byte.
        status = running;
        // Program change and channel pressure carry one data byte, already read here, and the
        // others carry two. After 0x90 0x3C 0x40, a following 0x3E 0x40 is another note-on: 0x3E
        // came in as the status and one byte is left to skip.
        std::uint32_t rest = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 0 : 1;
        if (!track.skip(rest)) return fail(check, "channel event runs past the track's end");
      } else if (status < 0xF0) {
        running = status;
        std::uint32_t n = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
        if (!track.skip(n)) return fail(check, "channel event runs past the track's end");
      } else if (status == 0xF0 || status == 0xF7) {
        // System-exclusive and meta events cancel running status, so the next channel event must
        // bring its own status byte.
        running = 0;
        std::uint32_t len;
        if (!track.varlen(&len) || !track.skip(len)) {
          return fail(check, "system-exclusive event runs past the track's end");
        }
      } else if (status == 0xFF) {
        running = 0;
        std::uint8_t type;
        std::uint32_t len;
        if (!track.byte(&type) || !track.varlen(&len)) {
          return fail(check, "meta event runs past the track's end");
        }
        // The position is taken before the skip, but the body is read after the skip has shown
        // that all len bytes lie inside the track.
        const std::uint8_t* body = track.here();
        if (!track.skip(len)) return fail(check, "meta event runs past the track's end");
        if (type == 0x51) {
          if (len != 3) return fail(check, "tempo event of the wrong length");
          // Three bytes, highest first: 0x07 0xA1 0x20 is 500000 microseconds per quarter note.
          std::uint32_t tempo = (std::uint32_t{body[0]} << 16) | (body[1] << 8) | body[2];
          if (tempo == 0) return fail(check, "tempo of 0");
          tempos.push_back({tick, tempo});
        } else if (type == 0x2F) {
          ended = true;
        }
      } else {
        return fail(check, "system message that a file cannot hold");
      }
      // The count runs across all tracks and includes the end-of-track events.
      if (++check.events > limits.max_events) return fail(check, "more events than the limit");
    }
    // The longest track sets the length of the song.
    check.last_tick = std::max(check.last_tick, tick);
  }

  // Length by the tempo map: every tempo change, from any track, holds from its tick on.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  double micros = 0.0;
  std::int64_t at = 0;
  std::uint32_t tempo = kDefaultTempo;
  for (const TempoChange& change : tempos) {
    // The list is sorted by tick, so once a change falls at or after the end, the later ones do
    // too.
    if (change.tick >= check.last_tick) break;
    // With 480 ticks per quarter note, a change to 250000 at tick 960 and an end at tick 1920, the
    // first part is 960 * 500000 / 480 = 1000000 microseconds and the rest 500000, together 1.5
    // seconds. Changes on the same tick keep their reading order, so the last one holds and the
    // earlier ones add nothing.
    micros += static_cast<double>(change.tick - at) * tempo / division;
    at = change.tick;
    tempo = change.tempo;
  }
  micros += static_cast<double>(check.last_tick - at) * tempo / division;
  check.seconds = micros / 1e6;
  if (check.seconds > limits.max_seconds) return fail(check, "song longer than the limit");
  check.ok = true;
  return check;
}

}  // namespace platform::audio
