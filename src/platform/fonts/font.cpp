// FreeType faces, sizes and monochrome glyph rendering for the font layer.
#include "platform/fonts/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <utility>

#include "platform/sjis.h"

namespace platform {
namespace {

// The FreeType library, alive while any face made from it is.
struct Library {
  // Turns a font request into a cached Font and renders its glyphs into horizontal pixel runs.
  // open_font matches a face file, opens or reuses the FreeType face, then works out size, metrics
  // and transform; load_glyph renders a character the first time it is asked for. Fonts of
  // different sizes and angles share one face, so each must activate its own size and transform
  // before loading a glyph. Ownership runs from Font to Face to Library, which lets a held font
  // outlive the caches.
  FT_Library handle = nullptr;
  Library() {
    if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
  }
  ~Library() {
    if (handle) FT_Done_FreeType(handle);
  }
};

struct Face {
  std::shared_ptr<Library> library;
  FT_Face handle = nullptr;
  ~Face() {
    // Runs before the `library` member is released, so the face is closed while its library still
    // exists.
    if (handle) FT_Done_Face(handle);
  }
};

// Fonts asked for recently, the most recent first. A game that turns or sizes its text asks for
// a new font nearly every frame; only the last kMaxCachedFonts are kept, so memory stays flat.
// A font dropped here lives on while a caller still holds it.
struct FontCache {
  std::list<std::shared_ptr<Font>> recent;
  std::map<FontRequest, std::list<std::shared_ptr<Font>>::iterator> by_request;

  std::shared_ptr<Font> find(const FontRequest& request) {
    auto it = by_request.find(request);
    if (it == by_request.end()) return nullptr;
    recent.splice(recent.begin(), recent, it->second);
    return *it->second;
  }
  void add(const std::shared_ptr<Font>& font) {
    recent.push_front(font);
    by_request[font->request()] = recent.begin();
    while (recent.size() > kMaxCachedFonts) {
      by_request.erase(recent.back()->request());
      recent.pop_back();
    }
  }
  void clear() {
    by_request.clear();
    recent.clear();
  }
};

struct FontSystem {
  std::shared_ptr<Library> library;
  std::map<std::pair<std::string, int>, std::shared_ptr<Face>> faces;
  FontCache fonts;
};

FontSystem& fonts_state() {
  static FontSystem state;
  return state;
}

std::shared_ptr<Face> open_face(const FaceFile& file) {
  FontSystem& fs = fonts_state();
  auto key = std::make_pair(file.path, file.index);
  auto it = fs.faces.find(key);
  if (it != fs.faces.end()) return it->second;
  if (!fs.library) fs.library = std::make_shared<Library>();
  if (!fs.library->handle) return nullptr;
  auto face = std::make_shared<Face>();
  face->library = fs.library;
  if (FT_New_Face(fs.library->handle, file.path.c_str(), file.index, &face->handle) != 0) {
    face->handle = nullptr;
    return nullptr;
  }
  // Glyph lookups pass Unicode code points, so the Unicode map has to be the active one.
  FT_Select_Charmap(face->handle, FT_ENCODING_UNICODE);
  fs.faces.emplace(key, face);
  return face;
}

constexpr int kDefaultHeight = 12;
// Slant of a synthesised italic, as x per unit of height.
constexpr double kObliqueSlant = 0.2;

}  // namespace

struct Font::Impl {
  std::shared_ptr<Face> face;
  FT_Size size = nullptr;
  FT_Matrix matrix{};
  bool transformed = false;
  bool synthetic_bold = false;
  ~Impl() {
    // The size belongs to the face, so it goes first; the `face` member is released after this
    // body.
    if (size) FT_Done_Size(size);
  }
};

Font::Font(const FontRequest& request, std::unique_ptr<Impl> impl) : request_(request), impl_(std::move(impl)) {}

Font::~Font() = default;

std::shared_ptr<Font> open_font(const FontRequest& request) {
  FontSystem& fs = fonts_state();
  if (std::shared_ptr<Font> cached = fs.fonts.find(request)) return cached;

  int weight = request.weight <= 0 ? 400 : request.weight;
  FaceFile file = match_face(request.face, request.charset, weight, request.italic);
  if (!file.found) return nullptr;
  std::shared_ptr<Face> face = open_face(file);
  if (!face) return nullptr;

  auto impl = std::make_unique<Font::Impl>();
  impl->face = face;
  FT_Face ft = face->handle;
  if (FT_New_Size(ft, &impl->size) != 0) return nullptr;
  FT_Activate_Size(impl->size);

  // The cell spans the face's Windows ascent and descent, the way programs of this kind size text.
  double up = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
  double win_ascent = ft->ascender, win_descent = -ft->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
      os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    win_ascent = os2->usWinAscent;
    win_descent = os2->usWinDescent;
  }
  double cell_units = win_ascent + win_descent > 0 ? win_ascent + win_descent : up;
  int cell;
  double ppem;
  if (request.height > 0) {
    cell = request.height;
    ppem = cell * up / cell_units;
  } else if (request.height < 0) {
    ppem = -static_cast<double>(request.height);
    cell = std::max(1, static_cast<int>(std::lround(ppem * cell_units / up)));
  } else {
    cell = kDefaultHeight;
    ppem = cell * up / cell_units;
  }
  FT_Set_Char_Size(ft, 0, std::max<FT_F26Dot6>(64, std::lround(ppem * 64)), 72, 72);

