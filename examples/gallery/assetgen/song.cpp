// The gallery's song: a small score text turned into a format-1 standard MIDI file.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "assetgen.h"

namespace gallery_assets {

namespace {

// Turns a line-based score into the bytes of a MIDI file. write_song reads it line by line: a
// track line starts a new Track, and note lines add to the newest one through add_token. Lengths
// and rests gather in pending_delta until event writes them in front of the next message. The
// output is opened only after the whole score has parsed, so a bad score leaves an existing file
// as it was.
constexpr int kTicksPerBeat = 480;
constexpr int kTicksPerEighth = kTicksPerBeat / 2;

struct Track {
  std::string name;
  int channel = 0, program = 0, velocity = 100;
  std::vector<std::uint8_t> events;
  std::uint32_t pending_delta = 0;
};

// Writes seven bits per byte, highest group first, with the top bit set on all but the last: 480
// becomes 0x83 0x60. Zero still gives one byte, and five bytes hold any 32-bit value.
void put_var(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = v & 0x7F;
    v >>= 7;
  } while (v);
  while (n > 1) out.push_back(bytes[--n] | 0x80);
  out.push_back(bytes[0]);
}

void event(Track& t, std::initializer_list<std::uint8_t> bytes) {
  put_var(t.events, t.pending_delta);
  t.pending_delta = 0;
  t.events.insert(t.events.end(), bytes);
}

// "C4" -> 60, "F#2" -> 42; -1 when it is no note name.
int note_number(const std::string& s) {
  // Semitones above C in the same octave, as the octave number changes at C, not at A.
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return -1;
  int n = base[s[0] - 'A'];
  std::size_t i = 1;
  if (s[i] == '#') {
    ++n;
    ++i;
  }
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
  // C4 gives 0 + 12 * 5 = 60. G#9 gives 128, which add_token turns down.
  return n + 12 * (s[i] - '0' + 1);
}

// One token: notes joined by '+', a colon, a length in eighths; "R:n" is a rest.
bool add_token(Track& t, const std::string& token, std::string& error) {
  std::size_t colon = token.find(':');
  int eighths = colon == std::string::npos ? 0 : std::atoi(token.c_str() + colon + 1);
  if (eighths <= 0) {
    error = "bad length in '" + token + "'";
    return false;
  }
  std::string names = token.substr(0, colon);
  std::vector<int> notes;
  if (names != "R") {
    std::stringstream parts(names);
    std::string one;
    while (std::getline(parts, one, '+')) {
      int n = note_number(one);
      if (n < 0 || n > 127) {
        error = "bad note '" + one + "'";
        return false;
      }
      notes.push_back(n);
    }
  }
  const std::uint8_t ch = static_cast<std::uint8_t>(t.channel);
  // In a chord only the first note-on carries the waiting time; the others get delta 0 and sound
  // together. For C4+E4:2 the first note-off then carries 480 ticks, the second 0. A rest only
  // adds to the wait.
  for (int n : notes) event(t, {std::uint8_t(0x90 | ch), std::uint8_t(n), std::uint8_t(t.velocity)});
  t.pending_delta += static_cast<std::uint32_t>(eighths * kTicksPerEighth);
  for (int n : notes) event(t, {std::uint8_t(0x80 | ch), std::uint8_t(n), 0});
  return true;
}

void put_chunk(std::ofstream& f, const char* id, const std::vector<std::uint8_t>& body) {
  f.write(id, 4);
  std::uint32_t n = static_cast<std::uint32_t>(body.size());
  // Chunk sizes are big-endian, whatever the machine's byte order.
  const char size[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
  f.write(size, 4);
  f.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
}

}  // namespace

bool write_song(const std::string& score, const std::string& midi, std::string& error) {
  std::ifstream in(score);
  if (!in) {
    error = "cannot read " + score;
    return false;
  }
  int tempo = 120;
  std::vector<Track> tracks;
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    std::stringstream words(line);
    std::string word;
    // Blank lines and lines starting with '#' say nothing ('#' inside a note name is a sharp).
    if (!(words >> word) || word[0] == '#') continue;
    if (word == "tempo") {
      words >> tempo;
    } else if (word == "track") {
      Track t;
      words >> t.name >> t.channel >> t.program >> t.velocity;
      // The channel is ORed into the low four bits of the status bytes, so a larger one would
      // change the message's kind.
      if (!words || t.channel < 0 || t.channel > 15 || t.program < 0 || t.program > 127) {
        error = score + ":" + std::to_string(line_no) + ": bad track line";
        return false;
      }
      event(t, {0xFF, 0x03, std::uint8_t(t.name.size())});
      t.events.insert(t.events.end(), t.name.begin(), t.name.end());
      event(t, {std::uint8_t(0xC0 | t.channel), std::uint8_t(t.program)});
      tracks.push_back(t);
    } else {
      if (tracks.empty()) {
        error = score + ":" + std::to_string(line_no) + ": notes before any track";
        return false;
      }
      do {
        if (!add_token(tracks.back(), word, error)) {
          error = score + ":" + std::to_string(line_no) + ": " + error;
          return false;
        }
      } while (words >> word);
    }
  }
  if (tracks.empty() || tempo <= 0) {
    error = score + ": no track or no tempo";
    return false;
  }
  // The tempo track first, then the score's tracks, each closed by its end of track.
  Track conductor;
  // Microseconds per beat: 120 gives 500000, stored as 07 A1 20. The check above keeps the divisor
  // from being zero.
  const std::uint32_t us = 60000000u / static_cast<std::uint32_t>(tempo);
  event(conductor, {0xFF, 0x51, 0x03, std::uint8_t(us >> 16), std::uint8_t(us >> 8), std::uint8_t(us)});
  std::ofstream f(midi, std::ios::binary);
  if (!f) {
    error = "cannot write " + midi;
    return false;
  }
  // The 1 counts the tempo track, which joins the list only below.
  const std::uint16_t count = static_cast<std::uint16_t>(tracks.size() + 1);
  put_chunk(f, "MThd", {0, 1, std::uint8_t(count >> 8), std::uint8_t(count),
                        std::uint8_t(kTicksPerBeat >> 8), std::uint8_t(kTicksPerBeat & 0xFF)});
  tracks.insert(tracks.begin(), conductor);
  for (Track& t : tracks) {
    // A rest at the end of a track is still pending here and so delays its end.
    event(t, {0xFF, 0x2F, 0x00});
    put_chunk(f, "MTrk", t.events);
  }
  if (!f) error = "cannot write " + midi;
  return bool(f);
}

}  // namespace gallery_assets
