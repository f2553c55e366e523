// MIDI internals shared with the shell: the per-pass update of the sequencer.
#pragma once

namespace kuSound::detail {

// Once per pass of the message loop, before its events are taken: the sequencer advances a song
// no sound device renders, and posts the end notifications that have come due.
void UpdateMidi();

}  // namespace kuSound::detail
