// Hostile arguments: huge and negative rectangles, angles, scales, steps and table sizes. Nothing
// may be read outside an object or written outside the back buffer (the sanitizer build watches),
// the clipped effects stay inside the clip rectangle, and every call ends.
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "transform/transform_fixture.h"

namespace transform_test {
namespace {

using Hostile = Transform;

constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN compares false with every number, so a bounds test that only rejects values below or above a
// limit lets it through. That is why it is passed as well as the infinities.
const float kNaN = std::nanf("");

// The object number is the one argument left open, so the same call can run on a real sprite and
// on a number that has no object.
struct Call {
  const char* name;
  std::function<int(int object)> run;  // the effect's result; 1 for the row effects
};

// Source rectangles that reach past the object (8 x 8) or the int range.
struct Source {
  int sx1, sy1, sx2, sy2;
};
// In order: the whole sprite, an overhang on all sides, a start inside that runs past the end, the
// full int range, an empty rectangle, a reversed one, and one at the top of the range. For the
// full range, x2 - x1 is 2^32 - 1, which overflows int.
const Source kSources[] = {{0, 0, 8, 8},         {-50, -50, 100, 100},       {6, 6, 400, 300},
                           {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {5, 5, 5, 5}, {7, 7, -7, -7},
                           {INT_MAX - 2, 0, INT_MAX, 8}};

// Builds the cross product of sources, places and effect arguments without running anything. Each
// of the 7 x 5 source and place pairs adds 83 calls, 2905 in all.
std::vector<Call> ClippedCalls() {
  std::vector<Call> calls;
  for (const Source& s : kSources) {
    const int a = s.sx1, b = s.sy1, c = s.sx2, d = s.sy2;
    struct Place {
      int x1, y1, x2, y2;
    } places[] = {{30, 30, 90, 80}, {-1000, -1000, 1000, 1000}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                  {INT_MAX - 10, 5, INT_MAX, 50}, {90, 80, 30, 30}};
    // The lambdas outlive both s and p, since places is rebuilt for every source. They must
    // capture by value; [&] would leave them reading dead objects.
    for (const Place& p : places) {
      // INT_MIN has no positive counterpart in int, so negating it to normalise the angle would
      // overflow.
      for (int angle : {0, 37, -1, -361, 359, 360, INT_MIN, INT_MAX}) {
        calls.push_back({"Rotate", [=](int o) { return kuDraw::Rotate(p.x1, p.y1, p.x2, p.y2, angle, o, a, b, c, d); }});
        calls.push_back({"RotateTile", [=](int o) { return kuDraw::RotateTile(p.x1, p.y1, p.x2, p.y2, angle, o, a, b, c, d); }});
      }
      // Zero of either sign breaks a division by the scale, and 1e-30 passes a zero test while its
      // reciprocal, 1e30, is far beyond int. Converting such a float to int is undefined
      // behaviour.
      for (float scale : {0.0f, -0.0f, 1e-30f, -2.5f, 1e30f, kInf, -kInf, kNaN, 3.0f}) {
        calls.push_back({"RotateZoom", [=](int o) { return kuDraw::RotateZoom(p.x1, p.y1, p.x2, p.y2, 45, scale, o, a, b, c, d); }});
        calls.push_back({"RotateZoomTile", [=](int o) { return kuDraw::RotateZoomTile(p.x1, p.y1, p.x2, p.y2, -45, scale, o, a, b, c, d); }});
        calls.push_back({"RotateFloor", [=](int o) {
                           return kuDraw::RotateFloor(p.x1, p.y1, p.x2, p.y2, 10, scale, -0.5f, 1.0f, scale,
                                               scale, -3.0f, kNaN, o, a, b, c, d); }});
      }
      calls.push_back({"Ripple", [=](int o) { return kuDraw::Ripple(p.x1, p.y1, INT_MAX, INT_MIN, 1, 1e30f, kNaN, o, a, b, c, d); }});
      calls.push_back({"Ripple", [=](int o) { return kuDraw::Ripple(p.x1, p.y1, 40, 7, INT_MAX, -3.0f, 2.0f, o, a, b, c, d); }});
      calls.push_back({"Ripple", [=](int o) { return kuDraw::Ripple(p.x1, p.y1, -40, 7, 1, kInf, 0.0f, o, a, b, c, d); }});
      // Types 1 and 3 are left out because their fills to the left and top edges ignore the clip
      // rectangle, which would fail the clip test below. Type 5 is no valid direction and draws
      // nothing.
      for (int type : {0, 2, 5}) {
        for (int n : {0, 7, 65535}) {
          calls.push_back({"Smear", [=](int o) { return kuDraw::Smear(p.x1, p.y1, type, static_cast<std::uint16_t>(n), o, a, b, c, d); }});
        }
      }
      // The row effects have no result, so the wrapper returns 1. For them a check of the result
      // proves only that the call came back.
      calls.push_back({"WaveBlit", [=](int o) { kuDraw::WaveBlit(p.x1, p.y1, INT_MAX, INT_MIN, kInf, o, a, b, c, d, 1); return 1; }});
      calls.push_back({"WaveBlit", [=](int o) { kuDraw::WaveBlit(p.x1, p.y1, INT_MIN, -1, kNaN, o, a, b, c, d, 0); return 1; }});
      calls.push_back({"WaveScrollBlit", [=](int o) { kuDraw::WaveScrollBlit(p.x1, p.y1, INT_MAX, 0, kInf, kNaN, o, a, b, c, d); return 1; }});
      calls.push_back({"WaveScrollBlit", [=](int o) { kuDraw::WaveScrollBlit(p.x1, p.y1, 5, 3, 1e30f, -1e30f, o, a, b, c, d); return 1; }});
      calls.push_back({"WaveTile", [=](int o) { kuDraw::WaveTile(p.y1, p.y2, INT_MIN, 0, kInf, kInf, o, a, b, c, d); return 1; }});
      calls.push_back({"WaveTile", [=](int o) { kuDraw::WaveTile(p.y1, p.y2, 3, -7, 1e30f, -1e30f, o, a, b, c, d); return 1; }});
      calls.push_back({"TileScroll", [=](int o) { kuDraw::TileScroll(kInf, -kInf, o, a, b, c, d); return 1; }});
      calls.push_back({"TileScroll", [=](int o) { kuDraw::TileScroll(1e30f, kNaN, o, a, b, c, d); return 1; }});
      // A loop that adds a negative step moves away from its end, and one that adds INT_MAX
      // overflows from any positive position.
      for (int step : {1, 3, INT_MAX, INT_MIN, -1, -7}) {
        calls.push_back({"MosaicBlit", [=](int o) { kuDraw::MosaicBlit(p.x1, p.y1, step, o, a, b, c, d); return 1; }});
        calls.push_back({"ScanlineBlit", [=](int o) { kuDraw::ScanlineBlit(p.x1, p.y1, step, o, a, b, c, d); return 1; }});
        calls.push_back({"JitterBlit", [=](int o) { kuDraw::JitterBlit(p.x1, p.y1, step, o, a, b, c, d); return 1; }});
      }
      calls.push_back({"RollBlit", [=](int o) { kuDraw::RollBlit(p.x1, p.y1, 1, kInf, o, a, b, c, d); return 1; }});
      calls.push_back({"RollBlit", [=](int o) { kuDraw::RollBlit(p.x1, p.y1, 0, 1e30f, o, a, b, c, d); return 1; }});
    }
  }
  return calls;
}

TEST_P(Hostile, ClippedEffectsStayInsideTheClipRectangle) {
  const int s = Sprite(8, 8);
  kuSystem::shell.frame_time = 0.25f;
  kuDraw::SetClip(20, 20, 140, 100);
  for (const Call& c : ClippedCalls()) {
    c.run(s);
    c.run(9999);  // no such object
  }
  // One check after all the calls is enough, as stray pixels stay in the buffer. Inside the clip a
  // pixel is compared with itself, so anything passes; outside, the background must be untouched.
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (Inside(x, y, 20, 20, 140, 100)) return at(x, y);
    return {};
  }));
}

