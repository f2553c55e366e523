// kuSound MIDI music: the song's commands to the sequencer, looping on its end, and the flags.
#include <cstdio>
#include <string>

#include "ku/sound/midi.h"
#include "ku/system.h"
#include "platform/audio/sequencer.h"
#include "platform/sjis.h"
#include "sound/midi_internal.h"
#include "sound/sound_state.h"

namespace kuSound {

Midi midi;

namespace {

constexpr int kCommandBuffer = 260;

struct MidiReports {
  bool soundfont_told = false;
};
MidiReports reports;

int send(const char* command) { return platform::audio::sequencer().send(command); }

// Without a SoundFont every song would be silent: the sequencer's reason is said once, on stderr
// and in DEBUG.TXT.
void tell_missing_soundfont() {
  if (reports.soundfont_told) return;
  reports.soundfont_told = true;
  std::string line = "kuSound::PlayMidi: " + platform::audio::sequencer().last_error();
  std::fprintf(stderr, "%s\n", line.c_str());
  kuSystem::Log("%s", platform::utf8_to_sjis(line).c_str());
}

}  // namespace

int InitMidi() {
  midi = Midi{};
  return 1;
}

int PlayMidi(const char* file, int loop) {
  // 1. The open command, formatted within its buffer: a name too long for it opens nothing.
  char open_command[kCommandBuffer];
  int length = std::snprintf(open_command, sizeof open_command,
                             "open \"%s%s\" type sequencer alias midi", kuSystem::GetPath(0),
                             file ? file : "");
  bool fits = length >= 0 && length < kCommandBuffer;

  // 2. The song playing now is stopped and closed first.
  if (midi.open) StopMidi();
  if (!fits) return platform::audio::kSeqCommandTooLong;

  // 3. Open, rewind, play with the end notification. Only the play's result is answered.
  if (send(open_command) == platform::audio::kSeqNoSoundFont) tell_missing_soundfont();
  send("seek midi to start");
  int played = send("play midi notify");

  // 4. The flags of the new song.
  midi.open = 1;
  midi.ended = 0;
  midi.loop = loop;
  return played;
}

void StopMidi() {
  if (!midi.open) return;
  send("stop midi");
  send("close midi");
  midi.open = 0;
}

int CloseMidi() {
  send("stop midi");
  return send("close midi");
}

void MidiLoopOff() { midi.loop = 0; }

void OnMidiNotify() {
  if (midi.loop == 1) {
    send("seek midi to start");
    send("play midi notify");
  } else {
    StopMidi();
  }
  midi.ended = 1;
}

void ResetMidi() {
  midi = Midi{};
  reports = MidiReports{};
  platform::audio::sequencer().reset();
}

namespace detail {

void UpdateMidi() { platform::audio::sequencer().pump(); }

void MidiOutputOpened(int rate) {
  // The rate first, so the first period the mixer asks for is already the song's. The mixer keeps
  // its music sources for its whole life; attaching twice is attaching once.
  platform::audio::sequencer().set_output(true, rate);
  mixer().attach_music(&platform::audio::sequencer());
}

void MidiOutputClosed() { platform::audio::sequencer().set_output(false, 0); }

}  // namespace detail
}  // namespace kuSound
