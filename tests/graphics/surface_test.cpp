// The surface layer over memory: pitches, keyed and opaque copies, scaled copies, fills, loss.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "support/pixels.h"
#include "platform/surface/blitters.h"
#include "platform/surface/surface.h"

namespace {

using test_support::get_pixel;
using test_support::pixels_are;
using test_support::put_pixel;
using platform::PixelFormat;
using platform::Placement;
using platform::Rect;
using platform::Surface;

// Checks the surface layer directly, with no engine or window. Tests create small surfaces, paint
// them with known values, run copies or fills, and compare every pixel with a formula or with a
// slow reference copy. Result codes count as much as pixels: a refused call must leave its target
// as it was, while a call clipped to nothing still succeeds. Rectangles are left, top, right,
// bottom, with right and bottom excluded. The tests rely on new surfaces starting at zero.
const PixelFormat kFormats[] = {PixelFormat::rgb565(), PixelFormat::rgb555(),
                                PixelFormat::xrgb8888()};

// Defaults to a 565 surface in system memory; extra asks for that many bytes of padding per row.
// EXPECT is used because ASSERT needs a function returning void.
std::unique_ptr<Surface> make(int w, int h, const PixelFormat& f = PixelFormat::rgb565(),
                              Placement p = Placement::System, int extra = 0) {
  auto s = Surface::create(w, h, f, p, extra);
  EXPECT_TRUE(s);
  return s;
}

TEST(Surface, PitchLargerThanTheRowKeepsThePaddingUntouched) {
  for (const PixelFormat& f : kFormats) {
    auto s = make(5, 3, f, Placement::System, 6);
    const int row = 5 * f.bytes_per_pixel();
    // In 16-bit formats a row is 10 bytes and 10 + 6 = 16 is already a multiple of 4; in 32-bit it
    // is 20, and 26 has to grow to at least 28.
    ASSERT_GE(s->pitch(), row + 6);
    ASSERT_EQ(s->pitch() % 4, 0);
    // Mark the padding, then draw over the whole surface every way the layer can.
    for (int y = 0; y < 3; ++y) std::memset(s->data() + y * s->pitch() + row, 0xEE, s->pitch() - row);
    auto src = make(5, 3, f);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) put_pixel(*src, x, y, 1 + x + 10 * y);
    // The values are all different and only pixel (0,0) is 1, so just that pixel is transparent in
    // the keyed copy.
    src->set_color_key(1);
    ASSERT_EQ(s->fill({0, 0, 5, 3}, 0x1234), platform::kOk);
    ASSERT_EQ(s->fast_copy(0, 0, *src, {0, 0, 5, 3}, true), platform::kOk);
    // The 10 x 5 destination sticks out past all four edges of the 5 x 3 surface, so clipping has
    // to protect the padding on the right.
    ASSERT_EQ(s->scaled_copy({-2, -1, 8, 4}, *src, {0, 0, 5, 3}, false), platform::kOk);
    // The opaque copy comes last so that the final picture is the source exactly, key pixel
    // included.
    ASSERT_EQ(s->fast_copy(0, 0, *src, {0, 0, 5, 3}, false), platform::kOk);
    EXPECT_TRUE(pixels_are(*s, [](int x, int y) { return 1u + x + 10 * y; }));
    for (int y = 0; y < 3; ++y)
      for (int i = row; i < s->pitch(); ++i) EXPECT_EQ(s->data()[y * s->pitch() + i], 0xEE) << y;
    // The lock hands out the same memory with the same pitch.
    platform::LockedPixels px;
    ASSERT_EQ(s->lock(&px), platform::kOk);
    EXPECT_EQ(px.pitch, s->pitch());
    EXPECT_EQ(s->unlock(), platform::kOk);
    EXPECT_EQ(s->unlock(), platform::kNotLocked);
  }
}

TEST(Surface, RefusesSizesAndFormatsItCannotHold) {
  EXPECT_FALSE(Surface::create(0, 10, PixelFormat::rgb565(), Placement::System));
  EXPECT_FALSE(Surface::create(10, -1, PixelFormat::rgb565(), Placement::System));
  // At two bytes a pixel one row alone needs 2^31 bytes, one more than an int can hold.
  EXPECT_FALSE(Surface::create(1 << 30, 1 << 30, PixelFormat::rgb565(), Placement::System));
  EXPECT_FALSE(Surface::create(4, 4, PixelFormat{8, 0xE0, 0x1C, 0x03}, Placement::System));
}

