// The princess: 96 x 96 frames, eight facings, standing, walking and the three-frame action.
#include <cmath>

#include "draw.h"
#include "palette.h"
#include "pixel_grid.h"
#include "sheets.h"

namespace artgen {

namespace {

constexpr int kCell = 96;
constexpr float kPi = 3.14159265f;

// Facing rows: 0 down, 1 right, 2 up, 3 left, 4 down-right, 5 up-right, 6 down-left, 7 up-left.
const Point kFacing[8] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0.707f, 0.707f}, {0.707f, -0.707f}, {-0.707f, 0.707f}, {-0.707f, -0.707f}};

struct Pose {
  int bob = 0;          // whole body lowered by this many pixels
  float step = 0;       // -1 left foot forward .. +1 right foot forward
  int action = -1;      // -1 none, 0 wind-up, 1 swing, 2 full sweep
};

struct Look {
  Material skin, hair, dress, cape, shoe, gold;
  Colour ink, eye, white, blush, mouth;
};

Look look() {
  return {{pal("skin"), pal("tan"), pal("white")},
          {pal("yellow"), pal("tan"), pal("white")},
          {pal("pink"), pal("purple"), pal("skin")},
          {pal("crimson"), pal("plum"), pal("rose")},
          {pal("crimson"), pal("plum"), pal("rose")},
          {pal("yellow"), pal("ochre"), pal("white")},
          pal("ink"), pal("navy"), pal("white"), pal("rose"), pal("plum")};
}

// The wand she swings: a gold rod with a star at its tip.
void draw_wand(Image& img, const Look& L, Point hand, Point tip) {
  part(img, L.ink, [&](Image& l) {
    thick_line(l, hand.x, hand.y, tip.x, tip.y, 1.0f, L.gold.shadow);
    draw_line(l, hand.x, hand.y - 1, tip.x, tip.y - 1, L.gold.base);
  });
  part(img, L.ink, [&](Image& l) {
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i) {
      float a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 2.2f : 5.0f;
      star.push_back({tip.x + std::cos(a) * r, tip.y + std::sin(a) * r});
    }
    fill_polygon(l, star, L.gold.base);
    l.set(int(tip.x) - 1, int(tip.y) - 1, L.gold.highlight);
  });
}

