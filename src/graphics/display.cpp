// Display set-up and release: back buffer, primary surface, internal sprites, pixel-format
// description, effect tables, and the start of the engine's other subsystems.
#include "graphics/display.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "graphics/blit.h"
#include "graphics/effects/tables.h"
#include "graphics/sprites.h"
#include "ku/draw/core.h"
#include "ku/draw/text.h"
#include "ku/sound.h"
#include "ku/sound/midi.h"
#include "ku/system.h"
#include "platform/display_mode.h"
#include "platform/os.h"

namespace kuDraw {

DisplayState display;

namespace {

constexpr const char* kScreen = "kuDraw::Screen";

struct InternalSprite {
  const char* name;
  const char* failure;
  bool system_memory;  // always in system memory, whatever the memory type
};

const InternalSprite kInternal[4] = {
    {"内部用１", "Bufferスプライトが生成できません", false},
    {"内部用２", "Screenスプライトが生成できません", false},
    {"内部用３", "Fontスプライトが生成できません", true},
    {"内部用４", "Fontバッファスプライトが生成できません", true},
};

}  // namespace

PixelInfo DerivePixelInfo(const platform::PixelFormat& f) {
  PixelInfo p;
  p.bits = f.bits;
  // Shifts and maximums.
  p.shift_r = std::countr_zero(f.red_mask);
  p.shift_g = std::countr_zero(f.green_mask);
  p.shift_b = std::countr_zero(f.blue_mask);
  p.max_r = f.red_mask >> p.shift_r;
  p.max_g = f.green_mask >> p.shift_g;
  p.max_b = f.blue_mask >> p.shift_b;
  // Placement shifts of a 5-bit value.
  p.place_r = p.max_r == 63 ? p.shift_r + 1 : p.shift_r;
  p.place_g = p.max_g == 63 ? p.shift_g + 1 : p.shift_g;
  p.place_b = p.max_b == 63 ? p.shift_b + 1 : p.shift_b;
  // Half masks.
  p.half_mask = ((p.max_r >> 1) << p.shift_r) | ((p.max_g >> 1) << p.shift_g) |
                ((p.max_b >> 1) << p.shift_b);
  p.half_mask2 = (p.half_mask << 16) | p.half_mask;
  // Masks, then white.
  p.mask_r = f.red_mask;
  p.mask_g = f.green_mask;
  p.mask_b = f.blue_mask;
  p.white = (p.max_r << p.shift_r) | (p.max_g << p.shift_g) | (p.max_b << p.shift_b);
  return p;
}

platform::PixelFormat PixelFormatFromEnvironment() {
  const char* v = std::getenv("KU_PIXEL_FORMAT");
  if (v && std::strcmp(v, "555") == 0) return platform::PixelFormat::rgb555();
  if (v && std::strcmp(v, "8888") == 0) return platform::PixelFormat::xrgb8888();
  return platform::PixelFormat::rgb565();
}

void ResetDisplayState() { display = DisplayState{}; }

void ResetCore() {
  ResetSpriteTable();
  ResetDisplayState();
  clip = ClipRect{};
  ResetEffectTables();
}

void SetPresentationRects() {
  const int w = display.screen_width, h = display.screen_height;
  display.present_source = {0, 0, w, h};
  const int x = kuSystem::shell.client_x, y = kuSystem::shell.client_y;
  display.present_dest = {x, y, x + w, y + h};
}

int Screen(int width, int height, int memory_type) {
  // 1. Forget the previous display (a second set-up replaces it) and the error flag. A display
  // mode an earlier set-up took stays taken until the release gives it back.
  display.primary.reset();
  display.back_buffer.reset();
  display.clipper = false;
  kuSystem::shell.error_flag = 0;

  // 2. Size and clip rectangle.
  if (width == -1) {
    width = kuSystem::shell.screen_width;
    height = kuSystem::shell.screen_height;
  }
  display.screen_width = width;
  display.screen_height = height;
  clip = {0, 0, width, height};

  // 3-4. There is one display layer and no driver to choose: its surfaces are plain memory.
  display.set_up = true;
  display.driver_3d = 0;
  display.full_screen = kuSystem::shell.full_screen != 0;
  display.format = PixelFormatFromEnvironment();

  // 5. Placement of the primary surface, the back buffer and the Buffer and Screen sprites.
  platform::Placement placement = (memory_type == 1 || memory_type == 3)
                                      ? platform::Placement::Display
                                      : platform::Placement::System;

  // 6-7. The screen in full-screen mode at the first depth the display accepts (the shell's
  // display depth, then the second and third choices); window mode takes the desktop's depth.
  // Taking the screen itself is always granted here: only the mode change can be refused.
  if (display.full_screen) {
    bool ok = platform::set_display_mode(width, height, kuSystem::shell.display_depth);
    if (!ok && display.depth2 != 0) {
      kuSystem::shell.display_depth = display.depth2;
      ok = platform::set_display_mode(width, height, kuSystem::shell.display_depth);
    }
    if (!ok && display.depth3 != 0) {
      kuSystem::shell.display_depth = display.depth3;
      ok = platform::set_display_mode(width, height, kuSystem::shell.display_depth);
    }
    if (!ok) {
      // Most panels and virtual displays offer no such mode. The failure is still reported, and
      // the game still shows: full screen on the desktop's own mode, scaled and centred.
      kuSystem::Error(kScreen, "解像度が変更できません", 0);
      if (!platform::show_on_desktop(width, height)) return 0;
    }
    display.mode_changed = true;
  } else {
    kuSystem::shell.display_depth = kuSystem::ColorDepth();
  }

  // 8-9. Primary surface and back buffer.
  display.primary = platform::Surface::create(width, height, display.format, placement);
  if (!display.primary) return kuSystem::Error(kScreen, "表画面が生成できません", 0);
  display.back_buffer = platform::Surface::create(width, height, display.format, placement);
  if (!display.back_buffer) return kuSystem::Error(kScreen, "裏画面が生成できません", 0);

  // 10. Window mode: presentation stays inside the window (the presenter copies only into it).
  display.clipper = !display.full_screen;

  // 11. Memory type 3 keeps the Buffer and Screen sprites in system memory.
  if (memory_type == 3) placement = platform::Placement::System;

  // 12. Internal sprites 0 to 3, keyed black.
  for (int n = 0; n < 4; ++n) {
    SpriteRecord& r = sprites.records[n];
    r.surface = platform::Surface::create(
        width, height, display.format,
        kInternal[n].system_memory ? platform::Placement::System : placement);
    std::strncpy(r.name, kInternal[n].name, kNameBytes - 1);
    r.name[kNameBytes - 1] = '\0';
    r.from_pack = 0;
    r.reload_mode = 2;
    r.color_key = 0;
    r.width = static_cast<std::uint16_t>(width);
    r.height = static_cast<std::uint16_t>(height);
    if (!r.surface) return kuSystem::Error(kScreen, kInternal[n].failure, 0);
    ApplyColorKey(*r.surface, 0);
  }

  // 13. Stretch capability of the surface layer.
  display.stretch = platform::Surface::stretch_supported() ? 1 : 0;

  // 14. Pixel-format description of the back buffer.
  display.pixel = DerivePixelInfo(display.back_buffer->format());

  // 15-16. Effect tables; the tables indexed by 16-bit pixel value exist for 16-bit back
  // buffers only, the thirds and random tables in every depth.
  BuildSineTable();
  BuildColorTables(display.pixel);

  // 17. Empty records 4 to 511, page viewer, presentation rectangles.
  for (int n = kFirstLoadable; n < kObjectCount; ++n) EmptyRecord(sprites.records[n]);
  display.page_object = 0;
  display.page_background = 0;
  SetPresentationRects();

  // 18. The other subsystems. The sound device and the sound table's start state first (no
  // device is no error: the game then runs silently), then the MIDI player.
  kuSound::Init();
  kuSound::ClearTable();
  kuSound::InitMidi();
  kuSystem::DisarmWaits();
  kuSystem::EndKeyCapture();
  kuSystem::SetSysKeyMode(0);
  if (display.full_screen) kuSystem::ClipCursorToWindow();
  InitFonts();
  kuSystem::InitJoystick();
  if (kuSystem::shell.cursor_clip) kuSystem::ClipCursorToWindow();
  return 1;
}

void GetScreenSize(int* width, int* height) {
  *width = display.screen_width;
  *height = display.screen_height;
}

void ReleaseScreen() {
  if (display.set_up) {
    for (SpriteRecord& r : sprites.records) {
      if (r.surface) EmptyRecord(r);
    }
    display.clipper = false;
    display.primary.reset();
    display.back_buffer.reset();
    if (display.mode_changed) platform::restore_display_mode();
    display.mode_changed = false;
    display.set_up = false;
  }
  // A full-screen window (a taken mode or the desktop-size window) gets out of the way once the
  // screen is given back, whether or not a display existed.
  if (kuSystem::shell.full_screen || kuSystem::shell.desktop_size) platform::os().minimize_window();
}

void SetDisplayDepth(int first, int second, int third) {
  kuSystem::shell.display_depth = first;
  display.depth2 = second;
  display.depth3 = third;
}

}  // namespace kuDraw
