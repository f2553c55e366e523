// Shape primitives: scan-converted ellipses, polygons and lines, dome shading and outlines.
#include "draw.h"

#include <algorithm>
#include <cmath>

namespace artgen {

void fill_rect(Image& img, int x, int y, int w, int h, Colour c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) img.set(i, j, c);
}

void fill_ellipse(Image& img, float cx, float cy, float rx, float ry, Colour c) {
  if (rx <= 0 || ry <= 0) return;
  // Taking floor and ceil makes the box cover the whole ellipse; the centre test below decides
  // each pixel. With cx 8 and rx 3 it spans 5 to 11.
  int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
  int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      if (nx * nx + ny * ny <= 1.0f) img.set(x, y, c);
    }
}

void shade_ellipse(Image& img, float cx, float cy, float rx, float ry, const Material& m, float highlight_size,
                   float shadow_level) {
  if (rx <= 0 || ry <= 0) return;
  // Light from the upper left, slightly in front.
  const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
  int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
  int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      float d2 = nx * nx + ny * ny;
      if (d2 > 1.0f) continue;
      float nz = std::sqrt(1.0f - d2);
      // Dot product of the dome's normal and the light: 0.66 at the centre, so base tone by
      // default, but about -0.64 at nx = ny = 0.7, which is shadow.
      float lit = nx * lx + ny * ly + nz * lz;
      Colour c = m.base;
      if (lit < shadow_level) c = m.shadow;
      // The highlight is a small spot around the brightest point.
      float hx = nx + 0.45f, hy = ny + 0.55f;
      float hr = 0.22f * highlight_size;
      // Tested last so the spot wins over shadow. The size check matters because squaring hr would
      // make a negative size draw too.
      if (highlight_size > 0 && hx * hx + hy * hy < hr * hr) c = m.highlight;
      img.set(x, y, c);
    }
}

// Even-odd fill: plots pixels whose centres lie between paired edge crossings, so doubly covered
// areas of a self-crossing outline stay empty.
static void scan_polygon(const std::vector<Point>& pts, const std::function<void(int, int)>& plot) {
  if (pts.size() < 3) return;
  float ymin = pts[0].y, ymax = pts[0].y;
  for (auto& p : pts) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  for (int y = int(std::floor(ymin)); y <= int(std::ceil(ymax)); ++y) {
    float sy = y + 0.5f;
    std::vector<float> xs;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      Point a = pts[i], b = pts[(i + 1) % pts.size()];
      // The half-open comparison counts a vertex lying exactly on the scan line once where the
      // outline passes through, keeping crossings paired. Horizontal edges never match, which also
      // rules out dividing by zero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    // Spans include their left end but not their right: crossings at 2.5 and 5.5 plot x = 2, 3, 4,
    // so shapes sharing an edge don't overlap.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5f)); x + 0.5f < xs[i + 1]; ++x) plot(x, y);
  }
}

void fill_polygon(Image& img, const std::vector<Point>& pts, Colour c) {
  scan_polygon(pts, [&](int x, int y) { img.set(x, y, c); });
}

void shade_polygon(Image& img, const std::vector<Point>& pts, const Material& m, float shadow_from) {
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (auto& p : pts) xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x), ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  // The minimum of 1 keeps the divisions below valid for a polygon without width or height.
  float cx = (xmin + xmax) / 2, hw = std::max(1.0f, (xmax - xmin) / 2);
  float hh = std::max(1.0f, (ymax - ymin) / 2), cy = (ymin + ymax) / 2;
  scan_polygon(pts, [&](int x, int y) {
    float u = (x + 0.5f - cx) / hw, v = (y + 0.5f - cy) / hh;
    Colour c = m.base;
    // The shadow edge is slanted: at 0.35 it starts at u = 0.4375 for v = 0, but at u = 0 for v =
    // 1.
    if (u * 0.8f + v * 0.35f > shadow_from) c = m.shadow;
    else if (u < -0.55f && v < 0.2f && v > -0.7f) c = m.highlight;
    img.set(x, y, c);
  });
}

