// Blits, clipping, fills, the half fill, stretched and mirrored blits on the back buffer.
#include <climits>

#include "gfx_fixture.h"
#include "graphics/blit.h"

namespace {

using test_support::get_pixel;
using gfx_test::Gfx;
using test_support::pixels_are;
using test_support::put_pixel;

// Draws into a 300 x 240 back buffer through the kuDraw calls and reads the pixels back to check
// them. The fixture opens the screen, makes one 10 x 10 sprite with a distinct value at each
// position and paints the back buffer in one background value, so a stray write or a wrongly
// chosen source pixel shows up. Many tests give the expected picture as a function of position and
// compare the whole back buffer with it. The clip rectangle set by SetClip stays in force for
// later calls, so tests set it before the drawing that depends on it. Objects are created after
// Screen, and again after a test has released and reopened the screen.
constexpr std::uint32_t kBackground = 0x0841;

class Blits : public Gfx {
 protected:
  void SetUp() override {
    Gfx::SetUp();
    // An assertion, not an expectation, because the object and the back buffer used below need an
    // open screen.
    ASSERT_EQ(kuDraw::Screen(300, 240, 1), 1);
    // A 10 x 10 object whose pixels name their position; none is the key (black).
    sprite_ = kuDraw::CreateObject(10, 10, 2);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) put_pixel(object(sprite_), x, y, value(x, y));
    // Untouched pixels must be recognisable: 0x0841 is neither 0 nor any value the sprite holds.
    back().fill({0, 0, 300, 240}, kBackground);
  }
  // Unique for each sprite position because x stays below 16: (0, 0) gives 0x100, (5, 5) gives
  // 0x155 and (9, 9) gives 0x199. None of them is 0, so an unmodified sprite looks the same keyed
  // or opaque.
  static std::uint32_t value(int x, int y) { return 0x100u + x + 16 * y; }
  int sprite_ = 0;
};

TEST_F(Blits, ClippingAtEveryEdgeAndEmptyOrOutsideRectangles) {
  // x and y place the top left corner of the source rectangle in the back buffer. sl and st are
  // inclusive, sr and sb exclusive, so 4 to 4 is zero width.
  struct Case {
    const char* what;
    int x, y, sl, st, sr, sb;
  } cases[] = {
      {"inside", 120, 130, 0, 0, 10, 10},
      {"cut at the right edge", 195, 120, 0, 0, 10, 10},
      {"wholly right", 205, 120, 0, 0, 10, 10},
      {"touching the right edge from outside", 200, 120, 0, 0, 10, 10},
      {"five columns left of the clip", 95, 120, 0, 0, 10, 10},
      {"wholly left", 85, 120, 0, 0, 10, 10},
      {"cut at the top", 120, 96, 0, 0, 10, 10},
      {"cut at the bottom", 120, 197, 0, 0, 10, 10},
      {"wholly below", 120, 230, 0, 0, 10, 10},
      {"corner top left", 97, 98, 2, 1, 9, 8},
      {"corner bottom right", 196, 195, 1, 1, 10, 10},
      {"zero width", 120, 120, 4, 0, 4, 10},
      {"zero height", 120, 120, 0, 6, 10, 6},
      {"inverted", 120, 120, 6, 0, 4, 10},
      {"source outside the object", 120, 120, 5, 5, 15, 10},
      {"source partly left of the object", 120, 120, -3, 0, 5, 5},
      {"sub-rectangle", 150, 150, 3, 4, 7, 9},
      {"at the far left of the int range", INT_MIN + 5, 120, 0, 0, 10, 10},
      {"at the far right of the int range", INT_MAX - 5, 120, 0, 0, 10, 10},
      {"at the far top of the int range", 120, INT_MIN, 0, 0, 10, 10},
      {"source at the end of the int range", 120, 120, INT_MAX - 5, 0, INT_MAX, 10},
  };
  // The clip covers 100 to 199 in both directions. A 10-wide blit at x = 195 therefore keeps
  // columns 195 to 199, and one at x = 200 keeps none.
  kuDraw::SetClip(100, 100, 200, 200);
  for (const Case& c : cases) {
    // The sprite holds no key pixel, so the same expected picture serves both calls.
    for (bool keyed : {true, false}) {
      back().fill({0, 0, 300, 240}, kBackground);
      if (keyed) {
        kuDraw::Blit(c.x, c.y, sprite_, c.sl, c.st, c.sr, c.sb);
      } else {
        kuDraw::BlitOpaque(c.x, c.y, sprite_, c.sl, c.st, c.sr, c.sb);
      }
      // A source rectangle outside the object draws nothing at all.
      const bool refused = c.sl < 0 || c.st < 0 || c.sr > 10 || c.sb > 10;
      EXPECT_TRUE(pixels_are(back(), [&](int X, int Y) -> std::uint32_t {
        // Maps a back buffer position to its source position. The leading 0LL makes the whole sum
        // 64-bit; with c.x near INT_MIN, X - c.x would overflow an int. For the top left corner
        // case, X = 100 and Y = 100 give sx = 2 + 100 - 97 = 5 and sy = 1 + 100 - 98 = 3.
        const long long sx = 0LL + c.sl + X - c.x, sy = 0LL + c.st + Y - c.y;
        const bool in_clip = X >= 100 && X < 200 && Y >= 100 && Y < 200;
        // An inverted or empty source rectangle needs no special case: sx >= 6 and sx < 4 can't
        // both hold, so the expected picture is plain background.
        const bool in_source = sx >= c.sl && sx < c.sr && sy >= c.st && sy < c.sb;
        // value() is reached just for positions inside an accepted source rectangle, so the
        // narrowing casts get numbers from 0 to 9.
        return !refused && in_clip && in_source ? value(static_cast<int>(sx), static_cast<int>(sy))
                                                : kBackground;
      })) << c.what << (keyed ? " keyed" : " opaque");
    }
  }
}

