// Sound packs: three sounds loaded from one pack file and played on keys.
#include "ku/draw.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

// A sound known by two names: its entry in the pack, which is what gets played, and a separate
// file that feeds the meter. A number of -1 means not loaded.
struct Entry {
  const char* name;
  const char* wav;  // the same sound as a file, for the meter's samples
  int number = -1;
  MeterSource meter;
};

// The second entry is asked for in lower case to show the matching described on screen. Order
// decides the keys: the first is played by 1, the last by 3.
Entry entries[] = {{"DRUM.WAV", "gallery\\sndpack\\DRUM.WAV"},
                   {"zap.wav", "gallery\\sndpack\\ZAP.WAV"},
                   {"CHIME.WAV", "gallery\\sndpack\\CHIME.WAV"}};
Meter meter;
// Index of the entry last started, or -1 for none. It only picks the yellow line and stays set
// after the sound has ended, until another play or S.
int played = -1;

void scene_open() {
  // The pack must be set before the loads, which name just an entry in it.
  kuSound::SetPack("gallery\\sounds.pak");
  for (Entry& e : entries) {
    e.number = kuSound::LoadPack(e.name, 3);
    // Reads the samples from the separate file but takes the number of the object loaded from the
    // pack, so both must hold the same sound for the meter to match what is heard.
    meter_load(e.meter, e.wav, e.number);
  }
  meter = Meter{};
  played = -1;
}

// The number goes back to -1 so that nothing is released twice.
void scene_close() {
  for (Entry& e : entries) {
    if (e.number >= 0) kuSound::ReleaseObject(e.number);
    e.number = -1;
  }
}

void scene_frame() {
  for (int i = 0; i < 3; ++i) {
    // Digit characters have consecutive codes, so '1' + 2 is '3'. Keys pressed together each start
    // their sound, and the highest one is highlighted.
    if (pressed('1' + i)) {
      kuSound::Play(entries[i].number, kuSound::kAllMix);
      played = i;
    }
  }
  if (pressed('S')) {
    // Stops all three entries, including ones still sounding from earlier presses, not just the
    // highlighted one.
    for (Entry& e : entries) kuSound::Stop(e.number, kuSound::kAllMix);
    played = -1;
  }
  // Starts the meter afresh for this frame before each sound is added; meter_draw then shows the
  // sum after the panels are painted.
  meter_begin(meter);
  for (Entry& e : entries) meter_add(meter, e.meter);
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  caption("サウンドパック  kuSound::SetPack / LoadPack", "1, 2, 3 play an entry, S stops all");
  panel(20, 66, 660, 566);
  text_begin(14);
  text(36, 76, "kuSound::SetPack(\"gallery\\\\sounds.pak\");   (built by ku-pack from gallery\\sndpack)");
  for (int i = 0; i < 3; ++i) {
    const Entry& e = entries[i];
    int y = 120 + 80 * i;
    text_color(i == played ? kYellow : kWhite);
    text(36, y, "%d: kuSound::LoadPack(\"%s\", 3) = sound %d", i + 1, e.name, e.number);
    text_color(kWhite);
    text(60, y + 22, "GetPosition = %u of %u bytes  %s", kuSound::GetPosition(e.number),
         e.meter.data_bytes, e.meter.moving ? "playing" : "still");
  }
  text_color(kGrey);
  text(36, 380, "Entry names are found in any letter case (\"zap.wav\" finds ZAP.WAV).");
  text(36, 400, "Three mix buffers each: quick presses overlap (round robin, mix index -1).");
  text_end();
  meter_draw(meter, 690, 120, 420);
}

}  // namespace

const Scene kSoundPackScene = {"サウンドパック", "sounds loaded from a sound pack", scene_open, scene_frame, scene_close};

}  // namespace gallery
