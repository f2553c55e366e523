// The three companions (56 x 56 frames) and companion 0's flight effect.
#include <cmath>

#include "draw.h"
#include "palette.h"
#include "sheets.h"

namespace artgen {

namespace {

constexpr int kCell = 56;
constexpr float kPi = 3.14159265f;

// Flight angle for each launch column (the player's facing at the launch): 0 down, 1 right, 2 up,
// 3 left, 4 down-right, 5 up-right, 6 down-left, 7 up-left.
const float kFlightDeg[8] = {90, 0, 270, 180, 45, 315, 135, 225};

struct Creature {
  int kind;  // 0 blob with ears, 1 sprout, 2 fluff
  Material body, accent;
  Colour ink, feet;
};

Creature creature(int kind, bool alt) {
  if (!alt) {
    if (kind == 0) return {0, {pal("sky"), pal("blue"), pal("ice")}, {pal("pink"), pal("purple"), pal("ice")}, pal("ink"), pal("indigo")};
    if (kind == 1) return {1, {pal("green"), pal("teal"), pal("lime")}, {pal("lime"), pal("forest"), pal("white")}, pal("ink"), pal("forest")};
    return {2, {pal("orange"), pal("wood"), pal("yellow")}, {pal("tan"), pal("ochre"), pal("skin")}, pal("ink"), pal("bark")};
  }
  // The second picture set: the same creatures in other colours.
  if (kind == 0) return {0, {pal("pink"), pal("purple"), pal("white")}, {pal("sky"), pal("blue"), pal("ice")}, pal("ink"), pal("plum")};
  if (kind == 1) return {1, {pal("yellow"), pal("ochre"), pal("white")}, {pal("green"), pal("teal"), pal("lime")}, pal("ink"), pal("ochre")};
  return {2, {pal("silver"), pal("grey"), pal("white")}, {pal("ice"), pal("silver"), pal("white")}, pal("ink"), pal("iron")};
}

enum class Eyes { open, crosses, closed };

struct Pose {
  float dy = 0;         // body raised (negative) or lowered
  float squash = 0;     // > 0 wider and flatter, < 0 taller
  float step = 0;       // feet apart: -1 .. 1
  Eyes eyes = Eyes::open;
  int stars = -1;       // dizzy stars phase, -1 none
  bool dust = false;
};

void draw_star(Image& img, float x, float y, float r, Colour c, Colour ink) {
  part(img, ink, [&](Image& l) {
    std::vector<Point> pts;
    for (int i = 0; i < 10; ++i) {
      float a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? r * 0.45f : r;
      pts.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr});
    }
    fill_polygon(l, pts, c);
  });
}