TEST_F(Blits, ClipBoundsTheBlitWhileClearStillClearsEverything) {
  kuDraw::SetClip(100, 100, 200, 200);
  // Five rows and columns fall outside the clip, so the first visible pixel, at (100, 100), must
  // come from (5, 5) and not from the sprite's corner.
  kuDraw::Blit(95, 95, sprite_, 0, 0, 10, 10);
  EXPECT_EQ(get_pixel(back(), 99, 99), kBackground);
  EXPECT_EQ(get_pixel(back(), 100, 100), value(5, 5));
  EXPECT_EQ(kuDraw::Clear(), platform::kOk);
  EXPECT_TRUE(pixels_are(back(), [](int, int) { return 0u; }));
}

TEST_F(Blits, KeyedBlitSkipsTheKeyAndBlitsIntoObjectsClipByTheScreenClip) {
  // Punches a hole of key pixels into columns and rows 2 and 3; (4, 4) is just outside it because
  // right and bottom are exclusive.
  object(sprite_).fill({2, 2, 4, 4}, 0);
  kuDraw::Blit(0, 0, sprite_, 0, 0, 10, 10);
  EXPECT_EQ(get_pixel(back(), 3, 3), kBackground);
  EXPECT_EQ(get_pixel(back(), 4, 4), value(4, 4));
  // The opaque copy starts at x = 20, so (23, 3) shows the hole's pixel (3, 3) written as 0.
  kuDraw::BlitOpaque(20, 0, sprite_, 0, 0, 10, 10);
  EXPECT_EQ(get_pixel(back(), 23, 3), 0u);

  const int target = kuDraw::CreateObject(40, 40, 2);
  object(target).fill({0, 0, 40, 40}, kBackground);
  // Cuts a blit at (20, 20) to columns and rows 20 to 24, although the target object itself
  // reaches to 39.
  kuDraw::SetClip(0, 0, 25, 25);
  kuDraw::BlitToObject(target, 20, 20, sprite_, 0, 0, 10, 10);
  EXPECT_EQ(get_pixel(object(target), 24, 24), value(4, 4));
  EXPECT_EQ(get_pixel(object(target), 25, 24), kBackground);
  EXPECT_EQ(get_pixel(object(target), 23, 23), kBackground);  // key pixel (3, 3)
  kuDraw::BlitOpaqueToObject(target, 0, 0, sprite_, 0, 0, 10, 10);
  EXPECT_EQ(get_pixel(object(target), 3, 3), 0u);
}