TEST(Surface, SourceRectangleOutsideTheSourceIsRefusedAndDrawsNothing) {
  struct Case {
    Rect rect;
    platform::Result result;
  } cases[] = {
      {{-1, 0, 2, 2}, platform::kInvalidRect}, {{0, -1, 2, 2}, platform::kInvalidRect},
      {{0, 0, 9, 2}, platform::kInvalidRect},  {{0, 0, 2, 7}, platform::kInvalidRect},
      {{3, 0, 2, 2}, platform::kInvalidRect},  {{0, 3, 2, 2}, platform::kInvalidRect},
      {{2, 2, 2, 5}, platform::kOk},           {{0, 0, 8, 6}, platform::kOk},
  };
  auto src = make(8, 6);
  src->fill({0, 0, 8, 6}, 0x7777);
  // A source rectangle is never clipped: one edge outside, or left beyond right, refuses the whole
  // copy. An empty one such as {2, 2, 2, 5} is valid and copies nothing.
  for (const Case& c : cases) {
    for (bool keyed : {false, true}) {
      auto dst = make(10, 10);
      EXPECT_EQ(dst->fast_copy(1, 1, *src, c.rect, keyed), c.result);
      EXPECT_EQ(dst->scaled_copy({0, 0, 10, 10}, *src, c.rect, keyed),
                c.result == platform::kOk ? platform::kOk : platform::kInvalidRect);
      if (c.result != platform::kOk) {
        EXPECT_TRUE(pixels_are(*dst, [](int, int) { return 0u; }));
      }
    }
  }
}

TEST(Surface, CopiesFarOffTheSurfaceDrawNothing) {
  auto src = make(4, 4);
  src->fill({0, 0, 4, 4}, 0x7777);
  auto dst = make(8, 8);
  // INT_MAX + 4 does not fit in an int, so working out the far edge of the copy must not overflow
  // on the way to finding that nothing is visible.
  const int points[][2] = {{INT_MIN, 0}, {0, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
  for (const auto& p : points) {
    EXPECT_EQ(dst->fast_copy(p[0], p[1], *src, {0, 0, 4, 4}, false), platform::kOk);
  }
  struct Case {
    Rect dst;
    platform::Result result;
  } cases[] = {
      {{INT_MIN, INT_MIN, INT_MIN + 4, INT_MIN + 4}, platform::kOk},
      {{INT_MAX - 4, 0, INT_MAX, 4}, platform::kOk},
      {{INT_MIN, 0, INT_MAX, 4}, platform::kInvalidRect},  // wider than an int can say
      {{0, INT_MIN, 4, INT_MAX}, platform::kInvalidRect},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dst->scaled_copy(c.dst, *src, {0, 0, 4, 4}, false), c.result);
  }
  EXPECT_TRUE(pixels_are(*dst, [](int, int) { return 0u; }));
}

// Reference: what a keyed or opaque copy must leave in dst.
void reference_copy(std::vector<std::uint32_t>& dst, int dw, int dh, int x, int y,
                    const Surface& src, const Rect& r, bool keyed) {
  // Does no checking of r, which must lie inside src. Each source pixel is placed on its own: with
  // x = -30 and r.left = 0, source column 30 lands in column 0.
  for (int sy = r.top; sy < r.bottom; ++sy) {
    for (int sx = r.left; sx < r.right; ++sx) {
      const int tx = x + sx - r.left, ty = y + sy - r.top;
      if (tx < 0 || ty < 0 || tx >= dw || ty >= dh) continue;
      const std::uint32_t v = get_pixel(src, sx, sy);
      // Keyed has an effect only if the source has a key; without one every pixel is copied.
      if (keyed && src.has_color_key() && v == src.color_key()) continue;
      dst[ty * dw + tx] = v;
    }
  }
}

enum class Pattern { Border, Scattered, MostlyKey, Opaque };

void paint(Surface& s, Pattern p, std::uint32_t key, std::mt19937& rng) {
  const std::uint32_t limit = s.format().bits == 16 ? 0xFFFF : 0xFFFFFF;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      bool transparent = false;
      switch (p) {
        case Pattern::Border: {
          const int b = s.width() / 5;
          transparent = x < b || y < b || x >= s.width() - b || y >= s.height() - b;
          break;
        }
        case Pattern::Scattered: transparent = rng() % 100 < 40; break;
        // Opaque blocks of 7 x 5 pixels among the key: in the top five rows of a 120-wide surface
        // they cover columns 0 to 6 and 77 to 83.
        case Pattern::MostlyKey: transparent = (x / 7 + y / 5) % 11 != 0; break;
        case Pattern::Opaque: break;
      }
      std::uint32_t v = rng() % limit;
      // Flipping the lowest bit keeps a pixel meant to be opaque from matching the key, for
      // example 0xF81F becomes 0xF81E.
      if (v == key) v ^= 1;
      put_pixel(s, x, y, transparent ? key : v);
    }
  }
}

