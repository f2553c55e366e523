// The gallery's frame loop: the scene list, keys, transitions, label helpers and sound meters.
#include "gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "ku/draw.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

Pictures pictures;
Transitions transitions;

namespace {

struct State {
  int scene = -1;         // shown now: -1 the list
  int pending = -2;       // waiting for the covering effect to end; -2 none
  int selected = 0;       // on the list
  int frames = 0;         // in the current scene
  int key = 0;            // raw key of this frame and the last
  int last_key = 0;
  int key_frames = 0;     // frames the key has been down
  bool started = false;
};
State state;

constexpr int kCaptionHeight = 52;

void next_transition() {
  if (!transitions.cycle) return;
  transitions.effect_type = (transitions.effect_type + 1) % 13;
  transitions.wipe_kind = transitions.wipe_kind % 9 + 1;
}

// The list of scenes, with the one under the cursor marked.
void draw_list() {
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  panel(40, 20, 760, 580);
  text_begin(28, kYellow);
  text(64, 32, "ku-gallery: the ku engine at work");
  text_end();
  text_begin(14, kGrey);
  text(64, 70, "Up/Down choose, Enter opens, Escape back (on this list: quits).");
  text(64, 88, "Transitions: kuDraw::EffectOut/EffectIn type %d, kuDraw::StartWipe kind %d",
       transitions.effect_type, transitions.wipe_kind);
  text_end();
  const auto& list = scenes();
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    int y = 116 + i * 34;
    if (i == state.selected) kuDraw::FrameRect(56, y - 2, 744, y + 32);
    text_begin(18, i == state.selected ? kYellow : kWhite);
    text(72, y, "%2d  %s", i + 1, list[i].title);
    text_end();
    text_begin(12, kGrey);
    text(340, y + 4, "%s", list[i].summary);
    text_end();
  }
}

void list_frame() {
  const int count = static_cast<int>(scenes().size());
  if (pressed(kuSystem::kVkDown)) state.selected = (state.selected + 1) % count;
  if (pressed(kuSystem::kVkUp)) state.selected = (state.selected + count - 1) % count;
  if (pressed(kuSystem::kVkReturn)) go_to(state.selected);
  if (pressed(kuSystem::kVkEscape)) {
    kuSystem::Quit();
    return;
  }
  draw_list();
}

void switch_scene(int to) {
  if (state.scene >= 0 && scenes()[state.scene].close) scenes()[state.scene].close();
  state.scene = to;
  state.frames = 0;
  effect_clock_reset();
  kuDraw::SetClip(0, 0, 800, 600);
  if (to >= 0) {
    state.selected = to;
    if (scenes()[to].open) scenes()[to].open();
  }
}

}  // namespace

int current_scene() { return state.scene; }
int list_cursor() { return state.selected; }
int scene_frames() { return state.frames; }

bool pressed(int vk) {
  if (state.key != vk) return false;
  if (state.key_frames == 1) return true;
  return state.key_frames > 20 && state.key_frames % 4 == 0;
}

bool held(int vk) { return state.key == vk; }

void go_to(int scene) {
  if (state.pending != -2) return;
  state.pending = scene;
  next_transition();
  // Types 1 to 12 lay the Screen sprite over the frame: the curtain goes there first.
  kuDraw::BlitOpaqueToObject(kuDraw::kObjectScreen, 0, 0, pictures.curtain, 0, 0, 800, 600);
  kuDraw::presentation.effect.type = transitions.effect_type;
  kuDraw::presentation.effect.steps = 10;
  // The engine's scene stays 1: when the covering effect ends the main loop switches to
  // next_scene, and the gallery's own scene changes on the frame after.
  kuSystem::shell.next_scene = 1;
  kuDraw::EffectOut();
}

void reset() { state = State{}; transitions = Transitions{}; pictures = Pictures{}; }

