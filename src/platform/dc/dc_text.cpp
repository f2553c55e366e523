// Text on a drawing context: string extents, text at a point, and text laid out in a rectangle.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/dc/device_context.h"
#include "platform/fonts/font.h"
#include "platform/sjis.h"

namespace platform {
namespace {

// Runs of a glyph that lies wholly inside the clip, written without further checks.
template <class Pixel>
void put_runs(std::uint8_t* base, int pitch, int pen_x, int baseline, const Glyph& g, Pixel pixel) {
  for (const GlyphRun& r : g.runs) {
    Pixel* p = reinterpret_cast<Pixel*>(base + static_cast<std::ptrdiff_t>(baseline + r.y) * pitch) + pen_x + r.x;
    for (int k = 0; k < r.length; ++k) p[k] = pixel;
  }
}

}  // namespace

Extent DrawingContext::text_extent(std::string_view sjis) {
  Font* font = current_font();
  if (!font) return {};
  return {font->text_width(sjis), font->height()};
}

void DrawingContext::draw_glyphs(int x, int y, std::string_view sjis, const Rect& clip, bool fill_background) {
  Font* font_ptr = current_font();
  if (!font_ptr) return;
  Font& font = *font_ptr;
  // Text that far away could not reach the surface; leaving it out keeps the pixel arithmetic
  // below well inside the int range.
  constexpr int kFar = 1 << 28;
  if (x < -kFar || x > kFar || y < -kFar || y > kFar) return;
  std::uint32_t fore = pixel_of(text_color_);
  if (!font.angled()) {
    int width = fill_background || font.request().underline ? font.text_width(sjis) : 0;
    if (fill_background) {
      std::uint32_t back = pixel_of(background_color_);
      for (int row = y; row < y + font.height(); ++row) fill_span(x, x + width, row, back, clip);
    }
    int baseline = y + font.ascent();
    int pen = x;
    int bpp = surface_->format().bytes_per_pixel();
    std::uint8_t* base = surface_->data();
    int pitch = surface_->pitch();
    for (std::size_t i = 0; i < sjis.size();) {
      int len = 1;
      const Glyph& g = font.glyph(sjis_char_at(sjis, i, &len));
      i += len;
      if (pen >= clip.right) break;
      bool inside = pen + g.left >= clip.left && pen + g.right <= clip.right && baseline + g.top >= clip.top &&
                    baseline + g.bottom <= clip.bottom;
      if (inside && bpp == 2) {
        put_runs(base, pitch, pen, baseline, g, static_cast<std::uint16_t>(fore));
      } else if (inside && bpp == 4) {
        put_runs(base, pitch, pen, baseline, g, fore);
      } else {
        for (const GlyphRun& r : g.runs) fill_span(pen + r.x, pen + r.x + r.length, baseline + r.y, fore, clip);
      }
      pen += g.advance;
    }
    if (font.request().underline) {
      for (int k = 0; k < font.underline_thickness(); ++k)
        fill_span(x, x + width, baseline + font.underline_offset() + k, fore, clip);
    }
    return;
  }

  // Angled text: the cell's top edge runs from (x, y) along the baseline direction; the glyphs
  // come rotated from the font, placed along the advance vectors.
  double c = font.angle_cos(), s = font.angle_sin();
  double dir_x = c, dir_y = -s;   // along the baseline, screen y down
  double down_x = s, down_y = c;  // from the top of the cell towards its bottom
  int width = font.text_width(sjis);
  if (fill_background) {
    Vertex corners[4] = {
        {x, y},
        {static_cast<int>(std::lround(x + width * dir_x)), static_cast<int>(std::lround(y + width * dir_y))},
        {static_cast<int>(std::lround(x + width * dir_x + font.height() * down_x)),
         static_cast<int>(std::lround(y + width * dir_y + font.height() * down_y))},
        {static_cast<int>(std::lround(x + font.height() * down_x)),
         static_cast<int>(std::lround(y + font.height() * down_y))}};
    Brush saved_brush = brush_;
    brush_ = {BrushStyle::Solid, background_color_};
    fill_polygon(corners, 4);
    brush_ = saved_brush;
  }
  double ox = x + font.ascent() * down_x, oy = y + font.ascent() * down_y;
  long long pen_x = std::llround(ox * 64), pen_y = std::llround(oy * 64);
  for (std::size_t i = 0; i < sjis.size();) {
    int len = 1;
    const Glyph& g = font.glyph(sjis_char_at(sjis, i, &len));
    i += len;
    int gx = static_cast<int>((pen_x + 32) >> 6), gy = static_cast<int>((pen_y + 32) >> 6);
    for (const GlyphRun& r : g.runs) fill_span(gx + r.x, gx + r.x + r.length, gy + r.y, fore, clip);
    pen_x += g.advance_x;
    pen_y += g.advance_y;
  }
  if (font.request().underline) {
    Pen saved_pen = pen_;
    pen_ = {text_color_, font.underline_thickness()};
    double ux = ox + font.underline_offset() * down_x, uy = oy + font.underline_offset() * down_y;
    stroke_segment(static_cast<int>(std::lround(ux)), static_cast<int>(std::lround(uy)),
                   static_cast<int>(std::lround(ux + width * dir_x)), static_cast<int>(std::lround(uy + width * dir_y)),
                   false);
    pen_ = saved_pen;
  }
}

void DrawingContext::text_out(int x, int y, std::string_view sjis) {
  draw_glyphs(x, y, sjis, bounds(), background_mode_ == BackgroundMode::Opaque);
}

namespace {

struct TextLine {
  std::size_t start = 0, length = 0;
  int width = 0;
};

// Break a string into lines for a box of the given width. Line feeds (and CR LF) always end a
// line. With word breaking, a line that would pass the width ends at its last space or between
// two characters where one of them is double-byte; a single-byte word longer than the line is cut
// where it no longer fits. Spaces where a line was wrapped are dropped.
std::vector<TextLine> break_lines(Font& font, std::string_view text, int box_width, bool word_break) {
  std::vector<TextLine> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    TextLine line{i, 0, 0};
    int width = 0;
    std::size_t break_end = std::string_view::npos, break_next = 0;
    int break_width = 0;
    bool prev_double = false;
    std::size_t next = text.size();
    bool ended = false;
    std::size_t j = i;
    while (j < text.size()) {
      unsigned char b = static_cast<unsigned char>(text[j]);
      if (b == '\n' || b == '\r') {
        line.length = j - i;
        line.width = width;
        next = j + 1;
        if (b == '\r' && next < text.size() && text[next] == '\n') ++next;
        ended = true;
        break;
      }
      int len = 1;
      std::uint16_t code = sjis_char_at(text, j, &len);
      bool is_double = len == 2;
      int advance = font.glyph(code).advance;
      if (word_break && b == ' ') {
        if (break_end == std::string_view::npos || break_next != j) {
          break_end = j;
          break_width = width;
        }
        width += advance;
        j += 1;
        break_next = j;
        prev_double = false;
        continue;
      }
      if (word_break && (is_double || prev_double) && j > i) {
        break_end = j;
        break_width = width;
        break_next = j;
      }
      if (word_break && width + advance > box_width && j > i) {
        if (break_end != std::string_view::npos && break_end > i) {
          line.length = break_end - i;
          line.width = break_width;
          next = break_next;
        } else {
          line.length = j - i;
          line.width = width;
          next = j;
        }
        // The spaces where the line wrapped are not carried to the next line.
        while (next < text.size() && text[next] == ' ') ++next;
        ended = true;
        break;
      }
      width += advance;
      j += len;
      prev_double = is_double;
    }
    if (!ended) {
      line.length = text.size() - i;
      line.width = width;
      next = text.size();
    }
    // Trailing spaces take no room for alignment.
    while (line.length > 0 && text[line.start + line.length - 1] == ' ') {
      line.length -= 1;
      line.width -= font.glyph(' ').advance;
    }
    lines.push_back(line);
    i = next;
  }
  return lines;
}

}  // namespace