TEST_F(Blits, GrabScreenCopiesABackBufferRectangleIntoAnObject) {
  // A clip of one pixel shows that the grab reads the back buffer regardless of it.
  kuDraw::SetClip(0, 0, 1, 1);
  put_pixel(back(), 250, 200, 0x4321);
  const int target = kuDraw::CreateObject(60, 50, 2);
  // The rectangle is 60 x 50, exactly the target's size, so (250, 200) lands at (10, 10) and the
  // last back buffer pixel (299, 239) at (59, 49).
  kuDraw::GrabScreen(target, 240, 190, 300, 240);
  EXPECT_EQ(get_pixel(object(target), 10, 10), 0x4321u);
  EXPECT_EQ(get_pixel(object(target), 59, 49), kBackground);
}

TEST_F(Blits, FrameRectTouchesExactlyTheOutline) {
  // Edges at the ends of the int range are refused like any outside the back buffer.
  EXPECT_EQ(kuDraw::FrameRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN), platform::kInvalidRect);
  EXPECT_EQ(kuDraw::FrameRect(10, 10, 20, 20), platform::kOk);
  EXPECT_TRUE(pixels_are(back(), [](int x, int y) -> std::uint32_t {
    const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
    // The right and bottom coordinates are exclusive, so the far edges lie at 19 and not at 20.
    // The comparison covers the whole back buffer, so it also shows that the refused call drew
    // nothing.
    const bool edge = x == 10 || x == 19 || y == 10 || y == 19;
    return inside && edge ? 0u : kBackground;
  }));
}

TEST_F(Blits, FillsUseTheirValuesAndRejectRectanglesOutsideTheBackBuffer) {
  kuDraw::SetClip(0, 0, 1, 1);  // fills ignore the clip rectangle
  EXPECT_EQ(kuDraw::FillRect(5, 5, 8, 7, 0xABCD), platform::kOk);
  EXPECT_EQ(get_pixel(back(), 7, 6), 0xABCDu);
  EXPECT_EQ(get_pixel(back(), 8, 6), kBackground);
  EXPECT_EQ(kuDraw::WhiteRect(0, 0, 2, 2), platform::kOk);
  EXPECT_EQ(get_pixel(back(), 1, 1), 0xFFFFu);
  // 301 is one past the width of 300. The call is refused whole and not trimmed, which is why
  // (295, 235), inside the valid part, must keep the background.
  EXPECT_EQ(kuDraw::ClearRect(290, 230, 301, 240), platform::kInvalidRect);
  EXPECT_EQ(kuDraw::ClearRect(-1, 0, 3, 3), platform::kInvalidRect);
  EXPECT_EQ(get_pixel(back(), 295, 235), kBackground);
  EXPECT_EQ(kuDraw::ClearObject(sprite_), platform::kOk);
  EXPECT_TRUE(pixels_are(object(sprite_), [](int, int) { return 0u; }));
  EXPECT_EQ(kuDraw::ClearWhite(), platform::kOk);
  EXPECT_TRUE(pixels_are(back(), [](int, int) { return 0xFFFFu; }));
}

TEST_F(Blits, WhiteIsTheFormatsWhite) {
  // The format is chosen when the screen opens, so the screen from SetUp has to go before another
  // one can take up the 5-5-5 setting.
  kuDraw::ReleaseScreen();
  setenv("KU_PIXEL_FORMAT", "555", 1);
  ASSERT_EQ(kuDraw::Screen(16, 16, 1), 1);
  kuDraw::ClearWhite();
  // Three channels of five bits fill 15 bits, so white is 0x7FFF here where the 5-6-5 screen gives
  // 0xFFFF.
  EXPECT_EQ(get_pixel(back(), 15, 15), 0x7FFFu);
}