// facing: 0 down, 1 right, 2 up, 3 left.
void draw_creature(Image& img, const Creature& k, int facing, const Pose& p) {
  const bool back = facing == 2;
  const float t = facing == 1 ? 1.0f : facing == 3 ? -1.0f : 0.0f;
  const float rx = 15 * (1 + p.squash * 0.25f), ry = 13 * (1 - p.squash * 0.25f);
  const float cx = 28, cy = 34 + p.dy + (13 - ry);
  // Feet.
  for (int s = -1; s <= 1; s += 2) {
    float fx = cx + s * 7 + (t != 0 ? t * p.step * s * 3 : 0);
    float fy = 46 + (t == 0 ? p.step * s * 1.5f : 0);
    part(img, k.ink, [&](Image& l) { fill_ellipse(l, fx, fy, 4, 2.5f, k.feet); });
  }
  // Things behind the body: the blob's ears and the sprout's leaves seen from behind are drawn
  // after it, the fluff has a tail.
  if (k.kind == 2 && !back) {
    part(img, k.ink, [&](Image& l) { shade_ellipse(l, cx - t * 14, cy + 4, 5, 5, k.accent, 0); });
  }
  auto ears = [&](Image& l) {
    for (int s = -1; s <= 1; s += 2) {
      float ex = cx + s * 8 - t * 2, ey = cy - ry + 3;
      fill_polygon(l, {{ex - 5, ey + 2}, {ex + s * 3, ey - 11}, {ex + 5, ey + 2}}, k.body.base);
      fill_polygon(l, {{ex - 2.5f, ey + 1}, {ex + s * 2, ey - 7}, {ex + 2.5f, ey + 1}}, k.accent.base);
    }
  };
  if (k.kind == 0) part(img, k.ink, ears);
  auto sprout = [&](Image& l) {
    float sx = cx - t * 2, sy = cy - ry;
    thick_line(l, sx, sy + 2, sx + 1, sy - 6, 0.8f, k.accent.shadow);
    fill_polygon(l, {{sx + 1, sy - 6}, {sx - 9, sy - 12}, {sx - 4, sy - 5}}, k.accent.base);
    fill_polygon(l, {{sx + 1, sy - 6}, {sx + 10, sy - 10}, {sx + 6, sy - 4}}, k.accent.base);
    l.set(int(sx - 6), int(sy - 10), k.accent.highlight);
  };
  if (k.kind == 1 && back) part(img, k.ink, sprout);

  // The body.
  part(img, k.ink, [&](Image& l) {
    if (k.kind == 2) {
      // Fluff: tufts all round the edge.
      for (int i = 0; i < 14; ++i) {
        float a = i * 2 * kPi / 14;
        fill_ellipse(l, cx + std::cos(a) * rx * 0.9f, cy + std::sin(a) * ry * 0.9f, 4, 4, k.body.shadow);
      }
      shade_ellipse(l, cx, cy, rx, ry, k.body, 0.8f);
      for (int i = 0; i < 14; ++i) {
        float a = i * 2 * kPi / 14;
        if (std::cos(a) * -0.6f + std::sin(a) * -0.8f > 0.2f) fill_ellipse(l, cx + std::cos(a) * rx * 0.9f, cy + std::sin(a) * ry * 0.9f, 3, 3, k.body.base);
      }
    } else {
      shade_ellipse(l, cx, cy, rx, ry, k.body, 1.0f);
    }
  });
  if (k.kind == 1 && !back) part(img, k.ink, sprout);
  if (k.kind == 0 && back) {
    // A little tail on the blob's back.
    part(img, k.ink, [&](Image& l) { fill_ellipse(l, cx, cy + 6, 3, 3, k.accent.base); });
  }
  if (k.kind == 2) {
    // A tuft on the head.
    part(img, k.ink, [&](Image& l) {
      fill_ellipse(l, cx - 2 - t * 2, cy - ry - 1, 3, 3, k.body.base);
      fill_ellipse(l, cx + 2 - t * 2, cy - ry - 2, 2.5f, 3, k.body.highlight);
    });
  }

  // Face.
  if (!back) {
    for (int s = -1; s <= 1; s += 2) {
      if (t != 0 && s == -int(t)) continue;
      int ex = int(cx + t * 7 + s * (t != 0 ? 2 : 5.5f)) - 1, ey = int(cy - 3);
      if (p.eyes == Eyes::open) {
        fill_rect(img, ex, ey, 3, 5, k.ink);
        img.set(ex, ey, pal("white"));
        img.set(ex, ey + 1, pal("white"));
      } else if (p.eyes == Eyes::crosses) {
        for (int i = 0; i < 4; ++i) { img.set(ex - 0 + i, ey + i, k.ink); img.set(ex + 3 - i, ey + i, k.ink); }
      } else {
        // Squeezed shut: > <
        img.set(ex + (s < 0 ? 0 : 2), ey + 1, k.ink);
        img.set(ex + 1, ey + 2, k.ink);
        img.set(ex + (s < 0 ? 0 : 2), ey + 3, k.ink);
        img.set(ex + (s < 0 ? 2 : 0), ey + 2, k.ink);
      }
      fill_rect(img, ex + (s < 0 ? -2 : 3), ey + 5, 2, 1, pal("rose"));
    }
    int mx = int(cx + t * 10);
    if (p.eyes == Eyes::open) { img.set(mx - 1, int(cy + 4), k.ink); img.set(mx, int(cy + 5), k.ink); img.set(mx + 1, int(cy + 4), k.ink); }
    else fill_rect(img, mx - 1, int(cy + 4), 3, 2, pal("plum"));
  }
  if (p.stars >= 0) {
    for (int i = 0; i < 3; ++i) {
      float a = p.stars * 0.9f + i * 2 * kPi / 3;
      draw_star(img, cx + std::cos(a) * 13, cy - ry - 6 + std::sin(a) * 4, 3.5f, pal("yellow"), k.ink);
    }
  }
  if (p.dust) {
    for (int s = -1; s <= 1; s += 2) {
      part(img, k.ink, [&](Image& l) {
        fill_ellipse(l, cx + s * 22, 45, 4, 3, pal("ice"));
        fill_ellipse(l, cx + s * 25, 41, 2.5f, 2, pal("white"));
      });
    }
  }
}

// Rolled up into a ball, spinning, with speed lines behind it.
void draw_ball(Image& img, const Creature& k, float angle_deg, int flip) {
  const float a = angle_deg * kPi / 180, cx = 28, cy = 28, r = 13;
  const float dx = std::cos(a), dy = std::sin(a);
  for (int i = -1; i <= 1; ++i) {
    float ox = -dy * i * 7, oy = dx * i * 7;
    float start = r + 2 + (flip ? (i == 0 ? 3 : 0) : (i == 0 ? 0 : 3)), len = i == 0 ? 12 : 8;
    thick_line(img, cx - dx * start + ox, cy - dy * start + oy, cx - dx * (start + len) + ox, cy - dy * (start + len) + oy, 1.0f, pal("ice"));
    draw_line(img, cx - dx * start + ox, cy - dy * start + oy, cx - dx * (start + len * 0.6f) + ox, cy - dy * (start + len * 0.6f) + oy, pal("white"));
  }
  part(img, k.ink, [&](Image& l) {
    shade_ellipse(l, cx, cy, r, r, k.body, 1.0f);
    // A curl across the ball turns by 45 degrees between the two flight rows.
    float spin = a + (flip ? kPi / 4 : 0);
    for (int j = 0; j < 14; ++j) {
      float u = -0.8f + j * 0.12f;
      float px = cx + std::cos(spin) * u * r + std::cos(spin + kPi / 2) * (u * u * 5 - 2);
      float py = cy + std::sin(spin) * u * r + std::sin(spin + kPi / 2) * (u * u * 5 - 2);
      l.set(int(px), int(py), k.body.shadow);
    }
    float ax = cx + std::cos(spin + kPi) * 6, ay = cy + std::sin(spin + kPi) * 6;
    fill_ellipse(l, ax, ay, 2.5f, 2.5f, k.accent.base);
  });
}

}  // namespace