// Puts the span copies' choice of moves back when a test ends, however it ends.
struct WideMoves {
  // use_wide_moves sets the choice and returns the previous one, which the destructor needs.
  explicit WideMoves(bool on) : before(platform::blit::use_wide_moves(on)) {}
  ~WideMoves() { platform::blit::use_wide_moves(before); }
  bool before;
};

TEST(Surface, KeyedCopiesMatchThePixelByPixelRuleForEveryPatternAndFormat) {
  // The fixed seed makes every run use the same pixels and rectangles, so a failure can be
  // repeated. An extra call to rng changes all cases after it.
  std::mt19937 rng(7);
  // With the widest moves the processor has, then with the baseline ones.
  for (bool wide : {true, false}) {
    WideMoves moves(wide);
    for (const PixelFormat& f : kFormats) {
      for (Pattern p : {Pattern::Border, Pattern::Scattered, Pattern::MostlyKey, Pattern::Opaque}) {
        auto src = make(120, 40, f, Placement::System, 8);
        const std::uint32_t key = f.bits == 16 ? 0xF81F : 0xFF00FF;
        paint(*src, p, key, rng);
        src->set_color_key(key);
        for (int i = 0; i < 60; ++i) {
          // The rectangle always stays inside the 120 x 40 source: with l = 100 the width is 0 to
          // 20, so right is at most 120. Empty ones occur too.
          const int l = rng() % 120, t = rng() % 40;
          const Rect r{l, t, l + static_cast<int>(rng() % (121 - l)),
                       t + static_cast<int>(rng() % (41 - t))};
          // Positions run from -30 to 109 and from -20 to 39 on a 100 x 30 target, so copies cross
          // each edge and some miss it altogether.
          const int x = static_cast<int>(rng() % 140) - 30, y = static_cast<int>(rng() % 60) - 20;
          const bool keyed = rng() % 4 != 0;
          auto dst = make(100, 30, f);
          dst->fill({0, 0, 100, 30}, 0x21);
          std::vector<std::uint32_t> want(100 * 30, 0x21);
          ASSERT_EQ(dst->fast_copy(x, y, *src, r, keyed), platform::kOk);
          reference_copy(want, 100, 30, x, y, *src, r, keyed);
          ASSERT_TRUE(pixels_are(*dst, [&](int px, int py) { return want[py * 100 + px]; }))
              << "format " << f.bits << " pattern " << int(p) << " rect " << r.left << ","
              << r.top << "," << r.right << "," << r.bottom << " at " << x << "," << y
              << (wide ? " wide moves" : " baseline moves");
        }
      }
    }
  }
}

