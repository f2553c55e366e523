// Sound objects: play, loop, stop, pause, volume, pan, pitch, echo and the panning echo, with
// level meters.
#include <algorithm>

#include "ku/draw.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

// A sound with its state in this scene. A number of -1 means not loaded. The meter part holds its
// own volume, pan and pitch figures, which keys() changes in step with the kuSound calls.
struct Sound {
  const char* file;
  int mix;  // mix buffers asked for (above 1 makes the echo available)
  int number = -1;
  int echo = 0;  // 0 none, 1 kuSound::Echo, 2 kuSound::EchoPan driven every frame
  MeterSource meter;
};

// Only the file and the buffer count are given; the other members take their defaults until
// scene_open fills them. Each path must begin with the eight characters of the gallery folder,
// because the label in scene_frame skips that many.
Sound sounds[] = {{"gallery\\blip.wav", 4}, {"gallery\\bell.wav", 6}, {"gallery\\chord.wav", 1}};
int selected = 0;
Meter meter;
const char* last_call = "";

void scene_open() {
  selected = 0;
  for (Sound& s : sounds) {
    // The object is loaded first, since meter_load needs its number.
    s.number = kuSound::LoadObject(s.file, s.mix);
    s.echo = 0;
    meter_load(s.meter, s.file, s.number);
  }
  meter = Meter{};
  last_call = "";
}

// Setting the number to -1 after release keeps a second close from releasing it again.
void scene_close() {
  for (Sound& s : sounds) {
    if (s.number >= 0) kuSound::ReleaseObject(s.number);
    s.number = -1;
  }
}

// Applies this frame's keys to the selected sound. A key that changes volume, pan or pitch does so
// twice, once through kuSound and once in the meter's figures; changing one without the other
// would make the labels and meters disagree with what is heard.
void keys() {
  if (pressed(kuSystem::kVkDown)) selected = (selected + 1) % 3;
  // Adding 2 modulo 3 steps back by one without going negative: 0 becomes 2. The selection changes
  // before s is bound, so other keys pressed in the same frame act on the newly selected sound.
  if (pressed(kuSystem::kVkUp)) selected = (selected + 2) % 3;
  Sound& s = sounds[selected];
  MeterSource& m = s.meter;
  const int n = s.number;
  // Play, loop and stop clear echo, so scene_frame no longer drives one for this sound; pause
  // leaves it as it was.
  if (pressed('P')) { kuSound::Play(n, kuSound::kAllMix); s.echo = 0; last_call = "kuSound::Play(n, -1)"; }
  if (pressed('L')) { kuSound::PlayLoop(n, kuSound::kAllMix); s.echo = 0; last_call = "kuSound::PlayLoop(n, -1)"; }
  if (pressed('S')) { kuSound::Stop(n, kuSound::kAllMix); s.echo = 0; last_call = "kuSound::Stop(n, -1)"; }
  if (pressed('A')) { kuSound::Pause(n, kuSound::kAllMix); last_call = "kuSound::Pause(n, -1)"; }
  if (pressed(kuSystem::kVkLeft)) {
    kuSound::AddPan(n, -10, kuSound::kAllMix);
    // The meter counts pan in hundredths of a dB, so the 10 passed to AddPan is 1000 here. The
    // limits are -10000 and 10000; from -9500 a further step stops at -10000.
    m.pan = std::max(-10000, m.pan - 1000);
    last_call = "kuSound::AddPan(n, -10, -1)";
  }
  if (pressed(kuSystem::kVkRight)) {
    kuSound::AddPan(n, 10, kuSound::kAllMix);
    m.pan = std::min(10000, m.pan + 1000);
    last_call = "kuSound::AddPan(n, 10, -1)";
  }
  if (pressed('Z')) {
    kuSound::AddVolume(n, -3, kuSound::kAllMix);
    m.volume_db = std::max(-100, m.volume_db - 3);
    last_call = "kuSound::AddVolume(n, -3, -1)";
  }
  if (pressed('X')) {
    kuSound::AddVolume(n, 3, kuSound::kAllMix);
    // Volume only goes down from the file's own level: 0 dB is the top and -100 the bottom.
    m.volume_db = std::min(0, m.volume_db + 3);
    last_call = "kuSound::AddVolume(n, 3, -1)";
  }
  if (pressed('Q')) {
    kuSound::AddFrequency(n, -20, kuSound::kAllMix);
    // Counted in units of 100 Hz. The lower limit keeps the base rate plus the change at 100 Hz or
    // more: for a rate of 22050 it is -219, which leaves 150 Hz.
    m.freq_step = std::max((100 - m.rate) / 100, m.freq_step - 20);
    last_call = "kuSound::AddFrequency(n, -20, -1)";
  }
  if (pressed('W')) {
    kuSound::AddFrequency(n, 20, kuSound::kAllMix);
    m.freq_step += 20;
    last_call = "kuSound::AddFrequency(n, 20, -1)";
  }
  if (pressed('R')) {
    kuSound::ResetVolume(n, kuSound::kAllMix);
    kuSound::ResetPan(n, kuSound::kAllMix);
    kuSound::ResetFrequency(n, kuSound::kAllMix);
    m.volume_db = m.pan = m.freq_step = 0;
    last_call = "kuSound::ResetVolume / ResetPan / ResetFrequency(n, -1)";
  }
  if (pressed('K')) {
    kuSound::PanLeft(n, kuSound::kAllMix);
    m.pan = -10000;
    last_call = "kuSound::PanLeft(n, -1)";
  }
  if (pressed('J')) {
    kuSound::PanRight(n, kuSound::kAllMix);
    m.pan = 10000;
    last_call = "kuSound::PanRight(n, -1)";
  }
  // An echo starts with a play of the next mix buffer (index -2); the driver runs every frame.
  if (pressed('E') || pressed('H')) {
    kuSound::Play(n, kuSound::kNextMix);
    // E wins if both keys go down together. The meter's figures return to 0 along with the new
    // play.
    s.echo = pressed('E') ? 1 : 2;
    m.volume_db = m.pan = m.freq_step = 0;
    last_call = s.echo == 1 ? "kuSound::Play(n, -2); kuSound::Echo(n, 180, 5, 6) every frame"
                            : "kuSound::Play(n, -2); kuSound::EchoPan(n, 180, 8, 4, 3) every frame";
  }
  if (pressed('B')) {
    kuSound::Beep();
    last_call = "kuSound::Beep()";
  }
}

