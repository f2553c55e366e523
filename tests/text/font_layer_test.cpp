// The font layer: installed faces, the standard Japanese faces, glyph metrics and text drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/dc/device_context.h"
#include "platform/fonts/font.h"
#include "platform/fonts/font_catalog.h"
#include "platform/sjis.h"

using namespace platform;

namespace {

FontRequest gothic(int height) {
  FontRequest s;
  s.face = "標準ゴシック";
  s.height = height;
  return s;
}

TEST(FontCatalog, ListsJapaneseFacesUnderBothNames) {
  const auto& faces = installed_faces();
  auto find = [&](const char* name) {
    return std::find_if(faces.begin(), faces.end(), [&](const InstalledFace& f) { return f.name == name; });
  };
  for (const char* name : {"IPAGothic", "IPAゴシック", "IPAMincho", "IPA明朝"}) {
    auto it = find(name);
    ASSERT_NE(it, faces.end()) << name;
    EXPECT_EQ(it->kind, FaceKind::Japanese);
    EXPECT_EQ(it->charset, kCharsetShiftJis);
  }
  auto dejavu = find("DejaVu Sans");
  if (dejavu != faces.end()) {
    EXPECT_EQ(dejavu->kind, FaceKind::Other);
    EXPECT_EQ(dejavu->charset, kCharsetAnsi);
  }
}

TEST(FontCatalog, StandardNamesResolveToTheIpaFaces) {
  FaceFile mincho = match_face("標準明朝", kCharsetShiftJis, 400, false);
  FaceFile gothic_face = match_face("標準ゴシック", kCharsetShiftJis, 400, false);
  ASSERT_TRUE(mincho.found);
  ASSERT_TRUE(gothic_face.found);
  // Debian installs the same faces under a second file name as well.
  EXPECT_TRUE(mincho.path.ends_with("ipam.ttf") || mincho.path.ends_with("japanese-mincho.ttf")) << mincho.path;
  EXPECT_TRUE(gothic_face.path.ends_with("ipag.ttf") || gothic_face.path.ends_with("japanese-gothic.ttf"))
      << gothic_face.path;
  // Unknown names still give a Japanese face when Shift-JIS is asked for.
  FaceFile unknown = match_face("ＭＳ ゴシック", kCharsetShiftJis, 400, false);
  EXPECT_TRUE(unknown.found);
  EXPECT_TRUE(unknown.path.find("ipa") != std::string::npos || unknown.path.find("japanese") != std::string::npos)
      << unknown.path;
}

TEST(Cp932, DecodesSingleAndDoubleByteCharacters) {
  EXPECT_EQ(sjis_code_to_unicode('A'), U'A');
  EXPECT_EQ(sjis_code_to_unicode(0x82A0), U'あ');
  EXPECT_EQ(sjis_code_to_unicode(0x8142), U'。');
  EXPECT_EQ(sjis_code_to_unicode(0xB1), U'ｱ');
  int len = 0;
  std::string_view s = "表示";
  EXPECT_EQ(sjis_char_at(s, 0, &len), 0x955C);  // the trail byte is a backslash
  EXPECT_EQ(len, 2);
  // A lead byte at the very end stands alone.
  std::string_view broken("\x82", 1);
  EXPECT_EQ(sjis_char_at(broken, 0, &len), 0x82);
  EXPECT_EQ(len, 1);
}

TEST(Font, CellHeightAndFullWidthAdvances) {
  auto font = open_font(gothic(16));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->height(), 16);
  EXPECT_GT(font->ascent(), 10);
  EXPECT_LT(font->ascent(), 16);
  // IPAGothic is fixed-pitch: a kana is as wide as the em, a Latin letter half of it (give or take
  // the rounding of each to whole pixels).
  int kana = font->glyph(0x82A0).advance;
  int latin = font->glyph('A').advance;
  EXPECT_NEAR(kana, 2 * latin, 1);
  EXPECT_NEAR(kana, 15, 1);
  EXPECT_EQ(font->text_width("あA"), kana + latin);
  // Same request, same font object.
  EXPECT_EQ(open_font(gothic(16)), font);
}

