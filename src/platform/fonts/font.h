// Fonts over FreeType: a face at a cell height with weight, slant, underline and angle, and its
// monochrome glyphs, cached per font so a text pass renders each character once.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fonts/font_catalog.h"

namespace platform {

// What a program asks of a font.
struct FontRequest {
  std::string face;    // Shift-JIS face name
  int height = 0;      // > 0 cell height, < 0 character height, 0 the default size
  int escapement = 0;  // angle of the baseline in tenths of a degree, counter-clockwise
  int weight = 0;      // 100-900; 0 the default (normal)
  bool italic = false;
  bool underline = false;
  std::uint8_t charset = kCharsetShiftJis;
  auto operator<=>(const FontRequest&) const = default;
};

// One horizontal stretch of set pixels of a glyph, relative to the pen on the baseline (y down).
struct GlyphRun {
  std::int16_t x, y, length;
};

struct Glyph {
  int advance = 0;  // whole pixels along the baseline
  // Bounds of the runs relative to the pen (right and bottom exclusive); empty when no runs.
  int left = 0, top = 0, right = 0, bottom = 0;
  // The advance as a 26.6 vector in the direction of the text (y down), for angled text.
  std::int32_t advance_x = 0, advance_y = 0;
  std::vector<GlyphRun> runs;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontRequest& request() const { return request_; }
  // Cell height = ascent + descent; text is placed by the top-left corner of its cell.
  int height() const { return height_; }
  int ascent() const { return ascent_; }
  int descent() const { return height_ - ascent_; }
  int underline_offset() const { return underline_offset_; }  // below the baseline
  int underline_thickness() const { return underline_thickness_; }
  bool angled() const { return request_.escapement % 3600 != 0; }
  double angle_cos() const { return cos_; }
  double angle_sin() const { return sin_; }
  // Path of the face file in use (tests and diagnostics).
  const std::string& face_path() const { return face_path_; }

  // The glyph of a CP932 character code (see sjis_char_at).
  const Glyph& glyph(std::uint16_t code) {
    if (const auto& page = pages_[code >> 8]) {
      if (const Glyph* g = (*page)[code & 0xFF]) return *g;
    }
    return load_glyph(code);
  }
  // Sum of the advances of a Shift-JIS string.
  int text_width(std::string_view text);

 private:
  friend std::shared_ptr<Font> open_font(const FontRequest& request);
  struct Impl;
  Font(const FontRequest& request, std::unique_ptr<Impl> impl);
  const Glyph& load_glyph(std::uint16_t code);

  FontRequest request_;
  std::unique_ptr<Impl> impl_;
  int height_ = 0, ascent_ = 0;
  int underline_offset_ = 1, underline_thickness_ = 1;
  double cos_ = 1.0, sin_ = 0.0;
  std::string face_path_;
  // Glyphs by code: one page of 256 pointers for each first byte met, so a lookup is two loads.
  std::array<std::unique_ptr<std::array<const Glyph*, 256>>, 256> pages_{};
  std::unordered_map<std::uint16_t, Glyph> glyphs_;
};

// A font for the request, shared with earlier requests of the same kind while it is among the
// kMaxCachedFonts asked for most recently. Null only when no face at all could be opened.
std::shared_ptr<Font> open_font(const FontRequest& request);
inline constexpr std::size_t kMaxCachedFonts = 64;
// How many fonts the cache holds now (tests).
std::size_t cached_font_count();

// Drop every cached font and face and close FreeType (tests and shutdown). Fonts still held by
// callers stay usable until released.
void reset_fonts();

}  // namespace platform