void draw_line(Image& img, float x0, float y0, float x1, float y1, Colour c) {
  float dx = x1 - x0, dy = y1 - y0;
  // One step per pixel of the longer axis leaves no gaps: (0,0) to (4,2) sets (0,0), (1,0), (2,1),
  // (3,1), (4,2).
  int steps = int(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
  if (steps == 0) { img.set(int(std::floor(x0)), int(std::floor(y0)), c); return; }
  for (int i = 0; i <= steps; ++i) {
    float t = float(i) / steps;
    img.set(int(std::floor(x0 + dx * t)), int(std::floor(y0 + dy * t)), c);
  }
}

void thick_line(Image& img, float x0, float y0, float x1, float y1, float r, Colour c) {
  float dx = x1 - x0, dy = y1 - y0;
  // Stamps discs at most half a pixel apart along either axis; at least one step lets a
  // zero-length line still draw a dot.
  int steps = std::max(1, int(std::ceil(std::max(std::fabs(dx), std::fabs(dy)) * 2)));
  for (int i = 0; i <= steps; ++i) {
    float t = float(i) / steps;
    fill_ellipse(img, x0 + dx * t, y0 + dy * t, r, r, c);
  }
}

void arc_band(Image& img, float cx, float cy, float r_out, float r_in, float a0, float a1, Colour c) {
  int x0 = int(cx - r_out - 1), x1 = int(cx + r_out + 1), y0 = int(cy - r_out - 1), y1 = int(cy + r_out + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float px = x + 0.5f - cx, py = y + 0.5f - cy;
      float r = std::sqrt(px * px + py * py);
      if (r > r_out || r < r_in) continue;
      float a = std::atan2(py, px);
      // Bring the angle into [a0, a0 + 2 pi).
      while (a < a0) a += 6.2831853f;
      while (a >= a0 + 6.2831853f) a -= 6.2831853f;
      // Arcs may cross the atan2 seam: with a0 = 3 and a1 = 4, an angle of -2.5 has become 3.78
      // and is drawn.
      if (a <= a1) img.set(x, y, c);
    }
}

void outline(Image& img, Colour c) {
  // Neighbours are read from this copy; otherwise fresh outline pixels would count as drawn and
  // the outline would spread right and down.
  Image src = img;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (!src.clear_at(x, y)) continue;
      bool near = !src.clear_at(x - 1, y) || !src.clear_at(x + 1, y) || !src.clear_at(x, y - 1) || !src.clear_at(x, y + 1);
      if (near) img.set(x, y, c);
    }
}

void part(Image& dst, Colour outline_colour, const std::function<void(Image&)>& draw) {
  // Same size as dst and pasted at 0, 0, so the callback draws in dst's coordinates.
  Image layer(dst.width, dst.height);
  draw(layer);
  outline(layer, outline_colour);
  paste(dst, layer, 0, 0);
}

void draw_burst(Image& img, float cx, float cy, float r_in, float r_out, int points, float turn,
                Colour outer, Colour inner, Colour outline_colour) {
  auto star = [&](float scale) {
    std::vector<Point> pts;
    for (int k = 0; k < 2 * points; ++k) {
      // Even k are spikes, odd k the notches between them. With 8 points the vertices lie 22.5
      // degrees apart.
      const float a = turn + k * 3.14159265f / points;
      // Every other spike a little shorter, so the flash does not look stamped.
      const float r = (k % 2 ? r_in : (k % 4 ? r_out : r_out * 0.85f)) * scale;
      pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return pts;
  };
  // Both stars share one layer, so only the outer silhouette gets an outline.
  part(img, outline_colour, [&](Image& l) {
    fill_polygon(l, star(1.0f), outer);
    fill_polygon(l, star(0.55f), inner);
  });
}

std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Different multipliers make argument order matter. Changing any constant changes every picture
  // scattered with this hash.
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Keeps 24 bits, which a float holds exactly; converting all 32 could round up to 1.0.
float hash_unit(std::uint32_t a, std::uint32_t b, std::uint32_t c) { return (hash3(a, b, c) >> 8) * (1.0f / 16777216.0f); }

}  // namespace artgen