// Text turned a tenth of a degree each frame asks for a new font every frame: the cache keeps
// the fonts used most recently and lets the others go, so memory stays flat.
TEST(Font, CacheKeepsOnlyTheFontsUsedMostRecently) {
  reset_fonts();
  std::weak_ptr<Font> first = open_font(gothic(16));
  ASSERT_FALSE(first.expired());
  std::shared_ptr<Font> hot = open_font(gothic(20));
  for (int angle = 1; angle <= 3600; ++angle) {
    FontRequest turned = gothic(16);
    turned.escapement = angle;
    ASSERT_TRUE(open_font(turned));
    // Asked for again every frame, this font stays the same object throughout.
    ASSERT_EQ(open_font(gothic(20)), hot) << angle;
    ASSERT_LE(cached_font_count(), kMaxCachedFonts);
  }
  EXPECT_EQ(cached_font_count(), kMaxCachedFonts);
  // The first font, unused since, is gone; a new request opens it afresh.
  EXPECT_TRUE(first.expired());
  // One of the last turned fonts is still the cached one.
  FontRequest last = gothic(16);
  last.escapement = 3600;
  std::weak_ptr<Font> recent = open_font(last);
  EXPECT_EQ(open_font(last), recent.lock());
  reset_fonts();
}

TEST(Font, GlyphsAreMonochrome) {
  auto s = Surface::create(64, 32, PixelFormat::xrgb8888(), Placement::System);
  DrawingContext* dc = nullptr;
  ASSERT_EQ(open_drawing_context(*s, &dc), kOk);
  dc->select_font(open_font(gothic(24)));
  dc->set_text_color(0x4080C0);
  dc->set_background_mode(BackgroundMode::Transparent);
  dc->text_out(2, 2, "漢字");
  std::set<ColorRef> seen;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) seen.insert(dc->get_pixel(x, y));
  EXPECT_EQ(seen, (std::set<ColorRef>{0, 0x4080C0}));
  close_drawing_context(*s);
}

TEST(Font, BoldIsWiderAndItalicLeans) {
  FontRequest normal = gothic(20), bold = gothic(20), italic = gothic(20);
  bold.weight = 700;
  italic.italic = true;
  auto fn = open_font(normal), fb = open_font(bold), fi = open_font(italic);
  ASSERT_TRUE(fn && fb && fi);
  EXPECT_EQ(fb->glyph('H').advance, fn->glyph('H').advance + 1);
  auto pixels = [](const Glyph& g) {
    int n = 0;
    for (const GlyphRun& r : g.runs) n += r.length;
    return n;
  };
  EXPECT_GT(pixels(fb->glyph('H')), pixels(fn->glyph('H')));
  // The top row of an italic 'l' sits further right than its bottom row.
  const Glyph& l = fi->glyph('l');
  ASSERT_FALSE(l.runs.empty());
  EXPECT_GT(l.runs.front().x, l.runs.back().x);
}

TEST(TextOut, OpaqueFillsTheCellTransparentKeepsTheBackground) {
  auto s = Surface::create(100, 30, PixelFormat::rgb565(), Placement::System);
  DrawingContext* dc = nullptr;
  ASSERT_EQ(open_drawing_context(*s, &dc), kOk);
  dc->select_font(open_font(gothic(16)));
  dc->set_text_color(0xFFFFFF);
  dc->set_background_color(0x800000);
  Extent ext = dc->text_extent("ab");
  EXPECT_EQ(ext.height, 16);
  dc->text_out(10, 5, "ab");
  EXPECT_EQ(dc->get_pixel(10, 5), 0x800000u);                       // cell corner
  EXPECT_EQ(dc->get_pixel(10 + ext.width - 1, 5 + 15), 0x800000u);  // opposite corner
  EXPECT_EQ(dc->get_pixel(10 + ext.width, 5), 0u);
  dc->set_background_mode(BackgroundMode::Transparent);
  dc->text_out(60, 5, "ab");
  EXPECT_EQ(dc->get_pixel(60, 5), 0u);
  close_drawing_context(*s);
}