Image make_companion(int kind, bool alt) {
  const Creature k = creature(kind, alt);
  Image sheet(9 * kCell, 6 * kCell);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 9; ++col) {
      Pose p;
      if (col == 1) p.squash = 0.12f, p.dy = 0.5f;
      if (col >= 2 && col <= 5) {
        const float hop[4] = {0, -3, 0, -2}, sq[4] = {0.15f, -0.12f, 0.15f, -0.08f}, st[4] = {-1, 0, 1, 0};
        p.dy = hop[col - 2], p.squash = sq[col - 2], p.step = st[col - 2];
      }
      if (col == 6 || col == 7) p.eyes = Eyes::crosses, p.stars = col - 6, p.squash = 0.2f, p.dy = 1;
      if (col == 8) p.eyes = Eyes::closed, p.squash = 0.8f, p.dy = 2, p.dust = true;
      Image cell(kCell, kCell);
      // Knocked: a red flash behind it, so the hit reads at a glance.
      if (col == 6 || col == 7)
        draw_burst(cell, 28, 29, 17, col == 6 ? 27.0f : 25.5f, 8, col * 0.4f, pal("rose"), pal("white"), pal("ink"));
      draw_creature(cell, k, row, p);
      paste(sheet, cell, col * kCell, row * kCell);
    }
  for (int flip = 0; flip < 2; ++flip)
    for (int col = 0; col < 8; ++col) {
      Image cell(kCell, kCell);
      draw_ball(cell, k, kFlightDeg[col], flip);
      paste(sheet, cell, col * kCell, (4 + flip) * kCell);
    }
  return sheet;
}

Image make_flight_effect() {
  // Each cell lies ahead of the flying companion: its centre is at the middle of the cell's edge
  // (or corner) that faces back along the flight. The comet glows from there forward and ends in
  // a bright curved front.
  const Point origin[8] = {{28, 0}, {0, 28}, {28, 56}, {56, 28}, {0, 0}, {0, 56}, {56, 0}, {56, 56}};
  Image sheet(8 * kCell, 2 * kCell);
  for (int flip = 0; flip < 2; ++flip)
    for (int col = 0; col < 8; ++col) {
      const float a = kFlightDeg[col] * kPi / 180, dx = std::cos(a), dy = std::sin(a);
      const Point o = origin[col];
      const float front = flip ? 40.0f : 44.0f;
      Image cell(kCell, kCell);
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
          float px = x + 0.5f - o.x, py = y + 0.5f - o.y;
          float along = px * dx + py * dy, across = -px * dy + py * dx;
          // The curved front: a ring around a point behind the origin.
          float bx = along + 8, r = std::sqrt(bx * bx + across * across);
          float ang = std::fabs(std::atan2(across, bx));
          if (ang < 0.8f && r > front - 6 * ang && r < front + 7 - 8 * ang) {
            float depth = r - (front - 6 * ang);
            cell.set(x, y, depth < 1.5f ? pal("sky") : depth < 4.5f ? pal("white") : pal("cyan"));
            continue;
          }
          // Speed streaks between the companion and the front, gaps moving between the rows.
          for (int k = -1; k <= 1; ++k) {
            float lane = k * 7.0f;
            if (std::fabs(across - lane) < 0.75f && along > 14 + std::abs(k) * 4 && along < front - 2 &&
                int(along + flip * 5 + k * 3) % 12 < 8)
              cell.set(x, y, k == 0 ? pal("white") : pal("ice"));
          }
        }
      // Sparkles beside the trail.
      for (int i = 0; i < 4; ++i) {
        float al = 18 + i * 8 + flip * 4, ac = (i % 2 ? 1 : -1) * (9 + (i * 5 + flip * 3) % 6);
        int sx = int(o.x + dx * al - dy * ac), sy = int(o.y + dy * al + dx * ac);
        cell.set(sx, sy, pal("yellow"));
        cell.set(sx + 1, sy, pal("white"));
        cell.set(sx - 1, sy, pal("white"));
        cell.set(sx, sy + 1, pal("white"));
        cell.set(sx, sy - 1, pal("white"));
      }
      paste(sheet, cell, col * kCell, flip * kCell);
    }
  return sheet;
}

}  // namespace artgen
