// MIDI internals shared with the shell and the sound device: the per-pass update of the sequencer,
// and the output it renders into.
#pragma once

namespace kuSound::detail {

// Once per pass of the message loop, before its events are taken: the sequencer advances a song
// no sound device renders, and posts the end notifications that have come due.
void UpdateMidi();

// The sound device opened at `rate` frames per second: the song is rendered by the mixer into the
// same output as the sounds, and advances with it.
void MidiOutputOpened(int rate);
// The sound device closed: the song advances with the clock again, silently.
void MidiOutputClosed();

}  // namespace kuSound::detail