void draw_princess(Image& img, int facing, const Pose& pose) {
  const Look L = look();
  const Point F = kFacing[facing];
  const bool back = F.y < -0.1f;
  const bool side = std::fabs(F.y) < 0.1f;
  const float t = F.x;  // how far the face is turned to the right (-1 .. 1)
  const float b = float(pose.bob);
  const float cx = 48;

  // The contact side of the action lies a quarter turn clockwise from the facing.
  const Point C{-F.y, F.x};
  Point hand{cx + C.x * 11 + F.x * 4, 64 + b + C.y * 6 + F.y * 3};
  Point tip{};
  bool wand = pose.action >= 0;
  if (pose.action == 0) tip = {cx - C.x * 16 - F.x * 4, 44 + b - C.y * 8};
  if (pose.action == 1) tip = {cx + F.x * 24, 60 + b + F.y * 14};
  if (pose.action == 2) tip = {cx + C.x * 30 + F.x * 6, 60 + b + C.y * 22};
  if (pose.action == 0) hand = {cx - C.x * 10, 56 + b - C.y * 4};
  if (pose.action == 1) hand = {cx + F.x * 12, 62 + b + F.y * 6};
  const bool wand_behind = wand && (back || (pose.action == 0 && F.y > 0.1f && false));

  if (wand && wand_behind) draw_wand(img, L, hand, tip);

  // Cape behind the body (in front of it when seen from the back).
  auto cape = [&](Image& l) {
    float sx = -t * 5;
    std::vector<Point> p = {{cx - 9 + sx * 0.3f, 53 + b}, {cx + 9 + sx * 0.3f, 53 + b},
                            {cx + 15 + sx, 80 + b}, {cx + sx, 83 + b}, {cx - 15 + sx, 80 + b}};
    shade_polygon(l, p, L.cape, 0.3f);
  };
  if (!back) part(img, L.ink, cape);

  // Feet: the forward foot is lower (front and back views) or further ahead (side views).
  for (int s = -1; s <= 1; s += 2) {
    float fwd = pose.step * s;  // +1 for the forward foot
    float fx = cx + s * (side ? 2.5f : 5.0f) + (side ? t * fwd * 8 : t * fwd * 3);
    float fy = 84 + (side ? -std::fabs(fwd) * 2.0f + 2.0f : fwd * 3.0f * (back ? -1 : 1));
    if (side && s == (t > 0 ? -1 : 1)) { part(img, L.ink, [&](Image& l) { shade_ellipse(l, fx, fy, 4.5f, 2.8f, L.shoe, 0.8f); }); continue; }
    part(img, L.ink, [&](Image& l) { shade_ellipse(l, fx, fy, 4.5f, 2.8f, L.shoe, 0.8f); });
  }

  // Skirt and bodice.
  part(img, L.ink, [&](Image& l) {
    std::vector<Point> skirt = {{cx - 8, 58 + b}, {cx + 8, 58 + b}, {cx + 17, 80 + b}, {cx + 12, 83 + b}, {cx - 12, 83 + b}, {cx - 17, 80 + b}};
    shade_polygon(l, skirt, L.dress, 0.45f);
    // A white frill along the hem.
    for (int x = int(cx - 16); x <= int(cx + 16); ++x)
      for (int y = int(78 + b); y <= int(83 + b); ++y)
        if (!l.clear_at(x, y) && l.clear_at(x, y + 1)) { l.set(x, y, L.white); l.set(x, y - 1, (x % 3) ? L.white : L.dress.base); }
    shade_ellipse(l, cx, 59 + b, 8.5f, 7, L.dress, 0.7f);
  });
  if (back) part(img, L.ink, cape);

  // Arms with puffed sleeves; a far arm is hidden in side views.
  for (int s = -1; s <= 1; s += 2) {
    if (side && s == (t > 0 ? -1 : 1)) continue;
    // The arms swing against the feet: the arm on the side of the forward foot goes back.
    float swing = pose.action < 0 ? pose.step * s * 3.5f : 0;
    float ax = cx + s * 10 + (side ? t * 2 - t * swing : 0), ay = 63 + b + (side ? -std::fabs(swing) * 0.4f : swing);
    bool holding = wand && ((C.x * s > 0.1f) || (side && s == (t > 0 ? 1 : -1)));
    if (holding) { ax = hand.x; ay = hand.y; }
    part(img, L.ink, [&](Image& l) { shade_ellipse(l, cx + s * 8.5f + (side ? t * 2 : 0), 55 + b, 4.5f, 4, L.dress, 0.6f); });
    part(img, L.ink, [&](Image& l) { shade_ellipse(l, ax, ay, 3, 3, L.skin, 0); });
  }

  // Hair behind the head: a large golden mass and two locks at the sides.
  const float hy = 36 + b;
  part(img, L.ink, [&](Image& l) {
    shade_ellipse(l, cx - t * (side ? 5 : 2), hy + 3, side ? 17.5f : 18.5f, 17, L.hair, 0, 0.15f);
    if (!side) {
      shade_ellipse(l, cx - 15 - t * 3, hy + 14, 5.5f, 10, L.hair, 0);
      shade_ellipse(l, cx + 15 - t * 3, hy + 14, 5.5f, 10, L.hair, 0);
    } else {
      shade_ellipse(l, cx - t * 13, hy + 10, 8, 14, L.hair, 0);
    }
    if (back) shade_ellipse(l, cx, hy + 16, 13, 9, L.hair, 0);
  });
  // Face.
  if (!back) {
    // In side views the face stands clear of the hair, toward where she looks.
    const float face_dx = t * (side ? 6.0f : 2.0f);
    part(img, L.ink, [&](Image& l) { shade_ellipse(l, cx + face_dx, hy + 2, side ? 14.5f : 16, 14.5f, L.skin, 0, -0.25f); });
    // Bangs: a cap of hair over the forehead with a scalloped lower edge.
    part(img, L.ink, [&](Image& l) {
      shade_ellipse(l, cx + t * (side ? 0 : 1), hy - 7, 17.5f, 9, L.hair, 0.6f);
      // From the side the bangs fall only over the back of the forehead, clear of the eye.
      for (int i = -2; i <= 2; ++i) {
        if (side && i * t > 0) continue;
        fill_ellipse(l, cx + t * 4 + i * 6.5f, hy + (side ? 0.5f : 1.5f), 3.2f, 2.4f + (i % 2 ? 0.8f : 0), L.hair.base);
      }
      if (side) shade_ellipse(l, cx - t * 12, hy + 1, 6, 10, L.hair, 0);
    });
    // Eyes, blush and mouth, shifted toward the side she looks to.
    for (int s = -1; s <= 1; s += 2) {
      if (std::fabs(t) > 0.9f && s == (t > 0 ? -1 : 1)) continue;
      int ex = int(cx + t * (side ? 11 : 8) + s * (6.0f - std::fabs(t) * 2.0f)) - 1, ey = int(hy + 4);
      fill_rect(img, ex, ey, 3, 6, L.ink);
      fill_rect(img, ex, ey + 3, 3, 2, L.eye);
      img.set(ex, ey + 1, L.white);
      img.set(ex + 1, ey + 1, L.white);
      fill_rect(img, ex - 1 + (s > 0 ? 1 : 0), ey + 7, 3, 1, L.blush);
    }
    int mx = int(cx + t * (side ? 13 : 9));
    fill_rect(img, mx - 1, int(hy + 12), 2, 1, L.mouth);
  } else {
    // Seen from the back: all hair, with a bow.
    part(img, L.ink, [&](Image& l) { shade_ellipse(l, cx - t * 3, hy, 17, 15.5f, L.hair, 0.7f); });
    // Turned to one side, her cheek and ear show past the hair on that side.
    if (std::fabs(t) > 0.1f) {
      part(img, L.ink, [&](Image& l) {
        shade_ellipse(l, cx + t * 17, hy + 6, 3.5f, 6, L.skin, 0);
        l.set(int(cx + t * 18), int(hy + 8), L.blush);
      });
    }
    part(img, L.ink, [&](Image& l) {
      float bx = cx - t * 8;
      fill_polygon(l, {{bx, hy + 9}, {bx - 7, hy + 5}, {bx - 7, hy + 13}}, L.cape.base);
      fill_polygon(l, {{bx, hy + 9}, {bx + 7, hy + 5}, {bx + 7, hy + 13}}, L.cape.base);
      fill_ellipse(l, bx, hy + 9, 2, 2, L.cape.highlight);
    });
  }
  // The crown sits on top of the head.
  const Image& crown = grids["crown"];
  paste(img, crown, int(cx - crown.width / 2.0f + (back ? -t * 2 : t * 2)), int(hy - 21));

  if (wand && !wand_behind) draw_wand(img, L, hand, tip);

  // The full sweep leaves a bright arc from the facing round to the contact side.
  if (pose.action == 2) {
    float a = std::atan2(F.y, F.x);
    arc_band(img, cx, 56 + b, 44, 41, a - 0.2f, a + kPi / 2 + 0.35f, pal("cyan"));
    arc_band(img, cx, 56 + b, 41, 38, a - 0.1f, a + kPi / 2 + 0.3f, pal("white"));
    arc_band(img, cx, 56 + b, 38, 36, a + 0.3f, a + kPi / 2 + 0.2f, pal("ice"));
  }
}

}  // namespace

Image make_princess() {
  Image sheet(9 * kCell, 8 * kCell);
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 9; ++col) {
      Pose p;
      if (col == 1) p.bob = 1;
      if (col >= 2 && col <= 5) {
        int k = col - 2;  // played 0 1 2 3 2 1: left foot forward through to right foot forward
        p.step = -1.0f + 2.0f * k / 3.0f;
        p.bob = (k == 1 || k == 2) ? -1 : 0;
      }
      if (col >= 6) p.action = col - 6;
      Image cell(kCell, kCell);
      draw_princess(cell, row, p);
      paste(sheet, cell, col * kCell, row * kCell);
    }
  return sheet;
}

}  // namespace artgen