void bootstrap() {
  kuDraw::Screen(800, 600, 1);
  // The sound device, when the display set-up has not opened it, and the table's start.
  kuSound::Init();
  kuSound::ClearTable();
  kuDraw::SetColorKey(0);
  pictures.busy = kuDraw::LoadObject("gallery\\busy.bmp", 2);
  pictures.sprites = kuDraw::LoadObject("gallery\\sprites.bmp", 2);
  pictures.shadow = kuDraw::LoadObject("gallery\\shadow.bmp", 2);
  pictures.heat = kuDraw::LoadObject("gallery\\heat.bmp", 2);
  pictures.texture = kuDraw::LoadObject("gallery\\texture.bmp", 2);
  pictures.tile = kuDraw::LoadObject("gallery\\tile.bmp", 2);
  pictures.curtain = kuDraw::LoadObject("gallery\\curtain.bmp", 2);
  pictures.pattern = kuDraw::LoadEffectPattern("gallery\\pattern.bmp");
  // Escape comes to the gallery as a key (it goes back) instead of ending the program.
  kuSystem::BeginKeyCapture();
  kuSystem::SetFrameRate(60);
  kuSystem::shell.scene = 1;
  kuSystem::shell.prev_scene = 0;
  state.started = true;
}

void frame() {
  // Keys: the raw key of key-capture mode, with how long it has been down.
  state.last_key = state.key;
  state.key = kuSystem::input.raw_key;
  state.key_frames = (state.key != 0 && state.key == state.last_key) ? state.key_frames + 1
                                                                       : (state.key ? 1 : 0);
  // The covering effect has ended: the next scene opens under the uncovering one.
  if (state.pending != -2) {
    switch_scene(state.pending);
    state.pending = -2;
    kuDraw::EffectIn();
    kuDraw::StartWipe(0, transitions.wipe_kind, transitions.wipe_speed, transitions.wipe_size);
    state.key = 0;
  }
  // Keys are not taken while an effect runs.
  if (kuDraw::presentation.effect.level != 0) state.key = 0;
  kuDraw::StepWipe();
  ++state.frames;
  if (state.scene < 0) {
    list_frame();
  } else {
    scenes()[state.scene].frame();
    if (pressed(kuSystem::kVkEscape)) go_to(-1);
  }
  kuSound::Streaming();
  kuDraw::Flip();
}

// ---- Labels

namespace {
int pass_open = 0;
}

void text_begin(int height, int color) {
  kuDraw::TextBegin(kuDraw::kFaceGothic, height, 0, 0, 0, 0);
  kuDraw::TextColor(color, 0x202020, 1);
  pass_open = 1;
}

void text_color(int color) { kuDraw::TextColor(color, 0x202020, 1); }

void text(int x, int y, const char* format, ...) {
  char line[kuSystem::kTextBuffer];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  kuDraw::TextOut(x, y, line);
}

void text_end() {
  if (pass_open) kuDraw::TextEnd();
  pass_open = 0;
}

void panel(int left, int top, int right, int bottom) { kuDraw::HalfRect(left, top, right, bottom, 0); }

void caption(const char* title, const char* keys) { caption_at(8, title, keys); }

void caption_at(int x, const char* title, const char* keys) {
  panel(0, 0, 800, kCaptionHeight);
  text_begin(20, kYellow);
  text(x, 4, "%s", title);
  text_end();
  text_begin(12, kGrey);
  text(8, 30, "%s   Esc: back", keys);
  text_end();
}

void cell_label(int left, int top, int width, const char* call) {
  const char* open = std::strchr(call, '(');
  const int name_length = open ? static_cast<int>(open - call) : static_cast<int>(std::strlen(call));
  panel(left + 1, top + 1, left + width - 1, top + 36);
  text_begin(12, kYellow);
  text(left + 4, top + 3, "kuDraw::%.*s", name_length, call);
  if (open) {
    text_color(kWhite);
    text(left + 4, top + 19, "%s", open);
  }
  text_end();
}

// ---- Meters

