// kuSound MIDI music: one standard MIDI file at a time, looped or played once.
#pragma once

namespace kuSound {

// The music flags, read by games and the window procedure.
struct Midi {
  int open = 0;   // a song is open under the alias "midi"
  int ended = 0;  // the current song's end has been handled at least once (restarted or closed)
  int loop = 1;   // restart the song when it ends
};
extern Midi midi;

// open = 0, ended = 0, loop = 1; the display set-up calls it once. Returns 1.
int InitMidi();
// Plays `file` (relative to the program directory) from its start, looped when `loop` is 1; a
// song already open is stopped and closed first. Returns the play's result code: 0 on success.
int PlayMidi(const char* file, int loop);
// Stops and closes the song, if one is open.
void StopMidi();
// Sends the stop and the close whatever the open flag says (and leaves it as it is); returns the
// close's result code.
int CloseMidi();
// The current song plays to its end and is then closed.
void MidiLoopOff();
// The end of the song, as the window procedure hands it on: restart it when looping, else close.
void OnMidiNotify();

// Puts the MIDI state back to its start values and closes any song without a notification: for
// tests that run several scenarios in one process.
void ResetMidi();

}  // namespace kuSound