TEST_P(Hostile, AClipRectangleBeyondTheBackBufferKeepsEveryWriteInside) {
  // The clip rectangle is stored unchecked; the effects still never leave the back buffer.
  const int s = Sprite(8, 8);
  kuSystem::shell.frame_time = 0.5f;
  kuDraw::SetClip(INT_MIN, -500, INT_MAX, 5000);
  // Every call draws or finds nothing visible: none reports a lock failure.
  for (const Call& c : ClippedCalls()) EXPECT_EQ(c.run(s), 1) << c.name;
  // All four directions can run here, since no pixels are compared. The placements lie off the top
  // left, across the bottom right corner with 3 columns and rows visible, and where x + 8
  // overflows int.
  for (int type = 0; type < 4; ++type) {
    EXPECT_EQ(kuDraw::Smear(-30, -30, type, 3, s, 0, 0, 8, 8), 1);
    EXPECT_EQ(kuDraw::Smear(kWidth - 3, kHeight - 3, type, 65535, s, 0, 0, 8, 8), 1);
    EXPECT_EQ(kuDraw::Smear(INT_MAX - 1, INT_MIN + 1, type, 1, s, -3, -3, 12, 12), 1);
  }
}

TEST_P(Hostile, SmearFillsStopAtTheBackBufferEdges) {
  const int s = Sprite(8, 8);
  // Type 1 fills to the left edge and type 3 to the top edge even outside the clip rectangle,
  // but not past the buffer: a sprite at the far right and bottom.
  kuDraw::SetClip(0, 0, 1000, 1000);
  // The clip reaches to 1000, so it does not reject x = kWidth + 200; only the buffer's own bounds
  // can stop the fill.
  EXPECT_EQ(kuDraw::Smear(kWidth + 200, 50, 1, 2, s, 0, 0, 8, 8), 1);
  EXPECT_EQ(kuDraw::Smear(50, kHeight + 200, 3, 2, s, 0, 0, 8, 8), 1);
  // Wholly outside the (sane) clip rectangle: nothing at all.
  kuDraw::SetClip(0, 0, kWidth, kHeight);
  // No effect has run since the two smears above, so this judges them: not even their edge fills
  // may have painted.
  EXPECT_TRUE(Shows([](int, int) { return std::optional<std::uint32_t>{}; }));
  // Only sprite columns 0 to 3 fit. Column 2 is repeated over columns 0 and 1 and on to the left
  // edge, so x = 0 shows column 2 and the last pixel shows column 3.
  EXPECT_EQ(kuDraw::Smear(kWidth - 4, 50, 1, 2, s, 0, 0, 8, 8), 1);
  EXPECT_EQ(at(0, 50), Named(2, 0));
  EXPECT_EQ(at(kWidth - 1, 50), Named(3, 0));
}