TEST_F(Blits, HalfRectHalvesAndThenQuartersEveryChannelInsideTheClip) {
  // Red 31 (its top bit), green 63, blue 17 in 5-6-5.
  const std::uint32_t p = (31u << 11) | (63u << 5) | 17u;
  back().fill({0, 0, 300, 240}, p);
  kuDraw::SetClip(10, 10, 20, 20);
  EXPECT_EQ(kuDraw::HalfRect(0, 0, 300, 240, 0), 1);
  // Each channel is halved rounding down: 31 to 15, 63 to 31, 17 to 8. A plain shift of the whole
  // pixel would let the low bit of one channel fall into the top of the next.
  const std::uint32_t half = (15u << 11) | (31u << 5) | 8u;
  const std::uint32_t quarter = (7u << 11) | (15u << 5) | 4u;
  EXPECT_EQ(get_pixel(back(), 10, 10), half);
  EXPECT_EQ(get_pixel(back(), 9, 10), p);
  EXPECT_EQ(get_pixel(back(), 20, 19), p);
  // Halves columns and rows 12 and 13 a second time; (14, 13) stays at one half because 14 is
  // exclusive.
  EXPECT_EQ(kuDraw::HalfRect(12, 12, 14, 14, 0), 1);
  EXPECT_EQ(get_pixel(back(), 13, 13), quarter);
  EXPECT_EQ(get_pixel(back(), 14, 13), half);
  // Toward white: half of the (already halved) pixel plus half of white.
  EXPECT_EQ(kuDraw::HalfRect(15, 15, 16, 16, 0xFFFF), 1);
  // The sum can't carry between channels: red 7 + 15 = 22, green 15 + 31 = 46 and blue 4 + 15 = 19
  // each fit their field.
  EXPECT_EQ(get_pixel(back(), 15, 15), quarter + 0x7BEF);
  // Nothing visible: still 1.
  EXPECT_EQ(kuDraw::HalfRect(50, 50, 60, 60, 0), 1);
}

TEST_F(Blits, HalfRectStaysInsideTheBackBufferWhateverTheClip) {
  kuDraw::SetClip(-50, -50, 1000, 1000);
  EXPECT_EQ(kuDraw::HalfRect(-20, -20, 500, 500, 0), 1);
  // 0x0841 is red 1, green 2, blue 1. Shifting gives 0x0420, and the mask removes the bit that red
  // dropped into green, leaving 0x0020.
  EXPECT_EQ(get_pixel(back(), 299, 239), (kBackground >> 1) & 0x7BEF);
  EXPECT_EQ(get_pixel(back(), 0, 0), (kBackground >> 1) & 0x7BEF);
}

TEST_F(Blits, MirrorModesAndZeroAsTransparent) {
  // 3 x 2 picture; pixel (1, 0) is 0 and must stay transparent.
  const int m = kuDraw::CreateObject(3, 2, 2);
  const std::uint32_t pic[2][3] = {{1, 0, 3}, {4, 5, 6}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) put_pixel(object(m), x, y, pic[y][x]);
  struct Case {
    int mode;
    std::uint32_t expected[2][3];
  } cases[] = {
      {0, {{1, kBackground, 3}, {4, 5, 6}}},
      {1, {{3, kBackground, 1}, {6, 5, 4}}},
      {2, {{4, 5, 6}, {1, kBackground, 3}}},
      {3, {{6, 5, 4}, {3, kBackground, 1}}},
      {4, {{kBackground, kBackground, kBackground}, {kBackground, kBackground, kBackground}}},
      {-1, {{kBackground, kBackground, kBackground}, {kBackground, kBackground, kBackground}}},
  };
  for (const Case& c : cases) {
    back().fill({0, 0, 300, 240}, kBackground);
    // The return value is 1 for modes 4 and -1 too, though they draw nothing; just the pixels tell
    // an unknown mode apart.
    EXPECT_EQ(kuDraw::MirrorBlit(50, 60, c.mode, m, 0, 0, 3, 2), 1);
    EXPECT_TRUE(pixels_are(back(), [&](int x, int y) -> std::uint32_t {
      const int i = y - 60, j = x - 50;
      return i >= 0 && i < 2 && j >= 0 && j < 3 ? c.expected[i][j] : kBackground;
    })) << "mode " << c.mode;
  }
}

