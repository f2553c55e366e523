// MakeTunnel and Tunnel: table entries at chosen pixels worked out from the formulas, the flight
// through the tunnel as offsets grow, and tables or placements outside the limits.
#include <climits>

#include "graphics/effects/transform_state.h"
#include "transform/transform_fixture.h"

namespace transform_test {
namespace {

constexpr int kTex = 128;
// Texture pixel (u, v) names itself, so a drawn pixel tells which entry it came from.
std::uint32_t TexturePixel(int u, int v) { return 1u + u + kTex * v; }

class TunnelTest : public Transform {
 protected:
  void SetUp() override {
    Transform::SetUp();
    texture_ = Sprite(kTex, kTex, TexturePixel);
  }
  // The texture position behind destination pixel (x, y).
  static std::pair<int, int> Entry(int x, int y) {
    const int p = static_cast<int>(at(x, y)) - 1;
    return {p % kTex, p / kTex};
  }
  int texture_ = 0;
};

struct EntryCase {
  const char* name;
  int center_x, center_y, lens, motion, distance_kind, depth_kind;
  struct Point {
    int j, i, u, v;
  } points[3];
};
// 64 x 48 table, 128 x 128 texture. With the defaults the centre is (32, 24) and lens 8, so
// base = 128 / (2 tan(pi / 16)) = 321.75 and depth kind 0 gives k = base / 32 = 10.055; the
// centre's distance from the origin is 40. For (j, i) = (50, 10): dx = 18, dy = -14, distance
// 22.80; u = trunc(atan2(-14, 18) x 128 / 2 pi) = trunc(-13.47) = -13 -> 115;
// v = trunc(10.055 x (40 - 22.80) / 22.80) = trunc(7.58) = 7.
const EntryCase kEntries[] = {
    {"round_defaults", -1, -1, -1, 0, 0, 0,
     {{50, 10, 115, 7}, {5, 40, 53, 2}, {0, 0, 78, 0}}},
    // Square cross-section: distance max(|dx|, |dy|) = 18 at (50, 10): v = trunc(12.29) = 12.
    {"square", -1, -1, -1, 0, 1, 0, {{50, 10, 115, 12}, {5, 40, 53, 4}, {40, 24, 0, 40}}},
    // Motion 1: the centre starts at the bottom and climbs a row per row: row i has cy = 47 - i.
    // At (5, 40): dy = 33, v = trunc(-2.33) = -2, brought up to 126 by adding the height; at
    // (60, 47) the centre is (32, 0): u = trunc(21.05), v = trunc(-4.17) + 128 = 124.
    {"rising_centre", -1, -1, -1, 1, 0, 0, {{50, 10, 108, 5}, {5, 40, 45, 126}, {60, 47, 21, 124}}},
    // Lens 4 and depth kind 1: k = base' / ((|dy| + 1) / 10) with base' = 128 / (2 tan(pi / 8)).
    {"lens_and_depth", -1, -1, 4, 0, 0, 1, {{50, 10, 115, 77}, {5, 40, 53, 24}, {0, 0, 78, 0}}},
};

TEST_P(TunnelTest, EntriesAtChosenPixelsFollowTheFormulas) {
  for (const EntryCase& c : kEntries) {
    ASSERT_EQ(kuDraw::MakeTunnel(kTex, kTex, 64, 48, c.center_x, c.center_y, c.lens, c.motion,
                                 c.distance_kind, c.depth_kind),
              1)
        << c.name;
    EXPECT_EQ(kuDraw::Tunnel(20, 30, 0, 0, texture_), 1);
    for (const auto& p : c.points) {
      EXPECT_EQ(Entry(20 + p.j, 30 + p.i), std::make_pair(p.u, p.v))
          << c.name << " at (" << p.j << ", " << p.i << ")";
    }
  }
}

TEST_P(TunnelTest, CoversExactlyTheTableAreaAndTheCentreStaysInsideTheTexture) {
  ASSERT_EQ(kuDraw::MakeTunnel(kTex, kTex, 64, 48, -1, -1, -1, 0, 0, 0), 1);
  EXPECT_EQ(kuDraw::Tunnel(20, 30, 0, 0, texture_), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 20, 30, 84, 78)) return {};
    return at(x, y);  // every pixel of the area is some texture pixel, checked below
  }));
  for (int y = 30; y < 78; ++y) {
    for (int x = 20; x < 84; ++x) {
      ASSERT_GE(at(x, y), 1u);
      ASSERT_LE(at(x, y), TexturePixel(kTex - 1, kTex - 1));
    }
  }
}