TEST(DrawText, WrapsMeasuresAndAligns) {
  auto s = Surface::create(200, 100, PixelFormat::rgb565(), Placement::System);
  DrawingContext* dc = nullptr;
  ASSERT_EQ(open_drawing_context(*s, &dc), kOk);
  dc->select_font(open_font(gothic(12)));  // 6 pixels per Latin letter, 12 per kana
  int w = dc->text_extent("a").width;
  ASSERT_EQ(w, 6);
  struct Case {
    const char* text;
    int width;
    int lines;
  } cases[] = {
      {"aaa bbb", 100, 1},       {"aaa bbb", 30, 2},      {"aaa\nbbb", 100, 2},  {"aaa\r\nbbb", 100, 2},
      {"あいうえお", 36, 2},     {"aaaaaaaaaa", 30, 2},   {"", 100, 0},          {"a\n\nb", 100, 3},
  };
  for (const Case& c : cases) {
    Rect r{0, 0, c.width, 100};
    EXPECT_EQ(dc->draw_text(&r, c.text, kTextWordBreak | kTextCalcRect), 12 * c.lines) << c.text;
    EXPECT_EQ(r.bottom, 12 * c.lines);
  }
  Rect r{0, 0, 30, 100};
  dc->draw_text(&r, "aaa bbb", kTextWordBreak | kTextCalcRect);
  EXPECT_EQ(r.right, 18);  // the widest line, without its trailing space

  // Alignment: a single "i" lands left, centred or at the right edge of a 60-pixel box.
  dc->set_background_mode(BackgroundMode::Opaque);
  dc->set_background_color(0xFFFFFF);
  for (unsigned align : {kTextLeft, kTextCenter, kTextRight}) {
    s->fill({0, 0, 200, 100}, 0);
    Rect box{20, 20, 80, 60};
    EXPECT_EQ(dc->draw_text(&box, "ii", kTextWordBreak | align), 12);
    int expect_left = align == kTextLeft ? 20 : align == kTextCenter ? 20 + (60 - 12) / 2 : 80 - 12;
    EXPECT_EQ(dc->get_pixel(expect_left, 20), 0xF8FCF8u) << align;
    EXPECT_EQ(dc->get_pixel(expect_left - 1, 20), 0u) << align;
  }
  // Output is clipped to the box.
  s->fill({0, 0, 200, 100}, 0);
  Rect small{10, 10, 20, 16};
  dc->draw_text(&small, "ab", 0);
  EXPECT_EQ(dc->get_pixel(9, 10), 0u);
  EXPECT_EQ(dc->get_pixel(10, 10), 0xF8FCF8u);
  EXPECT_EQ(dc->get_pixel(20, 10), 0u);
  EXPECT_EQ(dc->get_pixel(10, 16), 0u);
  close_drawing_context(*s);
}

}  // namespace

namespace {

TEST(TextOut, FarAwayTextDrawsNothing) {
  auto s = platform::Surface::create(16, 16, platform::PixelFormat::rgb565(), platform::Placement::System);
  platform::DrawingContext* dc = nullptr;
  ASSERT_EQ(platform::open_drawing_context(*s, &dc), platform::kOk);
  for (int x : {2147483000, -2147483000}) {
    dc->text_out(x, 0, "abc");
    dc->text_out(0, x, "abc");
    platform::Rect r{x, x, 2147483600, 2147483600};
    dc->draw_text(&r, "abc", platform::kTextWordBreak);
    // A measured extent past the int range stops at its end.
    platform::Rect m{2147483645, 2147483645, 2147483647, 2147483647};
    EXPECT_EQ(dc->draw_text(&m, "abc", platform::kTextWordBreak | platform::kTextCalcRect), 36);
    EXPECT_EQ(m.right, 2147483647);
    EXPECT_EQ(m.bottom, 2147483647);
  }
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(dc->get_pixel(x, y), 0u);
  platform::close_drawing_context(*s);
}

}  // namespace