// Keyed copies work from spans computed from the source's pixels: every way of changing the
// pixels or the key must be seen by the next copy.
TEST(Surface, KeyedCopySeesEveryChangeOfTheSourcePixelsAndKey) {
  const std::uint32_t key = 0xF81F;
  auto src = make(64, 4);
  src->fill({0, 0, 64, 4}, key);
  src->set_color_key(key);
  auto other = make(64, 4);
  other->fill({0, 0, 64, 4}, 0x0042);
  auto third = make(32, 2);
  third->fill({0, 0, 32, 2}, 0x5555);

  // The steps build on each other and must stay in this order. "key", for instance, expects
  // 0x7000, the target's background, because the step before it filled the source with 0x0042,
  // which now becomes transparent.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::uint32_t expected_at_10_1;
  } steps[] = {
      {"fill", [&] { src->fill({8, 0, 40, 4}, 0x1111); }, 0x1111},
      {"lock", [&] {
         platform::LockedPixels px;
         src->lock(&px);
         // Pitch counts bytes, so it is added before the cast to 16-bit pixels; this is pixel (10,
         // 1), the one checked below.
         reinterpret_cast<std::uint16_t*>(px.pixels + px.pitch)[10] = 0x2222;
         src->unlock();
       }, 0x2222},
      {"data", [&] { put_pixel(*src, 10, 1, 0x3333); }, 0x3333},
      {"copy into", [&] { src->fast_copy(0, 0, *other, {0, 0, 64, 4}, false); }, 0x0042},
      {"key", [&] { src->set_color_key(0x0042); }, 0x7000},
      {"scaled copy into", [&] { src->scaled_copy({0, 0, 64, 4}, *third, {0, 0, 32, 2}, false); },
       0x5555},
      {"key on the new pixels", [&] { src->set_color_key(0x5555); }, 0x7000},
      {"key off", [&] { src->clear_color_key(); }, 0x5555},
  };
  for (const Step& s : steps) {
    s.change();
    auto dst = make(64, 4);
    dst->fill({0, 0, 64, 4}, 0x7000);
    // The copy is always keyed, so after "key off" it must behave as an opaque one. It also makes
    // the next step change a source that has just been copied from.
    ASSERT_EQ(dst->fast_copy(0, 0, *src, {0, 0, 64, 4}, true), platform::kOk);
    EXPECT_EQ(get_pixel(*dst, 10, 1), s.expected_at_10_1) << s.what;
  }
}

TEST(Surface, CopyWithinOneSurfaceOverlapping) {
  for (bool keyed : {false, true}) {
    auto s = make(20, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) put_pixel(*s, x, y, 100 + x + 20 * y);
    // No pixel is 0, so the keyed and opaque runs must give the same picture.
    s->set_color_key(0);
    // Rows copied from the top down would read pixels already overwritten: (6,4) must get 143 from
    // (3,2), but (3,2) itself receives 100 from (0,0).
    ASSERT_EQ(s->fast_copy(3, 2, *s, {0, 0, 17, 18}, keyed), platform::kOk);
    EXPECT_TRUE(pixels_are(*s, [](int x, int y) {
      return x >= 3 && y >= 2 ? 100u + (x - 3) + 20 * (y - 2) : 100u + x + 20 * y;
    })) << keyed;
  }
}

TEST(Surface, ScaledCopyTakesTheNearestPixelAndClipsTheDestination) {
  auto src = make(2, 2);
  put_pixel(*src, 0, 0, 1);
  put_pixel(*src, 1, 0, 2);
  put_pixel(*src, 0, 1, 3);
  put_pixel(*src, 1, 1, 4);
  auto dst = make(4, 4);
  ASSERT_EQ(dst->scaled_copy({0, 0, 4, 4}, *src, {0, 0, 2, 2}, false), platform::kOk);
  EXPECT_TRUE(pixels_are(*dst, [](int x, int y) { return 1u + (x / 2) + 2 * (y / 2); }));

  // Keyed, half outside to the left and the top: only the inside is written, with the same
  // mapping as the whole rectangle would have.
  src->set_color_key(4);
  dst->fill({0, 0, 4, 4}, 9);
  // The 8 x 8 destination enlarges each source pixel to 4 x 4, and columns 0 and 1 show source
  // column 0, columns 2 and 3 column 1. The lower right quarter would be 4, the key, so it keeps
  // the 9.
  ASSERT_EQ(dst->scaled_copy({-2, -2, 6, 6}, *src, {0, 0, 2, 2}, true), platform::kOk);
  EXPECT_TRUE(pixels_are(*dst, [](int x, int y) {
    const std::uint32_t v = 1u + ((x + 2) / 4) + 2 * ((y + 2) / 4);
    return v == 4 ? 9u : v;
  }));
  // Shrinking 4 to 2 takes every second pixel.
  auto small = make(2, 1);
  auto wide = make(4, 1);
  for (int x = 0; x < 4; ++x) put_pixel(*wide, x, 0, 10 + x);
  ASSERT_EQ(small->scaled_copy({0, 0, 2, 1}, *wide, {0, 0, 4, 1}, false), platform::kOk);
  // Pixels 1 and 3 are taken, not 0 and 2, which fits sampling at the middle of each destination
  // pixel: 0.5 * 2 = 1 and 1.5 * 2 = 3.
  EXPECT_EQ(get_pixel(*small, 0, 0), 11u);
  EXPECT_EQ(get_pixel(*small, 1, 0), 13u);
  // Empty or inverted destinations draw nothing.
  EXPECT_EQ(dst->scaled_copy({3, 3, 3, 4}, *src, {0, 0, 2, 2}, false), platform::kOk);
  EXPECT_EQ(dst->scaled_copy({3, 3, 1, 1}, *src, {0, 0, 2, 2}, false), platform::kOk);
}