bool meter_load(MeterSource& source, const char* wav_name, int number) {
  kuSound::Wave wave;
  std::string path = std::string(kuSystem::GetPath(0)) + wav_name;
  source = MeterSource{};
  source.number = number;
  if (kuSound::ReadWave(path.c_str(), &wave) != 0 || wave.format.size() < 16) return false;
  source.channels = wave.format[2] | wave.format[3] << 8;
  source.rate = wave.format[4] | wave.format[5] << 8 | wave.format[6] << 16;
  int bits = wave.format[14] | wave.format[15] << 8;
  if (bits != 16 || source.channels < 1) return false;
  source.pcm.resize(wave.samples.size() / 2);
  for (std::size_t i = 0; i < source.pcm.size(); ++i)
    source.pcm[i] = static_cast<std::int16_t>(wave.samples[2 * i] | wave.samples[2 * i + 1] << 8);
  source.data_bytes = static_cast<std::uint32_t>(wave.samples.size());
  return true;
}

void meter_begin(Meter& meter) {
  meter.left = meter.right = 0;
  meter.peak_left = std::max(0.0f, meter.peak_left - 0.02f);
  meter.peak_right = std::max(0.0f, meter.peak_right - 0.02f);
}

void meter_add_at(Meter& meter, MeterSource& s, std::uint32_t position, bool playing) {
  if (!playing || s.pcm.empty()) return;
  const int frame_bytes = 2 * s.channels;
  // The frame's worth of samples from the position on (a sixtieth of a second, pitch included).
  double rate = std::max(100.0, s.rate + s.freq_step * 100.0);
  std::size_t count = static_cast<std::size_t>(rate / 60.0);
  std::size_t first = position / frame_bytes;
  std::size_t frames_total = s.pcm.size() / s.channels;
  double sum_l = 0, sum_r = 0;
  std::size_t n = 0;
  for (std::size_t k = 0; k < count; ++k, ++n) {
    std::size_t f = (first + k) % frames_total;
    double l = s.pcm[f * s.channels] / 32768.0;
    double r = s.channels > 1 ? s.pcm[f * s.channels + 1] / 32768.0 : l;
    sum_l += l * l;
    sum_r += r * r;
  }
  if (n == 0) return;
  // Volume and pan in hundredths of a decibel: a pan to the right lowers the left side.
  double gain = std::pow(10.0, s.volume_db / 20.0);
  double gl = gain * (s.pan > 0 ? std::pow(10.0, -s.pan / 2000.0) : 1.0);
  double gr = gain * (s.pan < 0 ? std::pow(10.0, s.pan / 2000.0) : 1.0);
  meter.left = std::min(1.0f, static_cast<float>(std::sqrt(meter.left * meter.left + sum_l / n * gl * gl)));
  meter.right = std::min(1.0f, static_cast<float>(std::sqrt(meter.right * meter.right + sum_r / n * gr * gr)));
  meter.peak_left = std::max(meter.peak_left, meter.left);
  meter.peak_right = std::max(meter.peak_right, meter.right);
}

void meter_add(Meter& meter, MeterSource& s) {
  if (s.number < 0) return;
  std::uint32_t p = kuSound::GetPosition(s.number);
  s.moving = p != s.last_position;
  s.last_position = p;
  meter_add_at(meter, s, p, s.moving);
}

void meter_draw(const Meter& meter, int x, int y, int height) {
  panel(x - 6, y - 22, x + 86, y + height + 6);
  auto bar = [&](int bx, float level, float peak) {
    kuDraw::Rectangle(bx, y, bx + 28, y + height, 0x202020, 0x9BADB7, 1);
    int h = static_cast<int>(std::lround(std::sqrt(level) * (height - 2)));
    if (h > 0) kuDraw::Rectangle(bx + 1, y + height - 1 - h, bx + 27, y + height - 1, 0x30BE6A, 0x30BE6A, 1);
    int p = static_cast<int>(std::lround(std::sqrt(peak) * (height - 2)));
    if (p > 0) kuDraw::Line(bx + 1, y + height - 1 - p, bx + 27, y + height - 1 - p, kYellow, 2);
  };
  bar(x, meter.left, meter.peak_left);
  bar(x + 44, meter.right, meter.peak_right);
  text_begin(12, kGrey);
  text(x, y - 18, "L    R   mix");
  text_end();
}

}  // namespace gallery