int DrawingContext::draw_text(Rect* rect, std::string_view sjis, unsigned format) {
  if (!rect) return 0;
  Font* font_ptr = current_font();
  if (!font_ptr) return 0;
  Font& font = *font_ptr;
  long long box_width = static_cast<long long>(rect->right) - rect->left;
  box_width = std::clamp<long long>(box_width, -(1LL << 30), 1LL << 30);
  std::vector<TextLine> lines =
      break_lines(font, sjis, static_cast<int>(box_width), (format & kTextWordBreak) != 0);
  int line_height = font.height();
  int height = static_cast<int>(lines.size()) * line_height;
  if (format & kTextCalcRect) {
    int widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    auto saturate = [](long long v) {
      return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    rect->right = saturate(static_cast<long long>(rect->left) + widest);
    rect->bottom = saturate(static_cast<long long>(rect->top) + height);
    return height;
  }
  Rect clip = {std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, surface_->width()),
               std::min(rect->bottom, surface_->height())};
  bool opaque = background_mode_ == BackgroundMode::Opaque;
  int y = rect->top;
  for (const TextLine& l : lines) {
    if (y >= clip.bottom) break;
    int x = rect->left;
    if (format & kTextCenter)
      x = static_cast<int>((static_cast<long long>(rect->left) + rect->right - l.width) / 2);
    else if (format & kTextRight) x = rect->right - l.width;
    draw_glyphs(x, y, sjis.substr(l.start, l.length), clip, opaque);
    y += line_height;
  }
  return height;
}

}  // namespace platform
