// State of the text routines: font description and table, the open pass, colours, the layout
// record of the laid-out and smooth blocks, and the frame-rate counters.
#pragma once

#include <cstdint>
#include <memory>

#include "ku/draw/text.h"
#include "platform/dc/device_context.h"
#include "platform/fonts/font.h"

namespace kuDraw {

// The fields of a font request that the text passes fill in; the face persists between passes.
struct FontDescription {
  int height = 0;
  int width = 0;
  int escapement = 0;
  int weight = 0;
  unsigned char italic = 0;
  unsigned char underline = 0;
  std::uint8_t charset = 0;
  char face[32] = {};
};

constexpr int kLayoutEntries = 3200;

struct TextState {
  std::unique_ptr<FontDescription> description;  // allocated by InitFonts
  FontEntry table[kFontTableSize] = {};
  int remembered_height = 0;
  int text_color = 0, shadow_color = 0;
  int transparent = 0;  // the background mode last given to TextColor
  bool colors_given = false;

  // The open pass: the font, the surface and context written to, the font that context had.
  bool pass_open = false;
  bool smooth = false;
  std::shared_ptr<platform::Font> font;
  platform::Surface* surface = nullptr;
  platform::DrawingContext* dc = nullptr;
  std::shared_ptr<platform::Font> previous_font;

  // The rectangle TextBoxHeight computed last.
  platform::Rect measured{};

  // Layout record.
  platform::Rect entries[kLayoutEntries] = {};
  int entry_count = 0;
  int reveal_count = 0;
  float reveal_timer = 0.0f;
  int draw_now = 1;

  // Frame-rate counters.
  int frame_count = 0;
  std::uint32_t next_sample = 0;
  float latest_rate = 0.0f, highest_rate = 0.0f, lowest_rate = 999.9f;
};

extern TextState text;

// Back to the start values: no pass, no description, counters as at program start (the next
// sample time is the clock reading taken before main). Tests use it between cases.
void ResetTextState();

// The clock reading taken when the program's static objects were constructed.
std::uint32_t StartClock();

// Internal steps shared by the passes and the blocks.
platform::FontSpec DescriptionSpec();
// Opens the pass on a surface with a new font from the description. A fresh context starts with
// black text on an opaque white background; with restore_colors the colours and mode last given
// to TextColor are put back instead, as the blocks do when they hand a pass back.
void OpenPass(platform::Surface* surface, bool smooth, bool restore_colors);
void ClosePass();
// The open pass's context, or null when there is none or its surface is gone.
platform::DrawingContext* PassContext();
// Characters that may not begin a line (CP932 codes).
bool InNoLineStartList(std::uint16_t code);

}  // namespace kuDraw
