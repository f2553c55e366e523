// Effect pictures: range rings, the shock field, sword swings and arrows.
#include <cmath>

#include "draw.h"
#include "palette.h"
#include "pixel_grid.h"
#include "sheets.h"

namespace artgen {

namespace {
constexpr float kPi = 3.14159265f;
}

Image make_ring(int size, float radius) {
  // A thin dashed circle: 3 pixels drawn, 4 left out, along the circumference.
  Image img(size, size);
  const float c = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c;
      float r = std::sqrt(dx * dx + dy * dy);
      if (std::fabs(r - radius) > 0.55f) continue;
      float along = (std::atan2(dy, dx) + kPi) * radius;
      float phase = std::fmod(along, 7.0f);
      if (phase < 3.0f) img.set(x, y, phase < 1.0f ? pal("white") : pal("ice"));
    }
  return img;
}

Image make_shock_field() {
  Image img(250, 250);
  const float c = 125.0f;
  // Two jagged rings of lightning around the edge, each a closed chain of segments whose radius
  // jumps at random; the second one is fainter and crosses the first.
  for (int ring = 0; ring < 2; ++ring) {
    const int n = 56;
    std::vector<Point> pts;
    for (int i = 0; i < n; ++i) {
      float a = 2 * kPi * i / n + ring * 0.05f;
      float r = 111.0f + (hash_unit(7, ring, i) - 0.5f) * 16.0f;
      pts.push_back({c + std::cos(a) * r, c + std::sin(a) * r});
    }
    Colour glow = ring == 0 ? pal("cyan") : pal("blue");
    Colour core = ring == 0 ? pal("white") : pal("ice");
    for (int i = 0; i < n; ++i) {
      Point a = pts[i], b = pts[(i + 1) % n];
      if (ring == 1 && hash_unit(8, 0, i) < 0.35f) continue;  // broken, flickering arcs
      thick_line(img, a.x, a.y, b.x, b.y, ring == 0 ? 1.6f : 1.0f, glow);
    }
    for (int i = 0; i < n; ++i) {
      Point a = pts[i], b = pts[(i + 1) % n];
      if (ring == 1 && hash_unit(8, 0, i) < 0.35f) continue;
      draw_line(img, a.x, a.y, b.x, b.y, core);
    }
  }
  // Forked sparks that leap inward from the ring.
  for (int i = 0; i < 18; ++i) {
    float a = 2 * kPi * (i + hash_unit(9, 1, i)) / 18;
    float r = 110.0f;
    Point p{c + std::cos(a) * r, c + std::sin(a) * r};
    for (int seg = 0; seg < 4; ++seg) {
      float len = 6 + hash_unit(9, 2, i * 8 + seg) * 7;
      float da = a + kPi + (hash_unit(9, 3, i * 8 + seg) - 0.5f) * 1.6f;
      Point q{p.x + std::cos(da) * len, p.y + std::sin(da) * len};
      thick_line(img, p.x, p.y, q.x, q.y, 0.8f, pal("sky"));
      draw_line(img, p.x, p.y, q.x, q.y, seg == 0 ? pal("yellow") : pal("ice"));
      p = q;
    }
  }
  // Faint crackles scattered inside the field.
  for (int i = 0; i < 60; ++i) {
    float a = hash_unit(10, 1, i) * 2 * kPi, r = std::sqrt(hash_unit(10, 2, i)) * 95.0f;
    int x = int(c + std::cos(a) * r), y = int(c + std::sin(a) * r);
    Colour col = i % 3 == 0 ? pal("yellow") : pal("cyan");
    img.set(x, y, col);
    if (i % 2) { img.set(x + 1, y, col); img.set(x - 1, y + 1, pal("blue")); }
  }
  return img;
}

Image make_swing(bool wide) {
  // A bright lens-shaped sweep: an elliptical band that is thickest across the middle of its long
  // sides and tapers to nothing at the ends, white at the blade's edge fading to sky blue.
  const int w = wide ? 48 : 32, h = wide ? 32 : 48;
  Image img(w, h);
  const float cx = w / 2.0f, cy = h / 2.0f;
  const float rx = w / 2.0f - 1.5f, ry = h / 2.0f - 1.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      float r = std::sqrt(nx * nx + ny * ny);
      // Position along the long axis: 0 at the middle, 1 at the ends.
      float along = wide ? std::fabs(nx) : std::fabs(ny);
      float thick = 0.34f * (1.0f - along * along);
      if (r > 1.0f || r < 1.0f - thick) continue;
      float depth = (1.0f - r) / std::max(thick, 0.001f);  // 0 outer edge, 1 inner edge
      Colour col = depth < 0.3f ? pal("white") : depth < 0.65f ? pal("ice") : pal("sky");
      img.set(x, y, col);
    }
  // Speed streaks inside the sweep.
  for (int i = 0; i < 4; ++i) {
    float t = -0.5f + i / 3.0f;
    if (wide) draw_line(img, cx + t * rx * 1.2f - 4, cy + (i % 2 ? 3 : -3), cx + t * rx * 1.2f + 4, cy + (i % 2 ? 3 : -3), pal("ice"));
    else draw_line(img, cx + (i % 2 ? 3 : -3), cy + t * ry * 1.2f - 4, cx + (i % 2 ? 3 : -3), cy + t * ry * 1.2f + 4, pal("ice"));
  }
  return img;
}

Image make_arrows() {
  // Column 0 points up (hand-drawn); the others are the same arrow turned clockwise.
  const Image& up = grids["arrow_up"];
  Image sheet(48, 12);
  for (int c = 0; c < 4; ++c) paste(sheet, rotate_quarter(up, c), 12 * c, 0);
  return sheet;
}

}  // namespace artgen
