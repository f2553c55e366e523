// Laid-out text blocks: characters placed one by one with the no-line-start rule, shadows and
// emboldening, drawn through the Font sprite, and the character-by-character reveal.
#include <algorithm>
#include <string_view>

#include "graphics/display.h"
#include "graphics/sprites.h"
#include "graphics/text/text_state.h"
#include "ku/draw/core.h"
#include "ku/system.h"
#include "platform/sjis.h"

namespace kuDraw {
namespace {

// Each channel below 16 would let a drawn pixel come out as 0, the Font sprite's transparent
// colour, so near-black is lifted to 0x101010.
int guard_near_black(int color) {
  int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return r < 16 && g < 16 && b < 16 ? 0x101010 : color;
}

void grow(platform::Rect& box, const platform::Rect& r) {
  box.left = std::min(box.left, r.left);
  box.top = std::min(box.top, r.top);
  box.right = std::max(box.right, r.right);
  box.bottom = std::max(box.bottom, r.bottom);
}

void blit_rect(const platform::Rect& r) {
  Blit(r.left, r.top, kObjectFont, r.left, r.top, r.right, r.bottom);
}

// One character of a block in the glyph colour and, first, its shadow.
struct BlockPainter {
  platform::DrawingContext* dc;
  int flags;
  int text_color, shadow_color;

  void glyph(int x, int y, std::string_view ch, int shadow_dx, int shadow_dy) const {
    if (!dc) return;
    if (flags & kTextShadow) {
      dc->set_text_color(static_cast<platform::ColorRef>(shadow_color) & 0xFFFFFF);
      dc->text_out(x + shadow_dx, y + shadow_dy, ch);
    }
    dc->set_text_color(static_cast<platform::ColorRef>(text_color) & 0xFFFFFF);
    dc->text_out(x, y, ch);
    if (flags & kTextBoldX) dc->text_out(x + 1, y, ch);
    if ((flags & kTextBoldX) && (flags & kTextBoldY)) dc->text_out(x + 1, y + 1, ch);
    if (flags & kTextBoldY) dc->text_out(x, y + 1, ch);
  }
};

void layout_block(int left, int top, int right, int bottom, const char* str, int flags) {
  flags &= 0xFFFF;
  // The block is drawn on the Font sprite with the pass's font; the normal pass is handed back
  // at the end.
  ClosePass();
  ClearObject(kObjectFont);
  OpenPass(ObjectSurface(kObjectFont), false, false);
  if (text.dc) text.dc->set_background_mode(platform::BackgroundMode::Transparent);

  std::string_view s = str ? str : "";
  int pen_x = left, pen_y = top;
  int line_height = (flags & 0xFF) + text.remembered_height;
  BlockPainter paint{text.dc, flags, guard_near_black(text.text_color), guard_near_black(text.shadow_color)};
  int shadow_dx = (flags & kTextBoldX) ? 2 : 1;
  int shadow_dy = (flags & kTextBoldY) ? 2 : 1;

  platform::Rect& box = text.entries[0];
  box = {left, top, left, top};
  text.entry_count = 1;

  for (std::size_t i = 0; i < s.size();) {
    // The table holds the bounding box and 3199 characters; the rest of a longer text is left out.
    if (text.entry_count >= kLayoutEntries) break;
    int len = 1;
    std::uint16_t code = platform::sjis_char_at(s, i, &len);
    std::string_view ch = s.substr(i, len);
    bool line_feed = code == '\n';
    int w = 0, h = 0;
    if (!line_feed && text.dc) {
      platform::Extent size = text.dc->text_extent(ch);
      w = size.width;
      h = size.height;
      if (flags & kTextShadow) w += 1, h += 1;
      if (flags & kTextBoldX) w += 1;
      if (flags & kTextBoldY) h += 1;
    }
    const bool line_was_empty = pen_x == left;
    platform::Rect r{pen_x, pen_y, pen_x + w, pen_y + h};
    text.entries[text.entry_count++] = r;
    pen_x += w;
    line_height = std::max(line_height, h);

    if (pen_x > right || line_feed) {
      text.entry_count -= 1;
      std::size_t next = i + len;
      if (pen_x > right && InNoLineStartList(code)) {
        // Punctuation hangs at the end of the line it overflows.
        paint.glyph(pen_x - w, pen_y, ch, shadow_dx, shadow_dy);
        grow(box, r);
      } else if (!line_feed) {
        // The character starts the next line. One that overflows even an empty line would step
        // down line after line to the bottom limit without ever being drawn or recorded, and so
        // would everything after it: the block ends here with the same result.
        if (line_was_empty) break;
        next = i;
      }
      pen_x = left;
      i = next;
      // The line height keeps the largest value met so far in the block. (Summed wide: a block
      // near the end of the coordinate range stops at its bottom limit instead of wrapping.)
      const long long next_y = static_cast<long long>(pen_y) + line_height;
      if (next_y + line_height >= bottom) break;
      pen_y = static_cast<int>(next_y);
      continue;
    }
    paint.glyph(pen_x - w, pen_y, ch, shadow_dx, shadow_dy);
    grow(box, r);
    i += len;
  }

  ClosePass();
  if (text.draw_now == 1) blit_rect(box);
  OpenPass(BackBuffer(), false, true);
  text.reveal_count = 0;
  text.reveal_timer = 0.0f;
  text.draw_now = 1;
}

}  // namespace

void TextLayout(int left, int top, int right, int bottom, const char* str, int flags) {
  layout_block(left, top, right, bottom, str, flags);
}

void TextPrepare(int left, int top, int right, int bottom, const char* str, int flags) {
  text.draw_now = 0;
  layout_block(left, top, right, bottom, str, flags);
}

int TextReveal(float interval) {
  if (interval == 0.0f || text.reveal_count > text.entry_count) {
    blit_rect(text.entries[0]);
    text.reveal_count = text.entry_count + 1;
  } else {
    int last = std::min(text.reveal_count - 1, text.entry_count - 1);
    for (int k = 1; k <= last; ++k) blit_rect(text.entries[k]);
  }
  if (text.reveal_count > text.entry_count) return 1;
  text.reveal_timer += kuSystem::shell.frame_time;
  if (interval <= text.reveal_timer) {
    text.reveal_count += 1;
    text.reveal_timer = 0.0f;
  }
  return 0;
}

}  // namespace kuDraw
