// Effects given source rectangles, positions, regions and clip rectangles far outside every
// surface: they touch only pixels inside the object and the back buffer (the sanitizer build
// watches every access), and draw exactly the part that lies inside.
#include <climits>
#include <functional>

#include "effects_fixture.h"

namespace fx_test {
namespace {

using Hostile = Fx;

struct Rect {
  int x, y, sx1, sy1, sx2, sy2;
};

// Rectangles outside, across and around an 8 x 6 object; positions off every edge.
const Rect kRects[] = {
    {10, 10, 0, 0, 8, 6},
    {10, 10, -5, -3, 20, 30},
    {-30, -20, 0, 0, 8, 6},
    {60, 40, 0, 0, 8, 6},
    {0, 0, 8, 6, 16, 12},
    {0, 0, -100, -100, -50, -50},
    {0, 0, 0, 0, INT_MAX, INT_MAX},
    {0, 0, INT_MIN, INT_MIN, 8, 6},
    {INT_MAX, INT_MAX, 0, 0, 8, 6},
    {INT_MIN, INT_MIN, 0, 0, 8, 6},
    {INT_MIN, 0, INT_MIN, 0, INT_MAX, 6},
    {5, 5, 6, 4, 2, 1},
    {-3, 45, 3, 2, 70000, 65535},
    {63, 47, 0, 0, 8, 6},
};

// Every colour-effect blit, by name, called over one rectangle.
using Call = std::function<int(const Rect&, int)>;
// Each entry fixes the effect's own arguments and takes only the rectangle and object number, so
// both tests that loop over this table reach a new effect once it is added here. Many levels lie
// outside their range on purpose. The name serves the failure messages.
const std::pair<const char*, Call> kEffects[] = {
    {"HalfBlend", [](const Rect& r,
                     int o) { return kuDraw::HalfBlend(r.x, r.y, o, r.sx1, r.sy1, r.sx2, r.sy2); }},
    {"AlphaBlend",
     [](const Rect& r, int o) {
       return kuDraw::AlphaBlend(r.x, r.y, 0.4f, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"AlphaBlendRGB",
     [](const Rect& r, int o) {
       // One weight inside 0..1, one above and one below it in the same call, so each channel is
       // limited on its own.
       return kuDraw::AlphaBlendRGB(r.x, r.y, 0.1f, 9.0f, -1.0f, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"CrossFade",
     [](const Rect& r, int o) {
       return kuDraw::CrossFade(r.x, r.y, 99, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"CrossFadeRGB",
     [](const Rect& r, int o) {
       return kuDraw::CrossFadeRGB(r.x, r.y, -5, 12, 1000, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"GradientBlend",
     [](const Rect& r, int o) {
       return kuDraw::GradientBlend(r.x, r.y, 0.2f, 2.0f, -3.0f, 0, 1, 2, o, r.sx1, r.sy1, r.sx2,
                                    r.sy2);
     }},
    {"GradientFade",
     [](const Rect& r, int o) {
       return kuDraw::GradientFade(r.x, r.y, 40, -9, 3, 1, 0, 0, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"AddBlend", [](const Rect& r,
                    int o) { return kuDraw::AddBlend(r.x, r.y, o, r.sx1, r.sy1, r.sx2, r.sy2); }},
    {"AddBlendLevel",
     [](const Rect& r, int o) {
       return kuDraw::AddBlendLevel(r.x, r.y, -7.0f, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"Shadow",
     [](const Rect& r, int o) { return kuDraw::Shadow(r.x, r.y, o, r.sx1, r.sy1, r.sx2, r.sy2); }},
    {"SmoothEdge",
     [](const Rect& r, int o) {
       return kuDraw::SmoothEdge(r.x, r.y, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"MaskChannels",
     [](const Rect& r, int o) {
       return kuDraw::MaskChannels(r.x, r.y, 1, 0, 1, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"Brightness",
     [](const Rect& r, int o) {
       return kuDraw::Brightness(r.x, r.y, 3.0f, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"BrightnessRGB",
     [](const Rect& r, int o) {
       return kuDraw::BrightnessRGB(r.x, r.y, 0.5f, -1.0f, 8.0f, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"Darken", [](const Rect& r,
                  int o) { return kuDraw::Darken(r.x, r.y, 77, o, r.sx1, r.sy1, r.sx2, r.sy2); }},
    {"DarkenRGB",
     [](const Rect& r, int o) {
       return kuDraw::DarkenRGB(r.x, r.y, -1, 33, 5, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"Blur",
     [](const Rect& r, int o) { return kuDraw::Blur(r.x, r.y, 5, o, r.sx1, r.sy1, r.sx2, r.sy2); }},
    {"BlurHuge",
     [](const Rect& r, int o) {
       // With INT_MAX, adding a coordinate to this argument in int would overflow, which is
       // undefined behaviour.
       return kuDraw::Blur(r.x, r.y, INT_MAX, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"Grey",
     [](const Rect& r, int o) { return kuDraw::Grey(r.x, r.y, o, r.sx1, r.sy1, r.sx2, r.sy2); }},
    {"Displace",
     [](const Rect& r, int o) {
       // A float of this size has no int value, and converting it unlimited is undefined
       // behaviour.
       return kuDraw::Displace(r.x, r.y, -1e30f, o, r.sx1, r.sy1, r.sx2, r.sy2);
     }},
    {"Glow",
     [](const Rect& r, int o) {
       // The casts keep the low 16 bits of the source's right and bottom ends, so Glow sees other
       // rectangles than the rest: 70000 becomes 4464, -50 becomes 65486 and INT_MAX becomes
       // 65535.
       return kuDraw::Glow(r.x, r.y, -4, 1, 99, 0xFF, 1, o, r.sx1, r.sy1,
                           static_cast<std::uint16_t>(r.sx2), static_cast<std::uint16_t>(r.sy2));
     }},
};

// Checks return values only, not pixels; a stray access shows up in the sanitizer build.
TEST_P(Hostile, SpriteEffectsStayInsideTheObjectAndTheBackBuffer) {
  std::vector<std::uint32_t> px(8 * 6);
  // Red stays at 31, so no pixel is 0, the transparent value, and every pixel of the object takes
  // part in the blend.
  for (int i = 0; i < 48; ++i) px[i] = c5(31, i % 32, 31 - i % 32);
  const int obj = sprite(8, 6, px);
  // The last clip rectangle is inverted (30 > 10) and so empty. A blit then returns 1 before it
  // tries any lock, which is why object 600 below gives 1 with this clip and 0 with the others.
  const struct {
    int l, t, r, b;
  } clips[] = {{0, 0, kWidth, kHeight},
               {-1000, -1000, 100000, 100000},
               {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
               {30, 30, 10, 10}};
  for (const auto& c : clips) {
    kuDraw::SetClip(c.l, c.t, c.r, c.b);
    for (const auto& [name, call] : kEffects) {
      for (const Rect& r : kRects) {
        // 1 means the call ran without a failed lock, even when the rectangle leaves nothing to
        // draw.
        EXPECT_EQ(call(r, obj), 1) << name << " at " << r.x << ", " << r.y;
      }
      // An object number without a surface cannot be locked.
      EXPECT_EQ(call({0, 0, 0, 0, 4, 4}, 600), c.l >= c.r ? 1 : 0) << name;
    }
  }
}

TEST_P(Hostile, ASourceRectangleLargerThanTheObjectDrawsOnlyItsPixels) {
  std::vector<std::uint32_t> px(8 * 6);
  // Red runs from 1 to 31, never 0, so a 0 read back can only mean that nothing was drawn there.
  for (int i = 0; i < 48; ++i) px[i] = c5(i % 31 + 1, 3, 5);
  const int obj = sprite(8, 6, px);
  // The clip rectangle is wider than every surface, so only the bounds of the object and the back
  // buffer can cut the blit.
  kuDraw::SetClip(-1000, -1000, 100000, 100000);
  fill_back(0);
  // Source (-3, -2) .. (20, 20) at (10, 10): object pixel (u, v) lands at (13 + u, 12 + v).
  ASSERT_EQ(kuDraw::CrossFade(10, 10, 31, obj, -3, -2, 20, 20), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) -> std::uint32_t {
    // The offsets are 10 + 3 and 10 + 2. Screen pixel (20, 17) gives u = 7, v = 5, the last pixel
    // px[47]; (21, 17) gives u = 8 and must stay 0.
    const int u = x - 13, v = y - 12;
    return u >= 0 && u < 8 && v >= 0 && v < 6 ? px[v * 8 + u] : 0;
  }));
  // Across the back buffer's corner: only the part inside is drawn.
  fill_back(0);
  ASSERT_EQ(kuDraw::CrossFade(-4, -5, 31, obj, 0, 0, 8, 6), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) -> std::uint32_t {
    // At x = -4 columns 4..7 remain, at y = -5 only row 5; screen pixel (3, 0) shows px[5 * 8 +
    // 7].
    return x < 4 && y < 1 ? px[(y + 5) * 8 + x + 4] : 0;
  }));
}

TEST_P(Hostile, RegionEffectsStayInsideTheBackBuffer) {
  const struct {
    int x, y, w, h;
  } regions[] = {{-10, -10, 30, 30},
                 {50, 40, 100, 100},
                 {0, 0, kWidth, kHeight},
                 {0, 0, INT_MAX, INT_MAX},
                 {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                 {INT_MAX, INT_MAX, 10, 10},
                 {5, 5, -10, -10},
                 {0, kHeight - 1, 10, 5},
                 {-5, 0, 8, 3}};
  for (const auto& r : regions) {
    fill_pattern();
    EXPECT_EQ(kuDraw::Smoke(r.x, r.y, r.w, r.h), 1);
    EXPECT_EQ(kuDraw::SmokeFade(1, 0, 1, r.x, r.y, r.w, r.h), 1);
    EXPECT_EQ(kuDraw::BlurArea(r.x, r.y, r.w, r.h), 1);
    EXPECT_EQ(kuDraw::BlurAreaFade(1, 1, 1, r.x, r.y, r.w, r.h), 1);
    // The first argument is a shift count. Shifting a 32-bit int by -3 or 40 is undefined in C++,
    // so both ends need limiting.
    EXPECT_EQ(kuDraw::Noise(-3, r.x, r.y, r.w, r.h), 1);
    EXPECT_EQ(kuDraw::Noise(40, r.x, r.y, r.w, r.h), 1);
    EXPECT_EQ(kuDraw::NoiseRGB(1, 0, 1, 2, r.x, r.y, r.w, r.h), 1);
    EXPECT_EQ(kuDraw::Zoom2(r.x, r.y, r.w, r.h, 0), 1);
    EXPECT_EQ(kuDraw::Zoom4(r.x, r.y, r.w, r.h, 1), 1);
    EXPECT_EQ(kuDraw::CircleMosaic(r.x, r.y, r.w, 3), 1);
    // With this radius the loop over cells has to be cut to the screen first, as the full square
    // would be billions of pixels wide.
    EXPECT_EQ(kuDraw::CircleMosaic(r.x, r.y, INT_MAX, 7), 1);
  }
  // Smoke needs the row below its region: one on the last row changes nothing.
  fill_pattern();
  // A blurred pixel in row j reads the row two below it, so the last interior row reads y + h.
  // Here that is 45 + 3 = 48, one past the last row, 47.
  kuDraw::Smoke(0, kHeight - 3, 10, 3);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) { return pattern(x, y); }));
  // Without a display nothing can be locked.
  kuDraw::ReleaseScreen();
  EXPECT_EQ(kuDraw::Smoke(0, 0, 10, 10), 0);
  EXPECT_EQ(kuDraw::Zoom2(0, 0, 10, 10, 0), 0);
  EXPECT_EQ(kuDraw::CircleMosaic(5, 5, 3, 2), 0);
  EXPECT_EQ(kuDraw::HalfBlend(0, 0, 4, 0, 0, 2, 2), 0);
}

TEST_P(Hostile, ALostSurfaceEndsTheCallWithZeroAndLeavesNothingLocked) {
  // Lies wholly inside the object and the back buffer, so each effect has something to draw and
  // must try its locks; an empty result would return 1 instead.
  const Rect whole{4, 4, 0, 0, 8, 6};
  const int obj = solid(8, 6, c5(20, 10, 5));
  // The back buffer cannot be locked: the object's lock, taken first, is given back.
  back().mark_lost();
  for (const auto& [name, call] : kEffects) {
    EXPECT_EQ(call(whole, obj), 0) << name;
    // Checked after every call, so a leaked lock is blamed on the effect that left it.
    EXPECT_FALSE(object(obj).locked()) << name << " left the object locked";
  }
  EXPECT_EQ(kuDraw::Smoke(0, 0, 10, 10), 0);
  EXPECT_EQ(kuDraw::SmokeFade(1, 1, 1, 0, 0, 10, 10), 0);
  EXPECT_EQ(kuDraw::BlurArea(0, 0, 10, 10), 0);
  EXPECT_EQ(kuDraw::BlurAreaFade(1, 1, 1, 0, 0, 10, 10), 0);
  EXPECT_EQ(kuDraw::Noise(1, 0, 0, 10, 10), 0);
  EXPECT_EQ(kuDraw::NoiseRGB(1, 1, 1, 1, 0, 0, 10, 10), 0);
  EXPECT_EQ(kuDraw::CircleMosaic(5, 5, 4, 2), 0);
  EXPECT_EQ(kuDraw::Zoom2(0, 0, 10, 10, 0), 0);
  EXPECT_EQ(kuDraw::Zoom4(0, 0, 10, 10, 1), 0);
  EXPECT_FALSE(object(kuDraw::kObjectBuffer).locked()) << "the zoom left its work surface locked";
  // The back buffer must be usable again before the second half, where the object alone is lost.
  ASSERT_EQ(back().restore(), platform::kOk);
  EXPECT_FALSE(back().locked());

  // An object in display memory that is lost: nothing drawn, the back buffer not left locked.
  const int lost = kuDraw::CreateObject(8, 6, 2);
  ASSERT_GE(lost, 4);
  // Filled by hand because sprite() creates its objects with 1 as the last argument, not 2.
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) put_pixel(object(lost), x, y, c5(20, 10, 5));
  }
  object(lost).mark_lost();
  fill_pattern();
  for (const auto& [name, call] : kEffects) {
    EXPECT_EQ(call(whole, lost), 0) << name;
    EXPECT_FALSE(back().locked()) << name << " left the back buffer locked";
  }
  // One comparison after the loop covers all effects, since the pattern was drawn before the first
  // of them.
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) { return pattern(x, y); }));
}

// Three formats, each with the vector loops off and on, give six runs of every test, with names
// such as f565_plain.
FX_FORMATS(Hostile);

}  // namespace
}  // namespace fx_test