TEST_P(Hostile, TunnelTablesAndPlacementsAtTheLimits) {
  const int t = Sprite(16, 16);
  struct Table {
    int tw, th, w, h, cx, cy, lens, motion;
  } tables[] = {{16, 16, 640, 480, INT_MIN, INT_MAX, INT_MIN, 2},
                {16, 16, 640, 480, INT_MAX, INT_MIN, INT_MAX, 1},
                {16, 16, 1, 1, -1, -1, 0, 3},
                {32767, 1, 64, 64, -1, -1, -1, 4},
                {1, 32767, 0, 0, -1, -1, -1, 0},
                {16, 16, 480, 640, 0, 0, 3, -5}};
  for (const Table& tb : tables) {
    for (int kind = 0; kind <= 6; ++kind) {
      // Tunnel takes no table argument and works from what the latest MakeTunnel left behind, so
      // each table must be built before its placements are tried.
      EXPECT_EQ(kuDraw::MakeTunnel(tb.tw, tb.th, tb.w, tb.h, tb.cx, tb.cy, tb.lens, tb.motion,
                                   kind, kind % 6),
                1);
      for (int x : {0, -639, 159, INT_MIN, INT_MAX}) {
        EXPECT_EQ(kuDraw::Tunnel(x, x / 2, INT_MIN, INT_MAX, t), 1);
      }
    }
  }
}

// Runs every TEST_P above once for each entry of kFormats; without it none of them would run.
INSTANTIATE_TEST_SUITE_P(Formats, Hostile, testing::ValuesIn(kFormats), FormatName);

}  // namespace
}  // namespace transform_test