TEST_F(Blits, MirrorBlitClipsTheDestinationAndMirrorsTheWholeSource) {
  // Mode 1 half past the clip's right edge: the visible columns are the mirrored left part.
  kuDraw::SetClip(0, 0, 55, 240);
  // Column 50 + j shows source column 9 - j, so the visible columns 50 to 54 show 9 down to 5.
  // Clipping the source before mirroring it would show 4 down to 0 instead.
  EXPECT_EQ(kuDraw::MirrorBlit(50, 0, 1, sprite_, 0, 0, 10, 10), 1);
  EXPECT_EQ(get_pixel(back(), 50, 0), value(9, 0));
  EXPECT_EQ(get_pixel(back(), 54, 3), value(5, 3));
  EXPECT_EQ(get_pixel(back(), 55, 3), kBackground);
}

TEST_F(Blits, MirrorBlitNeverReadsOutsideTheObjectNorWritesOutsideTheBackBuffer) {
  struct Case {
    const char* what;
    int x, y, mode, sl, st, sr, sb;
  } cases[] = {
      {"rectangle larger than the object", 100, 100, 0, -5, -5, 20, 20},
      {"larger, mirrored both ways", 100, 100, 3, -5, -5, 20, 20},
      {"wholly outside the object", 100, 100, 1, 20, 20, 30, 30},
      {"hanging off the back buffer", 295, 235, 3, 0, 0, 10, 10},
      {"far off the back buffer", -1000, 5000, 2, 0, 0, 10, 10},
      {"huge rectangle", -5, -5, 3, -2000000000, -2000000000, 2000000000, 2000000000},
  };
  kuDraw::SetClip(-100, -100, 1000, 1000);  // wider than the back buffer
  for (const Case& c : cases) {
    back().fill({0, 0, 300, 240}, kBackground);
    EXPECT_EQ(kuDraw::MirrorBlit(c.x, c.y, c.mode, sprite_, c.sl, c.st, c.sr, c.sb), 1);
    // Bit 0 of the mode mirrors left to right and bit 1 top to bottom.
    const bool fh = c.mode & 1, fv = c.mode & 2;
    EXPECT_TRUE(pixels_are(back(), [&](int X, int Y) -> std::uint32_t {
      const long long j = X - c.x, i = Y - c.y;
      // The width is computed in 64 bits because the huge rectangle spans 4,000,000,000 columns,
      // more than an int holds.
      if (j < 0 || i < 0 || j >= 0LL + c.sr - c.sl || i >= 0LL + c.sb - c.st) return kBackground;
      // Mirroring is about the rectangle as given, not about its part inside the object. With
      // columns -5 to 20 placed at x = 100, the sprite appears at 105 to 114 in mode 0, but at 110
      // to 119 in mode 3, where sx = 19 - j.
      const long long sx = fh ? c.sr - 1LL - j : c.sl + j, sy = fv ? c.sb - 1LL - i : c.st + i;
      if (sx < 0 || sy < 0 || sx >= 10 || sy >= 10) return kBackground;
      return value(sx, sy);
    })) << c.what;
  }
}

