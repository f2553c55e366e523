// MIDI music: the song played looping or once, stopped, closed, its loop turned off; the flags.
#include "ku/draw.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

// Last value returned by PlayMidi or CloseMidi.
int result = 0;
const char* last_call = "";
// Time counted while the song is open, started again from 0 by either play key.
float playing_for = 0;

void scene_open() {
  result = 0;
  last_call = "";
  playing_for = 0;
}

// Without this the song could go on sounding after the scene is left.
void scene_close() { kuSound::StopMidi(); }

// Draws a box, lit for any nonzero flag, with the flag's name and value beside it. It calls text,
// so it has to be used between text_begin and text_end.
void lamp(int x, int y, const char* name, int on) {
  kuDraw::Rectangle(x, y, x + 24, y + 24, on ? 0x30BE6A : 0x202020, kWhite, 1);
  text(x + 32, y + 3, "kuSound::midi.%s = %d", name, on);
}

void scene_frame() {
  // Keys are handled before anything is drawn, so the labels and lamps below show the state after
  // this frame's call. The label text escapes its backslashes twice because it shows the call as
  // it is written in source.
  if (pressed('L')) { result = kuSound::PlayMidi("gallery\\song.mid", 1); last_call = "PlayMidi(\"gallery\\\\song.mid\", 1)"; playing_for = 0; }
  if (pressed('O')) { result = kuSound::PlayMidi("gallery\\song.mid", 0); last_call = "PlayMidi(\"gallery\\\\song.mid\", 0)"; playing_for = 0; }
  if (pressed('S')) { kuSound::StopMidi(); last_call = "StopMidi()"; }
  if (pressed('M')) { kuSound::MidiLoopOff(); last_call = "MidiLoopOff()"; }
  if (pressed('C')) { result = kuSound::CloseMidi(); last_call = "CloseMidi()"; }
  // Adds the frame's duration only while the song is open, so the figure stands still once it
  // closes. Sixty frames of 1/60 s add up to 1.0 s.
  if (kuSound::midi.open) playing_for += kuSystem::shell.frame_time;

  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  caption("MIDI  kuSound::PlayMidi / StopMidi / MidiLoopOff / CloseMidi",
          "L play looping, O play once, S stop, M loop off, C close");
  panel(20, 66, 780, 566);
  text_begin(16);
  text(36, 80, "last call: kuSound::%s -> %d", last_call, result);
  text(36, 104, "gallery\\song.mid: written at build time from examples/gallery/assets/song.txt");
  // The lamps read the flags in kuSound::midi directly, so a song that closes or loops by itself
  // shows here with no key pressed.
  lamp(40, 150, "open", kuSound::midi.open);
  lamp(40, 190, "ended", kuSound::midi.ended);
  lamp(40, 230, "loop", kuSound::midi.loop);
  text(36, 290, "time since the play: %.1f s", playing_for);
  text_color(kGrey);
  text(36, 330, "The song is about 15 s long. With loop 1 it starts again at its end (ended turns 1);");
  text(36, 352, "with loop 0, or after MidiLoopOff, it closes at its end (open turns 0).");
  text_end();
}

}  // namespace

const Scene kMidiScene = {"MIDI", "a MIDI song looped or once, its open/ended/loop flags", scene_open,
                          scene_frame, scene_close};

}  // namespace gallery
