// MIDI sequencer service: command strings in, result codes out, songs played by a General MIDI synth.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/music_source.h"

namespace platform::audio {

// Result codes of send(). The engine tests only for kSeqOk.
constexpr int kSeqOk = 0;
constexpr int kSeqUnknownCommand = 1;  // a verb this sequencer does not know, or an empty command
constexpr int kSeqBadParameter = 2;    // a known verb with words it does not take
constexpr int kSeqNotOpen = 3;         // nothing is open under that alias
constexpr int kSeqAlreadyOpen = 4;     // a song is already open (one at a time)
constexpr int kSeqFileNotFound = 5;
constexpr int kSeqBadFile = 6;         // not a standard MIDI file, or past the limits it plays within
constexpr int kSeqNoSoundFont = 7;     // no General MIDI SoundFont could be loaded
constexpr int kSeqSynthFailed = 8;     // the synthesiser could not be made
constexpr int kSeqReplyTooSmall = 9;   // the answer does not fit the reply buffer
constexpr int kSeqCommandTooLong = 10; // a caller's command did not fit its buffer (not sent)

// Notification codes: what became of a "play ... notify".
constexpr int kNotifySuccessful = 1;  // the song played to its end
constexpr int kNotifySuperseded = 2;  // another play took its place
constexpr int kNotifyAborted = 4;     // a stop, seek or close ended it first

// The commands, one string each, words separated by blanks, keywords in any letter case:
//   open "<file>" [type sequencer] [alias <name>]   file: an engine path (host-path mapping)
//   seek <name> to start
//   play <name> [notify]
//   stop <name>
//   close <name>
//   status <name> mode        answers "playing" or "stopped"
// One song is open at a time. A play with notify posts an EventKind::MusicNotify event (key: the
// notification code) to the backend's event queue when it ends, on the thread that calls send()
// or pump(): the main thread.
//
// Time: while a sound output renders this source (set_output), the song advances with the output;
// otherwise pump() renders the clock time gone by since the last pump into a scratch buffer, so a
// song still ends on time without any sound device (on the headless backend, the virtual clock).
class Sequencer final : public MusicSource {
 public:
  Sequencer();
  ~Sequencer() override;
  Sequencer(const Sequencer&) = delete;
  Sequencer& operator=(const Sequencer&) = delete;

  // Runs one command. `reply` (may be null) receives the answer of a status query as a
  // NUL-terminated text of at most reply_size - 1 characters; other commands leave it empty.
  int send(std::string_view command, char* reply = nullptr, std::size_t reply_size = 0);

  // Main thread, once per loop pass: advance the song by the clock when no output renders it,
  // then post the notifications that have come due.
  void pump();

  // A sound output renders this source from now on at `rate` frames per second (true), or none
  // does any longer (false). Called by the engine, with the output's lock not held.
  void set_output(bool rendering, int rate);

  // Mixing thread: adds the synthesiser's sound to `stereo` (full scale +-1.0). Adds nothing when
  // no song sounds or `rate` is not the rate set_output announced.
  void render_add(float* stereo, int frames, int rate) override;

  // Every command received, oldest first (the latest 1000).
  std::vector<std::string> command_log() const;
  void clear_command_log();

  // Why the last open failed, in English (UTF-8): the SoundFonts looked for, the file's fault.
  std::string last_error() const;

  // The SoundFont the synthesiser plays with (empty before the first open).
  std::string soundfont() const;
  // How many times a SoundFont has been loaded (once for the life of the synthesiser).
  int soundfont_loads() const;

  // Back to the start: closes the song without a notification, forgets pending notifications,
  // the log and the output. The synthesiser and its SoundFont stay loaded.
  void reset();
  // reset, and the synthesiser with its SoundFont is given back: the next open looks for one
  // again (a test that changes KU_SOUNDFONT).
  void unload();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The program's one sequencer (made at first use, kept to the end of the process).
Sequencer& sequencer();

// The General MIDI SoundFonts looked for, in order: $KU_SOUNDFONT alone when it is set, else
// FluidR3_GM, TimGM6mb and the system's default in /usr/share/sounds/sf2/.
std::vector<std::string> soundfont_candidates();

}  // namespace platform::audio