TEST_F(Blits, StretchPathsDifferInTheirTransparentColour) {
  // 2 x 1 source: magenta (its key) and black.
  const int s = kuDraw::CreateObject(2, 1, 2);
  put_pixel(object(s), 0, 0, 0xF81F);
  put_pixel(object(s), 1, 0, 0x0000);
  kuDraw::SetObjectKey(s, 0xFF00FF);
  // The stretched picture covers columns 40 to 43, magenta in the first two and black in the last
  // two, so a right edge of 42 separates the clipped path from the unclipped one.
  kuDraw::SetClip(0, 0, 42, 240);

  // With the capability: the source's key, no clip rectangle.
  kuDraw::StretchBlit(40, 0, s, 0, 0, 2, 1, 4, 2);
  EXPECT_EQ(get_pixel(back(), 41, 1), kBackground);  // magenta skipped
  EXPECT_EQ(get_pixel(back(), 43, 1), 0u);           // black drawn, beyond the clip
  kuDraw::StretchBlitOpaque(40, 10, s, 0, 0, 2, 1, 4, 2);
  EXPECT_EQ(get_pixel(back(), 40, 10), 0xF81Fu);
  // A destination that runs past the int range draws nothing.
  kuDraw::StretchBlitOpaque(INT_MAX - 1, INT_MAX - 1, s, 0, 0, 2, 1, 4, 2);
  kuDraw::StretchBlitOpaque(INT_MIN, 0, s, 0, 0, 2, 1, INT_MAX, 2);
  EXPECT_EQ(get_pixel(back(), 0, 0), kBackground);

  // Without it (known at set-up): through the Buffer sprite, keyed black, clipped.
  kuDraw::ReleaseScreen();
  // Must come before Screen, which records the capability in display.stretch.
  platform::Surface::set_stretch_supported(false);
  ASSERT_EQ(kuDraw::Screen(300, 240, 1), 1);
  EXPECT_EQ(kuDraw::display.stretch, 0);
  // The release ended the earlier set-up, so the picture and its key are built anew.
  const int t = kuDraw::CreateObject(2, 1, 2);
  put_pixel(object(t), 0, 0, 0xF81F);
  put_pixel(object(t), 1, 0, 0x0000);
  kuDraw::SetObjectKey(t, 0xFF00FF);
  back().fill({0, 0, 300, 240}, kBackground);
  kuDraw::SetClip(0, 0, 42, 240);
  kuDraw::StretchBlit(40, 0, t, 0, 0, 2, 1, 4, 2);
  EXPECT_EQ(get_pixel(back(), 41, 1), 0xF81Fu);      // magenta drawn
  EXPECT_EQ(get_pixel(back(), 42, 1), kBackground);  // clipped
  // Opens the clip to the whole screen so that the key alone can account for the untouched pixel
  // at (43, 21).
  kuDraw::SetClip(0, 0, 300, 240);
  kuDraw::StretchBlit(40, 20, t, 0, 0, 2, 1, 4, 2);
  EXPECT_EQ(get_pixel(back(), 43, 21), kBackground);  // black skipped
  kuDraw::StretchBlitOpaque(40, 30, t, 0, 0, 2, 1, 4, 2);
  EXPECT_EQ(get_pixel(back(), 43, 31), 0u);
}

TEST_F(Blits, ALostBackBufferIsRestoredByTheBlitThatMeetsIt) {
  back().mark_lost();
  kuDraw::Blit(0, 0, sprite_, 0, 0, 10, 10);
  EXPECT_FALSE(back().is_lost());
  // The test relies on nothing about the contents after a restore, so it repaints before checking
  // a second blit.
  back().fill({0, 0, 300, 240}, kBackground);
  kuDraw::Blit(0, 0, sprite_, 0, 0, 10, 10);
  EXPECT_EQ(get_pixel(back(), 9, 9), value(9, 9));
  back().mark_lost();
  // Unlike the blit above, this reports the loss with 0 and leaves the buffer lost, so the next
  // call meets the same state.
  EXPECT_EQ(kuDraw::HalfRect(0, 0, 10, 10, 0), 0);
  EXPECT_EQ(kuDraw::MirrorBlit(0, 0, 0, sprite_, 0, 0, 10, 10), 0);
  EXPECT_EQ(kuDraw::Clear(), platform::kSurfaceLost);
}

}  // namespace
