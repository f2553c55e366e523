// ku-gallery: a program on the ku engine that shows every engine feature in a scene of its own.
// Scenes are listed on the first screen; Enter opens one, Escape goes back. Each scene draws
// itself every frame and labels the calls it makes with their current parameters.
#pragma once

#include <cstdint>
#include <vector>

namespace gallery {

// One scene: its title on the list and the routines the frame loop runs for it.
struct Scene {
  const char* title;    // Shift-JIS
  const char* summary;  // one line under the title on the list
  void (*open)();       // loads what the scene needs (once per opening)
  void (*frame)();      // draws one frame onto the back buffer (the gallery presents it)
  void (*close)();      // gives back what open loaded
};

// Every scene, in the order of the list (the list itself is not one of them).
const std::vector<Scene>& scenes();

// The program's two routines for kuSystem::Main.
void bootstrap();
void frame();
// Puts the gallery back to its start (for tests that run it several times in one process).
void reset();
// The scene shown: -1 the list, else an index into scenes().
int current_scene();
// The scene under the list's cursor (the last one opened, at first the first).
int list_cursor();
// Frames run in the current scene since it opened.
int scene_frames();

// ---- Keys. The gallery captures the keyboard (kuSystem::BeginKeyCapture), so Escape reaches
// it as a key instead of ending the program; keys come one at a time as kuSystem::input.raw_key.

// The key went down in this frame (or repeats while held: after 20 frames, every 4th frame).
bool pressed(int vk);
// The key is down now.
bool held(int vk);

// ---- Drawing helpers shared by the scenes.

// COLORREF values (0x00BBGGRR).
constexpr int kWhite = 0xFFFFFF, kYellow = 0x36F2FB, kCyan = 0xE4CD5F, kPink = 0xBA7BD7;
constexpr int kGrey = 0xB7AD9B, kGreen = 0x30BE6A, kRed = 0x3232AC;

// A text pass for labels: Gothic of `height` pixels, white on a transparent background.
void text_begin(int height, int color = kWhite);
void text_color(int color);
// printf-style line at (x, y) in the open pass.
void text(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void text_end();
// A darkened box behind labels, so they read over busy pictures.
void panel(int left, int top, int right, int bottom);
// A cell's label: "kuDraw::" and the call's name on the first line, its arguments (from the
// first '(' of `call`) on the second, over a darkened strip at the cell's top.
void cell_label(int left, int top, int width, const char* call);
// The scene's caption (its title and the keys it takes) and footer lines.
void caption(const char* title, const char* keys);
void caption_at(int x, const char* title, const char* keys);

// The drawable area below the caption and above the footer.
constexpr int kTop = 56;
constexpr int kBottom = 572;

// Objects loaded once at start-up that several scenes draw.
struct Pictures {
  int busy = 0;     // 800 x 600 busy picture
  int sprites = 0;  // four 64 x 64 sprites, black keyed
  int shadow = 0;   // 64 x 64 red map
  int heat = 0;     // 160 x 96 red map
  int texture = 0;  // 128 x 128 texture
  int tile = 0;     // 64 x 48 tile
  int curtain = 0;  // 800 x 600, copied into the Screen sprite for the screen effects
  int pattern = 0;  // the ten frames of screen effect type 0
};
extern Pictures pictures;

// Transitions between scenes: a covering screen effect, the switch, the uncovering effect and an
// opening wipe, with the type and kind the transitions scene chose (or the next ones in turn).
struct Transitions {
  int effect_type = 0;  // 0..12
  int wipe_kind = 1;    // 1..9
  float wipe_speed = 900;
  int wipe_size = 120;
  int cycle = 1;        // 1: each scene change takes the next type and kind
};
extern Transitions transitions;

// Leaves the scene for another (-1 the list) through the transition.
void go_to(int scene);

// ---- Sound level meters. kuSound offers no reading of the mixed output; what it offers is
// each object's play position (kuSound::GetPosition, mix buffer 0) and the samples it loads
// (kuSound::ReadWave). A meter source pairs the two: while the position moves, the samples it
// plays over the frame, scaled by the volume and pan the scene set, go into the meter.

struct MeterSource {
  int number = -1;               // sound number
  std::vector<std::int16_t> pcm;  // the samples, interleaved
  int channels = 1, rate = 22050;
  std::uint32_t data_bytes = 0;
  std::uint32_t last_position = 0;
  bool moving = false;
  int volume_db = 0;   // as the scene set it
  int pan = 0;         // hundredths of a decibel, as the scene set it
  int freq_step = 0;   // x 100 Hz over the base frequency
};
// Reads the WAV file (name relative to the program directory) into the source; false when it
// cannot be read.
bool meter_load(MeterSource& source, const char* wav_name, int number);
struct Meter {
  float left = 0, right = 0;        // RMS of this frame, 0..1
  float peak_left = 0, peak_right = 0;
};
// Starts a frame's metering (decays the peaks).
void meter_begin(Meter& meter);
// Adds the samples at byte offset `position` of the source's data (its own position when
// `position` is out of range: the object's GetPosition), if the position moved.
void meter_add(Meter& meter, MeterSource& source);
void meter_add_at(Meter& meter, MeterSource& source, std::uint32_t data_position, bool playing);
void meter_draw(const Meter& meter, int x, int y, int height);

}  // namespace gallery
