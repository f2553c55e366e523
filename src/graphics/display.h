// Display state of kuDraw: primary surface, back buffer, pixel-format description, screen size,
// stretch flag, depth choices and presentation rectangles.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/surface/surface.h"

namespace kuDraw {

// Values derived once from the back buffer's pixel format; the blits and effects read them.
struct PixelInfo {
  int shift_r = 0, shift_g = 0, shift_b = 0;        // trailing zero bits of each mask
  std::uint32_t max_r = 0, max_g = 0, max_b = 0;    // mask >> shift (31 or 63 for 16-bit)
  std::uint32_t mask_r = 0, mask_g = 0, mask_b = 0; // the masks as read
  int place_r = 0, place_g = 0, place_b = 0;        // where a 5-bit value goes in each channel
  std::uint32_t half_mask = 0;                      // (p >> 1) & half_mask halves every channel
  std::uint32_t half_mask2 = 0;                     // half mask for two 16-bit pixels in a word
  std::uint32_t white = 0;                          // every channel at its maximum
  int bits = 0;                                     // bits per pixel of the back buffer
};

// Derives the description from a pixel format (channel masks must be non-zero).
PixelInfo DerivePixelInfo(const platform::PixelFormat& format);

struct DisplayState {
  bool set_up = false;  // a display object exists (between Screen and ReleaseScreen)
  std::unique_ptr<platform::Surface> primary;
  std::unique_ptr<platform::Surface> back_buffer;
  bool clipper = false;      // window mode: presenting stays inside the window
  bool full_screen = false;  // the mode that Screen took (the shell's flag at set-up)
  bool mode_changed = false; // full screen changed the display mode (restored on release)
  int screen_width = 0, screen_height = 0;
  // Second and third depth choices for full screen; the first is kuSystem::shell.display_depth.
  int depth2 = 0, depth3 = 0;
  int driver_3d = 0;  // always 0 here: there is no driver enumeration
  int stretch = 0;    // 1 when the surface layer can scale copies
  platform::PixelFormat format = platform::PixelFormat::rgb565();
  PixelInfo pixel;
  // Page viewer's page and background object numbers, reset at every set-up.
  int page_object = 0, page_background = 0;
  // Presentation: the back buffer's (0, 0, w, h) and the window's client area on the screen.
  platform::Rect present_source, present_dest;
};

extern DisplayState display;

// Back to the start values (surfaces released). Tests use it between cases.
void ResetDisplayState();
// Display state, sprite table, clip rectangle and effect tables all back to their start values.
void ResetCore();

inline platform::Surface* BackBuffer() { return display.back_buffer.get(); }
inline platform::Surface* PrimarySurface() { return display.primary.get(); }

// Pixel format of new surfaces: KU_PIXEL_FORMAT = 565 (default), 555 or 8888.
platform::PixelFormat PixelFormatFromEnvironment();

// Recomputes the presentation rectangles from the screen size and the shell's client origin.
void SetPresentationRects();

}  // namespace kuDraw