  std::shared_ptr<Font> font(new Font(request, std::move(impl)));
  Font::Impl& im = *font->impl_;
  font->height_ = cell;
  font->ascent_ = std::min(cell, static_cast<int>(std::lround(win_ascent * ppem / up)));
  font->underline_offset_ = std::max(1, static_cast<int>(std::lround(-ft->underline_position * ppem / up)));
  font->underline_thickness_ = std::max(1, static_cast<int>(std::lround(ft->underline_thickness * ppem / up)));
  font->face_path_ = file.path;
  // The face file's own style decides what must be synthesised (fontconfig's answer may already
  // describe the emboldened or slanted result).
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  bool face_bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) || (os2 && os2->usWeightClass >= 600);
  bool face_italic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  im.synthetic_bold = weight >= 600 && !face_bold;

  double angle = (request.escapement % 3600) / 10.0 * 3.14159265358979323846 / 180.0;
  font->cos_ = font->angled() ? std::cos(angle) : 1.0;
  font->sin_ = font->angled() ? std::sin(angle) : 0.0;
  // FreeType's y axis points up: rotate counter-clockwise, after slanting for a synthetic italic.
  double shear = request.italic && !face_italic ? kObliqueSlant : 0.0;
  double c = font->cos_, s = font->sin_;
  im.matrix.xx = static_cast<FT_Fixed>(std::lround(c * 65536));
  im.matrix.xy = static_cast<FT_Fixed>(std::lround((c * shear - s) * 65536));
  im.matrix.yx = static_cast<FT_Fixed>(std::lround(s * 65536));
  im.matrix.yy = static_cast<FT_Fixed>(std::lround((s * shear + c) * 65536));
  im.transformed = font->angled() || shear != 0.0;

  fs.fonts.add(font);
  return font;
}

const Glyph& Font::load_glyph(std::uint16_t code) {
  auto it = glyphs_.find(code);
  if (it != glyphs_.end()) return it->second;
  Glyph& glyph = glyphs_[code];
  auto& page = pages_[code >> 8];
  if (!page) page = std::make_unique<std::array<const Glyph*, 256>>();
  (*page)[code & 0xFF] = &glyph;

  // Control characters take no room and draw nothing.
  char32_t u = sjis_code_to_unicode(code);
  if (u < 0x20) return glyph;

  Impl& im = *impl_;
  FT_Face ft = im.face->handle;
  FT_Activate_Size(im.size);
  FT_Set_Transform(ft, im.transformed ? &im.matrix : nullptr, nullptr);
  FT_UInt index = FT_Get_Char_Index(ft, u);
  FT_Int32 flags = FT_LOAD_TARGET_MONO | (im.transformed ? FT_LOAD_NO_BITMAP : 0);
  if (FT_Load_Glyph(ft, index, flags) == 0) {
    FT_GlyphSlot slot = ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) FT_Render_Glyph(slot, FT_RENDER_MODE_MONO);
    glyph.advance = static_cast<int>((slot->metrics.horiAdvance + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY;
    for (unsigned row = 0; (mono || gray) && row < bm.rows; ++row) {
      const unsigned char* line = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
      int y = static_cast<int>(row) - slot->bitmap_top;
      int start = -1;
      // One column past the right edge closes a run that touches it; a synthetic bold widens
      // every run by one pixel, as the system's emboldening does.
      for (unsigned col = 0; col <= bm.width; ++col) {
        bool on = false;
        if (col < bm.width) on = mono ? (line[col >> 3] & (0x80 >> (col & 7))) != 0 : line[col] >= 128;
        if (on && start < 0) start = static_cast<int>(col);
        if (!on && start >= 0) {
          int len = static_cast<int>(col) - start + (im.synthetic_bold ? 1 : 0);
          GlyphRun run{static_cast<std::int16_t>(slot->bitmap_left + start), static_cast<std::int16_t>(y),
                       static_cast<std::int16_t>(len)};
          // Runs that touch after widening merge into one.
          if (!glyph.runs.empty() && glyph.runs.back().y == run.y &&
              glyph.runs.back().x + glyph.runs.back().length >= run.x) {
            glyph.runs.back().length = static_cast<std::int16_t>(run.x + run.length - glyph.runs.back().x);
          } else {
            glyph.runs.push_back(run);
          }
          start = -1;
        }
      }
    }
  }
  if (im.synthetic_bold && glyph.advance > 0) glyph.advance += 1;
  if (!glyph.runs.empty()) {
    glyph.left = glyph.top = 1 << 20;
    glyph.right = glyph.bottom = -(1 << 20);
    for (const GlyphRun& r : glyph.runs) {
      glyph.left = std::min<int>(glyph.left, r.x);
      glyph.right = std::max<int>(glyph.right, r.x + r.length);
      glyph.top = std::min<int>(glyph.top, r.y);
      glyph.bottom = std::max<int>(glyph.bottom, r.y + 1);
    }
  }
  glyph.advance_x = static_cast<std::int32_t>(std::lround(glyph.advance * cos_ * 64));
  glyph.advance_y = static_cast<std::int32_t>(std::lround(-glyph.advance * sin_ * 64));
  return glyph;
}

int Font::text_width(std::string_view text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    int len = 1;
    width += glyph(sjis_char_at(text, i, &len)).advance;
    i += len;
  }
  return width;
}

std::size_t cached_font_count() { return fonts_state().fonts.recent.size(); }

void reset_fonts() {
  FontSystem& fs = fonts_state();
  // Only the cache's references are dropped; a font still held keeps its face and library open,
  // and a later equal request builds a new Font.
  fs.fonts.clear();
  fs.faces.clear();
  fs.library.reset();
}

}  // namespace platform
