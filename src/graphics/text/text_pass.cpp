// Font table and the normal text pass: faces, fonts, colours, text at a point and in a box.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "graphics/display.h"
#include "graphics/sprites.h"
#include "graphics/text/text_state.h"
#include "ku/draw/core.h"
#include "platform/fonts/font_catalog.h"
#include "platform/os.h"
#include "platform/sjis.h"

namespace kuDraw {
namespace {

// The frame-rate line measures from the moment the program's static objects are built.
const std::uint32_t start_clock = platform::os().clock_ms();

TextState initial_text_state() {
  TextState state;
  state.next_sample = start_clock;
  return state;
}

}  // namespace

// Defined after the clock reading in this file, so it starts from that reading.
TextState text = initial_text_state();

namespace {

// The reference is good until InitFonts or FreeFonts replaces or drops the description, so callers
// fetch it afresh instead of keeping it.
FontDescription& description() {
  // A pass before the font initialisation still gets a description to work with.
  if (!text.description) text.description = std::make_unique<FontDescription>();
  return *text.description;
}

// A value other than these two faces leaves the name from the previous pass in place, because the
// description outlives the pass.
void set_face(int face) {
  char* field = description().face;
  if (face == kFaceMincho) platform::sjis_copy_name(field, sizeof(FontDescription::face), "標準明朝");
  else if (face == kFaceGothic) platform::sjis_copy_name(field, sizeof(FontDescription::face), "標準ゴシック");
}

// Writes the description that the next OpenPass turns into a font; a pass already open keeps its
// font. remembered_height is kept apart because layout_block and smooth_block build their smallest
// line height from it: height 24 with a low flags byte of 4 gives lines at least 28 high.
void fill_normal(int height, int angle, int weight, unsigned char italic, unsigned char underline) {
  FontDescription& d = description();
  text.remembered_height = height;
  d.height = height;
  d.width = 0;
  // Escapement counts tenths of a degree, so an angle of 45 is stored as 450.
  d.escapement = angle * 10;
  // Weight is a choice, not a number of its own: 0 gives 400 (regular), 1 gives 700 (bold), and
  // any other value is stored as 0.
  d.weight = weight == 0 ? 400 : weight == 1 ? 700 : 0;
  d.italic = italic;
  d.underline = underline;
  d.charset = platform::kCharsetShiftJis;
}

// Smooth text is drawn at twice its size and halved by reduce_segment, so size 16 makes a font 32
// high that ends up 16 high on the Font sprite. The remembered height is doubled too, since
// smooth_block counts line heights in buffer pixels and halves them itself.
void fill_smooth(int size) {
  FontDescription& d = description();
  text.remembered_height = 2 * size;
  d.height = 2 * size;
  d.width = 0;
  d.escapement = 0;
  d.weight = 400;
  d.italic = 0;
  d.underline = 0;
  d.charset = platform::kCharsetShiftJis;
}

// A face found in the table lends its character set to the font.
void take_table_charset(const char* face) {
  // The first entry with the same name wins, and entries of kind -1 are empty. Without a match the
  // charset stays as the fill step left it, Shift-JIS.
  for (const FontEntry& e : text.table) {
    if (e.kind != -1 && std::strcmp(e.face, face) == 0) {
      description().charset = e.charset;
      return;
    }
  }
}

// A null name is stored as an empty one, and a name too long for the field is limited by the size
// passed here.
void set_face_name(const char* face) {
  platform::sjis_copy_name(description().face, sizeof(FontDescription::face), face ? face : "");
}

}  // namespace

std::uint32_t StartClock() { return start_clock; }

// The open pass has to be closed first: the assignment overwrites the surface, context and
// previous font that ClosePass needs to give the context back.
void ResetTextState() {
  if (text.pass_open) ClosePass();
  text = initial_text_state();
}

platform::FontRequest DescriptionRequest() {
  const FontDescription& d = description();
  platform::FontRequest request;
  // The length is bounded by the array, so a name that fills the whole field is still read no
  // further than its end.
  request.face = std::string(d.face, strnlen(d.face, sizeof(d.face)));
  request.height = d.height;
  request.escapement = d.escapement;
  request.weight = d.weight;
  request.italic = d.italic != 0;
  request.underline = d.underline != 0;
  request.charset = d.charset;
  return request;
}

// At most one pass is open at a time, so a pass still open is closed before its fields are
// overwritten. The font is built from the description as it stands now, which lets the blocks
// close a pass and open another with the same font without the caller naming it again.
void OpenPass(platform::Surface* surface, bool smooth, bool restore_colors) {
  if (text.pass_open) ClosePass();
  text.smooth = smooth;
  text.font = platform::open_font(DescriptionRequest());
  text.surface = surface;
  text.dc = nullptr;
  if (!surface || platform::open_drawing_context(*surface, &text.dc) != platform::kOk) {
    text.surface = nullptr;
    text.dc = nullptr;
    text.pass_open = true;  // a pass without a surface draws nothing and closes quietly
    return;
  }
  // The context's own font is kept so that ClosePass can select it back before the context is
  // closed.
  text.previous_font = text.dc->select_font(text.font);
  // Until TextColor has been called there is nothing to put back, and the context keeps its
  // starting colours.
  if (restore_colors && text.colors_given) {
    text.dc->set_text_color(static_cast<platform::ColorRef>(text.text_color) & 0xFFFFFF);
    text.dc->set_background_color(static_cast<platform::ColorRef>(text.shadow_color) & 0xFFFFFF);
    text.dc->set_background_mode(text.transparent ? platform::BackgroundMode::Transparent
                                                  : platform::BackgroundMode::Opaque);
  }
  text.pass_open = true;
}

platform::DrawingContext* PassContext() {
  // A display set up again or released while the pass was open took its surface, and the
  // context with it.
  bool still_there = text.surface && (text.surface == BackBuffer() || text.surface == ObjectSurface(kObjectFont) ||
                                      text.surface == ObjectSurface(kObjectFontBuffer));
  return still_there ? text.dc : nullptr;
}

// Order matters here: the former font goes back into the context first, then the context is
// closed, and the pass's own font is released last, when nothing has it selected. If the surface
// is gone, the context is not touched and the fields are just cleared. Calling it with no pass
// open does no harm.
void ClosePass() {
  if (PassContext()) {
    text.dc->select_font(std::move(text.previous_font));
    platform::close_drawing_context(*text.surface);
  }
  text.previous_font.reset();
  text.font.reset();
  text.dc = nullptr;
  text.surface = nullptr;
  text.pass_open = false;
}

// Both sides are codes from sjis_char_at, so single-byte and double-byte characters compare alike.
// The line feed is not in the list, which the blocks rely on to treat it as a plain break instead
// of hanging punctuation.
bool InNoLineStartList(std::uint16_t code) {
  static const char* const kList[] = {"、", "。", "，", "．", "・", "…", "‥", "”", "’", "（", "」", ",", ".", "　", " "};
  for (const char* s : kList) {
    int len = 1;
    if (platform::sjis_char_at(s, 0, &len) == code) return true;
  }
  return false;
}

void InitFonts() {
  // A new description also forgets the face name, so a pass has to set one again.
  text.description = std::make_unique<FontDescription>();
  for (FontEntry& e : text.table) {
    std::memset(e.face, 0, sizeof(e.face));
    e.kind = -1;
    e.charset = 0;
  }
  // The faces are listed with the back buffer's context open, as the system's enumeration is.
  GetDC();
  int stored = 0;
  for (const platform::InstalledFace& face : platform::installed_faces()) {
    // Faces beyond the table's size are left out; entries not reached keep kind -1 and are passed
    // over in the charset search.
    if (stored == kFontTableSize) break;
    FontEntry& e = text.table[stored++];
    platform::sjis_copy_name(e.face, sizeof(e.face), face.name);
    e.kind = face.kind == platform::FaceKind::Japanese ? kFontShiftJis
             : face.kind == platform::FaceKind::Symbol ? kFontSymbol
                                                       : kFontOther;
    e.charset = face.charset;
  }
  ReleaseDC();
  text.draw_now = 1;
}

// The pass must end before the glyph caches are reset, because it holds a font. A later pass can
// still start, since description() makes a new description on demand.
void FreeFonts() {
  if (text.pass_open) ClosePass();
  text.description.reset();
  // The glyph caches go with the fonts; the next set-up opens them again.
  platform::reset_fonts();
}

const FontEntry* FontTable() { return text.table; }

// Colours given earlier are not applied to this pass; a caller who wants them calls TextColor
// after this.
void TextBegin(int face, int height, int angle, int weight, unsigned char italic, unsigned char underline) {
  set_face(face);
  fill_normal(height, angle, weight, italic, underline);
  OpenPass(BackBuffer(), false, false);
}

void TextBeginFace(const char* face, int height, int angle, int weight, unsigned char italic,
                   unsigned char underline) {
  set_face_name(face);
  fill_normal(height, angle, weight, italic, underline);
  // This has to follow fill_normal, which sets the charset to Shift-JIS and would undo the table's
  // value. The stored copy of the name is looked up because the table's names went through the
  // same sjis_copy_name.
  take_table_charset(description().face);
  OpenPass(BackBuffer(), false, false);
}

void TextEnd() {
  // A smooth pass is left open here, and SmoothTextEnd likewise leaves a normal one, so a
  // mismatched end call does nothing.
  if (text.pass_open && !text.smooth) ClosePass();
}

void SmoothTextBegin(int face, int size) {
  set_face(face);
  fill_smooth(size);
  OpenPass(ObjectSurface(kObjectFontBuffer), true, false);
}

void SmoothTextBeginFace(const char* face, int size) {
  set_face_name(face);
  fill_smooth(size);
  take_table_charset(description().face);
  OpenPass(ObjectSurface(kObjectFontBuffer), true, false);
}

void SmoothTextEnd() {
  if (text.pass_open && text.smooth) ClosePass();
}

// The values are stored even with no pass open, because the blocks read them from the state and
// OpenPass puts them back on request. shadow_color serves twice: as the background colour of plain
// text and as the shadow in blocks.
void TextColor(int text_color, int shadow_color, int transparent) {
  text.text_color = text_color;
  text.shadow_color = shadow_color;
  text.transparent = transparent;
  text.colors_given = true;
  platform::DrawingContext* dc = PassContext();
  if (!dc) return;
  dc->set_text_color(static_cast<platform::ColorRef>(text_color) & 0xFFFFFF);
  dc->set_background_color(static_cast<platform::ColorRef>(shadow_color) & 0xFFFFFF);
  dc->set_background_mode(transparent ? platform::BackgroundMode::Transparent : platform::BackgroundMode::Opaque);
}

void TextOut(int x, int y, const char* s) {
  platform::DrawingContext* dc = PassContext();
  if (!dc || !s) return;
  dc->text_out(x, y, s);
}

void TextBox(int left, int top, int right, int bottom, const char* s, int alignment) {
  platform::DrawingContext* dc = PassContext();
  if (!dc || !s) return;
  unsigned format = platform::kTextWordBreak;
  // Alignment 0 keeps the plain word-break format, 1 centres and 2 sets to the right; any other
  // value draws nothing.
  if (alignment == 1) format |= platform::kTextCenter;
  else if (alignment == 2) format |= platform::kTextRight;
  else if (alignment != 0) return;
  platform::Rect r{left, top, right, bottom};
  dc->draw_text(&r, s, format);
}

// Measures with the same word breaking as TextBox but draws nothing. Without a context or a string
// it returns 0 and leaves the last measured rectangle as it was.
int TextBoxHeight(int left, int top, int right, int bottom, const char* s) {
  platform::DrawingContext* dc = PassContext();
  if (!dc || !s) return 0;
  platform::Rect r{left, top, right, bottom};
  int height = dc->draw_text(&r, s, platform::kTextWordBreak | platform::kTextCalcRect);
  text.measured = r;
  return height;
}

}  // namespace kuDraw