TEST_P(TunnelTest, GrowingOffsetsTurnAndFlyThroughTheTunnel) {
  ASSERT_EQ(kuDraw::MakeTunnel(kTex, kTex, 64, 48, -1, -1, -1, 0, 0, 0), 1);
  EXPECT_EQ(kuDraw::Tunnel(0, 0, 0, 0, texture_), 1);
  std::vector<std::pair<int, int>> still;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) still.push_back(Entry(x, y));
  // v offsets 5, 10, ... move every texture row along (forward flight); a u offset turns it;
  // offsets wrap, negative ones too.
  struct Step {
    int uo, vo;
  } steps[] = {{0, 5}, {0, 10}, {0, 300}, {3, 0}, {-1, -1}, {INT_MAX, INT_MIN}};
  for (const Step& s : steps) {
    EXPECT_EQ(kuDraw::Tunnel(0, 0, s.uo, s.vo, texture_), 1);
    const long long du = ((s.uo % kTex) + kTex) % kTex, dv = ((s.vo % kTex) + kTex) % kTex;
    int bad = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const auto [u, v] = still[y * 64 + x];
        const std::pair<int, int> want{static_cast<int>((u + du) % kTex),
                                       static_cast<int>((v + dv) % kTex)};
        if (Entry(x, y) != want && bad++ == 0) {
          ADD_FAILURE() << "offsets " << s.uo << ", " << s.vo << " at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST_P(TunnelTest, RefusedTablesKeepTheLastOne) {
  ASSERT_EQ(kuDraw::MakeTunnel(kTex, kTex, 64, 48, -1, -1, -1, 0, 0, 0), 1);
  struct Bad {
    int tw, th, w, h, distance, depth;
  } bad[] = {{kTex, kTex, 641, 480, 0, 0},    {kTex, kTex, 640, 481, 0, 0},
             {kTex, kTex, -64, -48, 0, 0},    {kTex, kTex, INT_MAX, INT_MAX, 0, 0},
             {0, kTex, 64, 48, 0, 0},         {kTex, -1, 64, 48, 0, 0},
             {40000, kTex, 64, 48, 0, 0},     {kTex, kTex, 64, 48, 7, 0},
             {kTex, kTex, 64, 48, 0, 6},      {kTex, kTex, 64, 48, -1, 0}};
  for (const Bad& b : bad) {
    EXPECT_EQ(kuDraw::MakeTunnel(b.tw, b.th, b.w, b.h, -1, -1, -1, 0, b.distance, b.depth), 0);
  }
  EXPECT_EQ(kuDraw::Tunnel(20, 30, 0, 0, texture_), 1);
  EXPECT_EQ(Entry(20 + 50, 30 + 10), std::make_pair(115, 7));
  EXPECT_EQ(at(19, 30), kBackground);
  EXPECT_EQ(at(84, 30), kBackground);
  // The largest table, 640 x 480, is built.
  EXPECT_EQ(kuDraw::MakeTunnel(kTex, kTex, 640, 480, -1, -1, -1, 0, 0, 0), 1);
}

TEST_P(TunnelTest, EveryKindKeepsEveryEntryInsideTheTexture) {
  // Depth kinds 3 and 5 divide by 0 on the axes through the centre, distance kinds 3..5 are 0
  // there, kind 6 with a centre at column 0 everywhere: all such entries must still be pixels of
  // the texture. Motions move the centre out to the edges.
  for (int motion = 0; motion <= 4; ++motion) {
    for (int distance = 0; distance <= 6; ++distance) {
      for (int depth = 0; depth <= 5; ++depth) {
        ASSERT_EQ(kuDraw::MakeTunnel(kTex, kTex, 40, 30, motion == 0 ? 0 : -1, -1, 1, motion,
                                     distance, depth),
                  1);
        back().fill({0, 0, kWidth, kHeight}, 0);
        EXPECT_EQ(kuDraw::Tunnel(0, 0, 0, 0, texture_), 1);
        for (int y = 0; y < 30; ++y) {
          for (int x = 0; x < 40; ++x) {
            ASSERT_GE(at(x, y), 1u) << motion << " " << distance << " " << depth;
          }
        }
      }
    }
  }
}

TEST_P(TunnelTest, OnlyThePartOnTheBackBufferIsDrawnAndAMissingTexturePartIsSkipped) {
  ASSERT_EQ(kuDraw::MakeTunnel(kTex, kTex, 64, 48, -1, -1, -1, 0, 0, 0), 1);
  // Reaching past the right and bottom edges, and past the left and top ones.
  EXPECT_EQ(kuDraw::Tunnel(kWidth - 10, kHeight - 5, 0, 0, texture_), 1);
  EXPECT_EQ(kuDraw::Tunnel(-60, -40, 0, 0, texture_), 1);
  EXPECT_EQ(kuDraw::Tunnel(INT_MIN, INT_MAX, 0, 0, texture_), 1);
  EXPECT_NE(at(kWidth - 1, kHeight - 1), kBackground);
  EXPECT_NE(at(0, 0), kBackground);
  EXPECT_EQ(at(4, 8), kBackground);
  // The clip rectangle plays no part.
  kuDraw::SetClip(0, 0, 1, 1);
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  EXPECT_EQ(kuDraw::Tunnel(20, 30, 0, 0, texture_), 1);
  EXPECT_EQ(Entry(70, 40), std::make_pair(115, 7));
  // A texture smaller than the table's texture size: its own pixels are drawn, the others not.
  const int small = Sprite(64, 64, TexturePixel);
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  EXPECT_EQ(kuDraw::Tunnel(20, 30, 0, 0, small), 1);
  EXPECT_EQ(at(20 + 50, 30 + 10), kBackground);      // entry (115, 7): not in the texture
  EXPECT_EQ(Entry(20 + 5, 30 + 40), std::make_pair(53, 2));
}

TEST_P(TunnelTest, WithoutATableNothingIsDrawnAndALostTextureIsALockFailure) {
  // The engine's reset (in SetUp) leaves no table.
  EXPECT_EQ(kuDraw::Tunnel(20, 30, 0, 0, texture_), 1);
  EXPECT_TRUE(Shows([](int, int) { return std::optional<std::uint32_t>{}; }));
  ASSERT_EQ(kuDraw::MakeTunnel(kTex, kTex, 64, 48, -1, -1, -1, 0, 0, 0), 1);
  object(texture_).mark_lost();
  EXPECT_EQ(kuDraw::Tunnel(20, 30, 0, 0, texture_), 0);
  EXPECT_EQ(kuDraw::Tunnel(20, 30, 0, 0, 600), 0);
  EXPECT_TRUE(Shows([](int, int) { return std::optional<std::uint32_t>{}; }));
}

TEST_P(TunnelTest, BothPathsDrawTheSamePictureDownToTheLastTexel) {
  if (!kuDraw::TunnelVectorsAvailable()) GTEST_SKIP() << "no AVX2 on this CPU";
  // 61 columns: every row ends in entries the vector path leaves to the one-at-a-time path. The
  // texture's last texel is the last pixel of its surface (no padding after it in either format).
  ASSERT_EQ(kuDraw::MakeTunnel(kTex, kTex, 61, 37, -1, -1, -1, 0, 0, 0), 1);
  const kuDraw::TunnelTable& table = kuDraw::transform_state.tunnel;
  ASSERT_EQ(object(texture_).pitch() * kTex,
            static_cast<int>(kTex * object(texture_).format().bytes_per_pixel()) * kTex);
  // Offsets that bring the entry at column 20, row 10 onto the last texel (inside a group of
  // sixteen), then others, wrapping ones included.
  const kuDraw::TunnelEntry chosen = table.entries[10 * 61 + 20];
  struct Case {
    int x, y, uo, vo;
  } cases[] = {{3, 5, kTex - 1 - chosen.u, kTex - 1 - chosen.v},
               {-5, 2, kTex - 1 - chosen.u, kTex - 1 - chosen.v},  // rows start past column 0
               {0, 0, 0, 0},
               {kWidth - 40, 90, 77, 1000},
               {10, 10, INT_MAX, INT_MIN}};
  for (const Case& c : cases) {
    const long long du = ((c.uo % kTex) + kTex) % kTex, dv = ((c.vo % kTex) + kTex) % kTex;
    const Expected want = [&](int x, int y) -> std::optional<std::uint32_t> {
      const int j = x - c.x, i = y - c.y;
      if (j < 0 || j >= 61 || i < 0 || i >= 37) return {};
      const kuDraw::TunnelEntry e = table.entries[i * 61 + j];
      return TexturePixel(static_cast<int>((e.u + du) % kTex), static_cast<int>((e.v + dv) % kTex));
    };
    for (bool vectors : {true, false}) {
      kuDraw::transform_state.tunnel_vectors = vectors;
      back().fill({0, 0, kWidth, kHeight}, kBackground);
      EXPECT_EQ(kuDraw::Tunnel(c.x, c.y, c.uo, c.vo, texture_), 1);
      EXPECT_TRUE(Shows(want)) << "at (" << c.x << ", " << c.y << ") vectors " << vectors;
    }
  }
  // The chosen entry showed the last texel in the first case, on both paths.
  for (bool vectors : {true, false}) {
    kuDraw::transform_state.tunnel_vectors = vectors;
    EXPECT_EQ(kuDraw::Tunnel(3, 5, cases[0].uo, cases[0].vo, texture_), 1);
    EXPECT_EQ(at(3 + 20, 5 + 10), TexturePixel(kTex - 1, kTex - 1)) << "vectors " << vectors;
  }
}

TEST_P(TunnelTest, TheEngineResetPutsBackTheFastestPath) {
  kuDraw::transform_state.tunnel_vectors = false;
  kuDraw::ResetAll();
  EXPECT_EQ(kuDraw::transform_state.tunnel_vectors, kuDraw::TunnelVectorsAvailable());
  ASSERT_EQ(kuDraw::Screen(kWidth, kHeight, 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, TunnelTest, testing::ValuesIn(kFormats), FormatName);

}  // namespace
}  // namespace transform_test