void scene_frame() {
  // Keys come first, so an echo started now is already driven in this frame. meter_begin must come
  // before the meter_add calls, and meter_draw at the end shows what they gathered.
  keys();
  meter_begin(meter);
  for (Sound& s : sounds) {
    // Runs for each sound and not just the selected one, so an echo carries on when the selection
    // moves.
    if (s.echo == 1) kuSound::Echo(s.number, 180, 5, 6);
    if (s.echo == 2) kuSound::EchoPan(s.number, 180, 8, 4, 3);
    meter_add(meter, s.meter);
  }
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  caption("音  kuSound::LoadObject / Play / PlayLoop / Stop / Pause / Echo / EchoPan",
          "Up/Down sound, P play, L loop, S stop, A pause, Left/Right pan, Z/X vol, Q/W pitch, R reset,"
          " K/J full left/right, E echo, H echo pan, B beep");
  panel(20, 66, 660, 566);
  text_begin(14);
  for (int i = 0; i < 3; ++i) {
    const Sound& s = sounds[i];
    int y = 76 + i * 120;
    if (i == selected) kuDraw::FrameRect(26, y - 4, 654, y + 110);
    text_color(i == selected ? kYellow : kWhite);
    // The + 8 skips the folder and its backslash, so only the file name is shown.
    text(36, y, "kuSound::LoadObject(\"%s\", %d) = sound %d", s.file + 8, s.mix, s.number);
    text_color(kWhite);
    // freq_step is in hundreds of Hz, hence the factor: -20 prints as -2000.
    text(36, y + 22, "volume %d dB   pan %d (x0.01 dB)   frequency base %+d Hz", s.meter.volume_db,
         s.meter.pan, s.meter.freq_step * 100);
    text(36, y + 44, "kuSound::GetPosition(%d) = %u of %u bytes   %s", s.number,
         kuSound::GetPosition(s.number), s.meter.data_bytes, s.meter.moving ? "playing" : "still");
    text(36, y + 66, "echo: %s", s.echo == 0 ? "off" : s.echo == 1 ? "Echo" : "EchoPan");
  }
  text_color(kCyan);
  text(36, 440, "last call: %s", last_call);
  text_color(kGrey);
  text(36, 470, "Meters: kuSound has no reading of the mixed output; each sound's samples (ReadWave)");
  text(36, 490, "at its play position (GetPosition, mix buffer 0), with the volume and pan set here.");
  text_end();
  meter_draw(meter, 690, 120, 420);
}

}  // namespace

const Scene kSoundScene = {"音", "sound objects: play, loop, stop, pause, volume, pan, pitch, echo",
                           scene_open, scene_frame, scene_close};

}  // namespace gallery
