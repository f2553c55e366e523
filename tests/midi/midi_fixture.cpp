// MIDI test support: runs abc2midi and csvmidi once, reads lengths with midicsv, writes raw files.
#include "midi/midi_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. run_tool passes it on, so the tools inherit the
// environment of the test program.
extern char** environ;

namespace midi_test {

namespace {

// Runs a tool with its arguments (no shell); its output goes to `out_path` when given.
int run_tool(std::vector<std::string> args, const std::string& out_path = "") {
  // The pointers refer into args, which is taken by value so that the strings are writable and
  // outlive the spawn. The list must end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child opens the file as its standard output. O_TRUNC matters because song_ms writes the
  // same file on each call, and a shorter listing must not keep the tail of a longer one.
  posix_spawn_file_actions_addopen(&actions, 1, out_path.empty() ? "/dev/null" : out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  // Looks the tool up in PATH and returns an error number directly. On failure no child exists and
  // pid is not set, so the function returns before the wait.
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  // Waiting here means the tool's output is complete when the caller opens it.
  waitpid(pid, &status, 0);
  // A tool killed by a signal gives -1, so callers need only compare with 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string make_song_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ku_midi_XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  std::string dir = std::string(mkdtemp(buf.data())) + "/";
  std::string src = std::string(KU_SOURCE_DIR) + "/tests/midi/fixtures/";
  // If the first tool fails the second is not run. The failure is recorded without stopping the
  // test, and the directory is returned all the same.
  if (run_tool({"abc2midi", src + "band.abc", "-o", dir + "band.mid"}) != 0 ||
      run_tool({"csvmidi", src + "drums.csv", dir + "drums.mid"}) != 0) {
    ADD_FAILURE() << "abc2midi or csvmidi failed (scripts/install-deps.sh installs them)";
  }
  return dir;
}

// Kept to the end of the process, when the directory is removed.
const std::string* the_song_dir = nullptr;

}  // namespace

// Makes the songs on the first call and returns the same string afterwards. The string is never
// deleted, because the exit handler still reads it; that handler also removes whatever tests have
// written into the directory.
const std::string& song_dir() {
  if (the_song_dir == nullptr) {
    the_song_dir = new std::string(make_song_dir());
    std::atexit([] { std::filesystem::remove_all(*the_song_dir); });
  }
  return *the_song_dir;
}

double song_ms(const std::string& path) {
  std::string csv = song_dir() + "length.csv";
  if (run_tool({"midicsv", path}, csv) != 0) {
    ADD_FAILURE() << "midicsv failed on " << path;
    return 0;
  }
  std::ifstream in(csv);
  std::string line;
  double division = 0;
  long last_tick = 0;
  std::map<long, double> tempos;  // tick -> microseconds per quarter
  while (std::getline(in, line)) {
    // With the commas turned into blanks, the stream operators can split the fields.
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    long track, tick;
    std::string kind;
    fields >> track >> tick >> kind;
    if (kind == "Header") {
      int format, ntracks;
      fields >> format >> ntracks >> division;
    } else if (kind == "Tempo") {
      // The map merges the tempo events of all tracks in tick order; of two at the same tick, the
      // later line wins.
      fields >> tempos[tick];
    } else if (kind == "End_track") {
      last_tick = std::max(last_tick, tick);
    }
  }
  // 500000 us per quarter, or 120 bpm, holds until the first tempo event.
  double ms = 0, tempo = 500000;
  long at = 0;
  for (auto [tick, micros] : tempos) {
    // A tempo change at or after the end cannot alter the length, and the ones after it in the map
    // come later still.
    if (tick >= last_tick) break;
    // Closes the stretch before this change at the old tempo. For drums.mid, 960 * 500000 / 480 /
    // 1000 = 1000 ms; the return then adds 960 * 250000 / 480 / 1000 = 500 ms.
    ms += (tick - at) * tempo / division / 1000.0;
    at = tick;
    tempo = micros;
  }
  return ms + (last_tick - at) * tempo / division / 1000.0;
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Opening truncates, so a test may write a second file over the first.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> join(const std::vector<std::vector<std::uint8_t>>& parts) {
  std::vector<std::uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Checks nothing: format, division and bodies go in as given, which lets tests build broken files.
// A body must bring its own end of track.
std::vector<std::uint8_t> smf(int format, int division,
                              const std::vector<std::vector<std::uint8_t>>& tracks) {
  auto be16 = [](int v) {
    return std::vector<std::uint8_t>{std::uint8_t(v >> 8), std::uint8_t(v)};
  };
  auto be32 = [](std::size_t v) {
    return std::vector<std::uint8_t>{std::uint8_t(v >> 24), std::uint8_t(v >> 16),
                                     std::uint8_t(v >> 8), std::uint8_t(v)};
  };
  // The header's length of 6 covers the three 16-bit fields that follow.
  std::vector<std::uint8_t> file = join({{'M', 'T', 'h', 'd'}, be32(6), be16(format),
                                         be16(static_cast<int>(tracks.size())), be16(division)});
  for (const auto& body : tracks) file = join({file, {'M', 'T', 'r', 'k'}, be32(body.size()), body});
  return file;
}

std::vector<std::uint8_t> end_of_track() { return {0x00, 0xFF, 0x2F, 0x00}; }

std::vector<std::uint8_t> tempo(std::uint32_t micros) {
  // Only the low 24 bits are kept: 500000 becomes 07 A1 20.
  return {0x00, 0xFF, 0x51, 0x03, std::uint8_t(micros >> 16), std::uint8_t(micros >> 8),
          std::uint8_t(micros)};
}

std::vector<std::uint8_t> varlen(std::uint32_t value) {
  // The last byte holds the low seven bits with the top bit clear; higher groups go in front with
  // it set. 11000 becomes D5 78, and 0 is a single zero byte.
  std::vector<std::uint8_t> out{std::uint8_t(value & 0x7F)};
  while (value >>= 7) out.insert(out.begin(), std::uint8_t(0x80 | (value & 0x7F)));
  return out;
}

double energy(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return sum;
}

}  // namespace midi_test
