// Smooth text blocks: lines drawn at double size into the Font buffer and reduced 3 x 3 into
// the Font sprite, their edges mixed with the picture on the back buffer.
#include <algorithm>
#include <string_view>

#include "graphics/blit.h"
#include "graphics/display.h"
#include "graphics/sprites.h"
#include "graphics/text/text_state.h"
#include "ku/draw/core.h"
#include "platform/sjis.h"

namespace kuDraw {
namespace {

int guard_near_black(int color) {
  int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return r < 16 && g < 16 && b < 16 ? 0x101010 : color;
}

platform::Result lock_waiting(platform::Surface& s, platform::LockedPixels* out) {
  platform::Result r = platform::kStillDrawing;
  for (int attempt = 0; attempt < 1000 && r == platform::kStillDrawing; ++attempt) r = s.lock(out);
  return r;
}

// Channel access for one pixel layout: 16-bit pixels with 5-bit channels, or 32-bit pixels with
// 8-bit channels, at the positions of the pixel-format description.
struct Layout {
  int bytes;
  int shift[3];
  std::uint32_t max;

  std::uint32_t read(const std::uint8_t* row, int x) const {
    if (bytes == 2) return reinterpret_cast<const std::uint16_t*>(row)[x];
    return reinterpret_cast<const std::uint32_t*>(row)[x];
  }
  void write(std::uint8_t* row, int x, std::uint32_t v) const {
    if (bytes == 2) reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(v);
    else reinterpret_cast<std::uint32_t*>(row)[x] = v;
  }
};

// Reduce the Font buffer's (0, 0, 2w, 2h) into the Font sprite at (x, y): each output pixel is the
// sum of the set samples of its 3 x 3 neighbourhood, the channel maximum, and the back buffer's
// pixel once for each sample short of eight, divided by eight.
void reduce_segment(int x, int y, int source_width, int source_height) {
  platform::Surface* buffer = ObjectSurface(kObjectFontBuffer);
  platform::Surface* font = ObjectSurface(kObjectFont);
  platform::Surface* back = BackBuffer();
  if (!buffer || !font || !back) return;
  int w = source_width / 2, h = source_height / 2;
  int sx = 0, sy = 0;
  // Clip to the clip rectangle, and to the surfaces themselves, which the clip rectangle (stored
  // as given) may exceed.
  int right = std::min({clip.right, font->width(), back->width()});
  int bottom = std::min({clip.bottom, font->height(), back->height()});
  int left = std::max(clip.left, 0), top = std::max(clip.top, 0);
  if (x + w > right) w = right - x;
  if (y + h > bottom) h = bottom - y;
  if (x < left) {
    int d = left - x;
    x = left;
    w -= d;
    sx += 2 * d;
  }
  if (y < top) {
    int d = top - y;
    y = top;
    h -= d;
    sy += 2 * d;
  }
  if (w <= 0 || h <= 0) return;
  // Samples come only from inside the source rectangle and the buffer.
  int src_right = std::min(source_width, buffer->width());
  int src_bottom = std::min(source_height, buffer->height());
  const platform::PixelFormat& f = back->format();
  if (buffer->format() != f || font->format() != f) return;
  if (f.bits != 16 && f.bits != 32) return;

  platform::LockedPixels pb, pf, pk;
  if (lock_waiting(*buffer, &pb) != platform::kOk) return;
  if (lock_waiting(*font, &pf) != platform::kOk) {
    buffer->unlock();
    return;
  }
  if (lock_waiting(*back, &pk) != platform::kOk) {
    font->unlock();
    buffer->unlock();
    return;
  }
  const PixelInfo info = DerivePixelInfo(f);
  Layout lay = f.bits == 16 ? Layout{2, {info.place_r, info.place_g, info.place_b}, 31}
                            : Layout{4, {info.shift_r, info.shift_g, info.shift_b}, 255};
  const std::uint32_t m = lay.max;
  for (int oy = 0; oy < h; ++oy) {
    int cy = sy + 2 * oy;
    std::uint8_t* font_row = pf.pixels + static_cast<std::ptrdiff_t>(y + oy) * pf.pitch;
    const std::uint8_t* back_row = pk.pixels + static_cast<std::ptrdiff_t>(y + oy) * pk.pitch;
    for (int ox = 0; ox < w; ++ox) {
      int cx = sx + 2 * ox;
      std::uint32_t sum[3] = {0, 0, 0};
      int hits = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        int py = cy + dy;
        if (py < 0 || py >= src_bottom) continue;
        const std::uint8_t* row = pb.pixels + static_cast<std::ptrdiff_t>(py) * pb.pitch;
        for (int dx = -1; dx <= 1; ++dx) {
          int px = cx + dx;
          if (px < 0 || px >= src_right) continue;
          std::uint32_t p = lay.read(row, px);
          if (p == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += (p >> lay.shift[c]) & m;
          ++hits;
        }
      }
      if (hits == 0) continue;
      std::uint32_t under = lay.read(back_row, x + ox);
      std::uint32_t out = 0;
      for (int c = 0; c < 3; ++c) {
        std::uint32_t v = sum[c] + m;
        if (hits < 8) v += ((under >> lay.shift[c]) & m) * static_cast<std::uint32_t>(8 - hits);
        v >>= 3;
        out |= std::min(v, m) << lay.shift[c];
      }
      lay.write(font_row, x + ox, out);
    }
  }
  back->unlock();
  font->unlock();
  buffer->unlock();
}

void reopen_buffer_pass() {
  OpenPass(ObjectSurface(kObjectFontBuffer), true, true);
  if (text.dc) text.dc->set_background_mode(platform::BackgroundMode::Transparent);
}

void smooth_block(int left, int top, int right, int bottom, const char* str, int flags) {
  flags &= 0xFFFF;
  ClearObject(kObjectFont);
  ClosePass();
  ClearObject(kObjectFontBuffer);
  reopen_buffer_pass();

  std::string_view s = str ? str : "";
  int origin_x = left, origin_y = top;
  int buffer_x = 0;
  int base_height = (flags & 0xFF) + text.remembered_height;
  int line_height = base_height;
  int text_color = guard_near_black(text.text_color), shadow_color = guard_near_black(text.shadow_color);
  platform::Surface* buffer = ObjectSurface(kObjectFontBuffer);
  int buffer_width = buffer ? buffer->width() : 0;
  platform::Rect& box = text.entries[0];
  box = {left, top, left, top};
  text.entry_count = 1;

  // Close the segment in the Font buffer and reduce it onto the Font sprite at the line origin.
  auto finish_segment = [&]() {
    ClosePass();
    int overflow = origin_y + line_height / 2 - bottom;
    int reduced = line_height - (overflow > 0 ? 2 * overflow : 0);
    box.right = std::max(box.right, origin_x + (buffer_x >> 1));
    box.bottom = std::max(box.bottom, origin_y + (reduced >> 1));
    reduce_segment(origin_x, origin_y, buffer_x, reduced);
  };

  for (std::size_t i = 0; i < s.size();) {
    if (text.entry_count >= kLayoutEntries) break;
    int len = 1;
    std::uint16_t code = platform::sjis_char_at(s, i, &len);
    std::string_view ch = s.substr(i, len);
    bool line_feed = code == '\n';
    int w = 0, h = 0;
    if (!line_feed && text.dc) {
      platform::Extent size = text.dc->text_extent(ch);
      w = (size.width + 1) & ~1;
      h = (size.height + 1) & ~1;
      if (flags & kTextShadow) w += 2, h += 2;
      if (flags & kTextBoldX) w += 1;
      if (flags & kTextBoldY) h += 1;
      platform::DrawingContext* dc = text.dc;
      if (flags & kTextShadow) {
        dc->set_text_color(static_cast<platform::ColorRef>(shadow_color) & 0xFFFFFF);
        dc->text_out(buffer_x + ((flags & kTextBoldX) ? 3 : 2), (flags & kTextBoldY) ? 3 : 2, ch);
      }
      dc->set_text_color(static_cast<platform::ColorRef>(text_color) & 0xFFFFFF);
      dc->text_out(buffer_x, 0, ch);
      if (flags & kTextBoldX) dc->text_out(buffer_x + 1, 0, ch);
      if ((flags & kTextBoldX) && (flags & kTextBoldY)) dc->text_out(buffer_x + 1, 1, ch);
      if (flags & kTextBoldY) dc->text_out(buffer_x, 1, ch);
    }
    bool segment_was_empty = buffer_x == 0;
    int sx = origin_x + (buffer_x >> 1);
    text.entries[text.entry_count++] = {sx, origin_y, sx + (w >> 1), origin_y + (h >> 1)};
    buffer_x += w;
    line_height = std::max(line_height, h);

    bool at_right = origin_x + (buffer_x >> 1) >= right;
    bool at_buffer_end = buffer_x >= buffer_width;
    // A character too wide for an empty segment stays in it, so the layout always moves on.
    if (((at_right || at_buffer_end) && !(segment_was_empty && !line_feed)) || line_feed) {
      text.entry_count -= 1;
      std::size_t next = i + len;
      if (at_right && InNoLineStartList(code)) {
        // Punctuation hangs, already drawn, at the end of the segment.
      } else if (!line_feed) {
        buffer_x -= w;
        next = i;
      }
      finish_segment();
      ClearObject(kObjectFontBuffer);
      reopen_buffer_pass();
      origin_x += buffer_x >> 1;
      if (origin_x + (w >> 1) >= right || line_feed) {
        origin_x = left;
        origin_y += line_height >> 1;
      }
      // A segment cut only by the buffer's width continues on the same line.
      buffer_x = 0;
      line_height = base_height;
      i = next;
      if (origin_y >= bottom) break;
      continue;
    }
    i += len;
  }
  if (buffer_x != 0) {
    finish_segment();
    reopen_buffer_pass();
  }
  if (text.draw_now == 1) Blit(box.left, box.top, kObjectFont, box.left, box.top, box.right, box.bottom);
  text.reveal_count = 0;
  text.reveal_timer = 0.0f;
  text.draw_now = 1;
}

}  // namespace

void SmoothText(int left, int top, int right, int bottom, const char* str, int flags) {
  smooth_block(left, top, right, bottom, str, flags);
}

void SmoothTextPrepare(int left, int top, int right, int bottom, const char* str, int flags) {
  text.draw_now = 0;
  smooth_block(left, top, right, bottom, str, flags);
}

}  // namespace kuDraw