TEST(Surface, FillsOnlyRectanglesInsideTheSurface) {
  for (const PixelFormat& f : kFormats) {
    auto s = make(6, 4, f);
    const std::uint32_t v = f.bits == 16 ? 0xABCD : 0x00ABCDEF;
    // Unlike a copy's destination, a fill is not clipped: a rectangle one pixel outside is refused
    // whole, as is an inverted one.
    EXPECT_EQ(s->fill({-1, 0, 3, 3}, v), platform::kInvalidRect);
    EXPECT_EQ(s->fill({0, 0, 7, 3}, v), platform::kInvalidRect);
    EXPECT_EQ(s->fill({4, 0, 3, 3}, v), platform::kInvalidRect);
    EXPECT_TRUE(pixels_are(*s, [](int, int) { return 0u; }));
    // Left equals right, so this succeeds without writing; the picture below shows only the next
    // fill, columns 1 to 3 of rows 1 and 2.
    EXPECT_EQ(s->fill({2, 2, 2, 4}, v), platform::kOk);
    EXPECT_EQ(s->fill({1, 1, 4, 3}, v), platform::kOk);
    EXPECT_TRUE(pixels_are(*s, [&](int x, int y) {
      return x >= 1 && x < 4 && y >= 1 && y < 3 ? v : 0u;
    }));
  }
}

TEST(Surface, OnlyDisplayPlacedSurfacesAreLostAndRestoreGivesThemBack) {
  auto video = make(4, 4, PixelFormat::rgb565(), Placement::Display);
  auto system = make(4, 4, PixelFormat::rgb565(), Placement::System);
  video->set_color_key(0x1234);
  video->mark_lost();
  // Has no effect on a surface placed in system memory.
  system->mark_lost();
  EXPECT_TRUE(video->is_lost());
  EXPECT_FALSE(system->is_lost());
  platform::LockedPixels px;
  EXPECT_EQ(video->lock(&px), platform::kSurfaceLost);
  EXPECT_EQ(video->fill({0, 0, 1, 1}, 1), platform::kSurfaceLost);
  // A loss on either side stops the copy: here the source is lost, in the next line the
  // destination.
  EXPECT_EQ(system->fast_copy(0, 0, *video, {0, 0, 4, 4}, true), platform::kSurfaceLost);
  EXPECT_EQ(video->fast_copy(0, 0, *system, {0, 0, 4, 4}, true), platform::kSurfaceLost);
  EXPECT_EQ(video->restore(), platform::kOk);
  EXPECT_FALSE(video->is_lost());
  // The key survives loss and restore. Nothing is asked of the pixels here.
  EXPECT_EQ(video->color_key(), 0x1234u);
  EXPECT_EQ(video->lock(&px), platform::kOk);
  video->unlock();
}

TEST(Surface, KeyKeepsOnlyThePixelBits) {
  auto s = make(2, 2);
  s->set_color_key(0xFFFFFFFFu);
  // 565 keeps the low 16 bits. An uncut 0xFFFFFFFF could never equal a 16-bit pixel, so nothing
  // would be transparent.
  EXPECT_EQ(s->color_key(), 0xFFFFu);
  EXPECT_TRUE(s->has_color_key());
  s->clear_color_key();
  EXPECT_FALSE(s->has_color_key());
}

TEST(Surface, StretchCapabilityCanBeSwitched) {
  // The setting belongs to the class, not to one surface, so the old value is put back for the
  // tests that follow.
  const bool before = Surface::stretch_supported();
  Surface::set_stretch_supported(false);
  EXPECT_FALSE(Surface::stretch_supported());
  Surface::set_stretch_supported(true);
  EXPECT_TRUE(Surface::stretch_supported());
  Surface::set_stretch_supported(before);
}

}  // namespace
