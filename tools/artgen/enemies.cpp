// The enemies, 48 x 48 frames: soldiers A and B, the archer and the shield knight.
#include <cmath>

#include "draw.h"
#include "palette.h"
#include "sheets.h"

namespace artgen {

namespace {

// Builds the sprite sheets for the soldiers, the archer and the shield knight. Each sheet function
// loops over rows and columns, turns the column into a pose, draws one figure into an empty 48 x
// 48 cell and pastes that into its place. Rows 0 to 3 pass the row number straight on as the
// facing, so the facing numbers and the sheet layout must change together; row 4 holds the dazed
// frames with sparks drawn on top. Figures are built from back to front out of outlined parts, so
// the order of the drawing steps is the depth order.
constexpr int kCell = 48;
constexpr float kPi = 3.14159265f;

// Enemy rows: 0 down, 1 left, 2 right, 3 up. t is the head's turn to the right.
float turn_of(int facing) { return facing == 1 ? -1.0f : facing == 2 ? 1.0f : 0.0f; }
// Unit step on the screen for a facing, with y pointing down. The facing indexes the table
// directly and must be 0 to 3; the companions number their facings in another order.
Point dir_of(int facing) {
  const Point d[4] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}};
  return d[facing];
}

enum class Eyes { open, crosses, none };

// Draws straight onto the picture and not through part, since an ink outline would swamp features
// of two or three pixels. For a front view cx is the middle between the eyes; for a side view
// shift moves the eye toward the facing.
void draw_eyes(Image& img, float cx, float ey, float t, Eyes eyes, Colour ink, float spread = 4, float shift = 5) {
  for (int s = -1; s <= 1; s += 2) {
    // In profile the eye on the far side is dropped: with t = 1 the pass for s = -1 is skipped. A
    // soldier facing front with cx 24 and spread 3.5 gets eyes starting at columns 19 and 26.
    if (t != 0 && s == -int(t)) continue;
    int ex = int(cx + t * shift + s * (t != 0 ? 1 : spread)) - 1, y = int(ey);
    if (eyes == Eyes::open) {
      fill_rect(img, ex, y, 2, 3, ink);
      img.set(ex, y, pal("white"));
    } else if (eyes == Eyes::crosses) {
      for (int i = 0; i < 3; ++i) { img.set(ex + i - 1, y + i, ink); img.set(ex + 1 - i, y + i, ink); }
    }
  }
}

void draw_sparks(Image& img, int phase) {
  for (int i = 0; i < 6; ++i) {
    float a = i * kPi / 3 + phase * 0.5f;
    // Radii alternate between 17 and 20 around the circle, and the next phase swaps them while the
    // angle turns by half a radian, so successive columns flicker.
    float r = 17 + (i + phase) % 2 * 3;
    float x = 24 + std::cos(a) * r, y = 24 + std::sin(a) * r * 0.9f;
    draw_line(img, x - 2, y - 2, x + 1, y, pal("yellow"));
    draw_line(img, x + 1, y, x - 1, y + 3, pal("yellow"));
    img.set(int(x), int(y), pal("white"));
  }
}

// The flash behind a stunned or defeated enemy: it reads as a hit at a glance. Its spikes turn a
// little from frame to frame, so the blinking frames flicker.
void draw_hit_flash(Image& img, int phase) {
  draw_burst(img, 24, 25, 16, phase % 2 ? 23.5f : 22.0f, 8, phase * 0.4f, pal("yellow"), pal("white"), pal("ink"));
}

// ---- Soldiers ----

struct SoldierLook {
  Material tunic, plume, metal, skin, boot, blade;
  Colour ink;
};

// Team 0 is red and every other value gives blue. Metal, skin, boots and blade are common to both.
SoldierLook soldier_look(int team) {
  Material metal{pal("silver"), pal("iron"), pal("white")};
  Material skin{pal("skin"), pal("tan"), pal("white")};
  Material boot{pal("wood"), pal("bark"), pal("tan")};
  Material blade{pal("ice"), pal("silver"), pal("white")};
  if (team == 0) return {{pal("crimson"), pal("plum"), pal("rose")}, {pal("rose"), pal("crimson"), pal("pink")}, metal, skin, boot, blade, pal("ink")};
  return {{pal("blue"), pal("indigo"), pal("sky")}, {pal("sky"), pal("blue"), pal("cyan")}, metal, skin, boot, blade, pal("ink")};
}

// Offsets are in screen direction, so a positive bob lowers the figure. The boots ignore bob and
// squash and stay on the ground; the sign of step chooses which foot leads.
struct SoldierPose {
  float bob = 0, step = 0;
  int sword = 0;  // 0 held at rest, 1 raised, 2 swung forward, 3 swept low
  Eyes eyes = Eyes::open;
  float squash = 0;
};

// The hand and tip must differ, because the guard's direction is divided by the blade's length.
void draw_sword(Image& img, const SoldierLook& L, Point hand, Point tip) {
  part(img, L.ink, [&](Image& l) {
    thick_line(l, hand.x, hand.y, tip.x, tip.y, 0.9f, L.blade.base);
    draw_line(l, hand.x, hand.y, tip.x, tip.y, L.blade.highlight);
    float dx = tip.x - hand.x, dy = tip.y - hand.y, len = std::sqrt(dx * dx + dy * dy);
    // The blade's direction turned by a quarter and scaled to 3 pixels. For the resting blade, (2,
    // -12), this gives about (2.96, 0.49), a nearly level guard.
    float px = -dy / len * 3, py = dx / len * 3;
    thick_line(l, hand.x + px, hand.y + py, hand.x - px, hand.y - py, 0.8f, pal("yellow"));
  });
}

void draw_soldier(Image& img, const SoldierLook& L, int facing, const SoldierPose& p) {
  const float t = turn_of(facing);
  const bool back = facing == 3;
  const Point F = dir_of(facing);
  // Squash lowers the body by up to 4 pixels per unit, and the head by a further 3 below, so a
  // squashed figure sinks onto its boots: 0.5 lowers the body by 2 and the head by 3.5.
  const float cx = 24, b = p.bob + p.squash * 4;
  // Sword hand on the soldier's right: screen left for a back view, screen right otherwise.
  const float side = back ? -1.0f : (t != 0 ? t : 1.0f);
  Point hand{cx + side * 9, 31 + b};
  Point tip{hand.x + 2 * side, hand.y - 12};
  // Raised in profile, the blade tilts back over the head: facing right with b = 0, the hand is at
  // (30, 22) and the tip at (20, 8).
  if (p.sword == 1) hand = {cx + side * 6, 22 + b}, tip = {cx + side * 4 - F.x * 8, 8 + b - F.y * 2};
  // The factor (F.x == 0) is 1 for front and back views and 0 in profile, so the sideways offset
  // applies just where the facing has no x part. The comma assigns hand first, so tip is measured
  // from the new hand: facing right, (34, 30) leads to (48, 27).
  if (p.sword == 2) hand = {cx + F.x * 10 + side * 4 * (F.x == 0), 30 + b + F.y * 6}, tip = {hand.x + F.x * 14 + side * 6 * (F.x == 0), hand.y + F.y * 12 - (F.x != 0 ? 3 : 0)};
  // The negative side terms carry the sword across the body. Facing down, the hand moves from x 28
  // in the swing to 22, and the tip from 34 to 12.
  if (p.sword == 3) hand = {cx + F.x * 8 - side * 2 * (F.x == 0), 33 + b + F.y * 5}, tip = {hand.x + F.x * 12 - side * 10 * (F.x == 0), hand.y + 7 + F.y * 8};
  // Seen from the back the resting sword is behind the body; a raised or swung one is above it.
  const bool sword_behind = back && p.sword == 0;
  if (sword_behind) draw_sword(img, L, hand, tip);

  // Boots.
  for (int s = -1; s <= 1; s += 2) {
    // In profile the stride shows sideways, and from the front or back as a height difference.
    // Facing right, step 1 puts the feet at x 17 and 31, and step -1 brings them in to 23 and 25.
    float fx = cx + s * 4 + (t != 0 ? t * p.step * s * 3 : 0), fy = 42 + (t == 0 ? p.step * s * 1.2f : 0);
    part(img, L.ink, [&](Image& l) { shade_ellipse(l, fx, fy, 3.5f, 2.5f, L.boot, 0); });
  }
  // Tunic with a belt.
  part(img, L.ink, [&](Image& l) {
    shade_ellipse(l, cx, 33 + b, 9.5f * (1 + p.squash * 0.2f), 8 * (1 - p.squash * 0.2f), L.tunic, 0.8f);
    // The layer holds nothing but the tunic so far, so the clear_at test trims the belt to the
    // tunic's width at that height, squashed or not.
    for (int x = 14; x < 34; ++x)
      if (!l.clear_at(x, int(35 + b))) { l.set(x, int(35 + b), pal("tan")); l.set(x, int(36 + b), pal("ochre")); }
    if (!back) l.set(int(cx + t * 3), int(35 + b), pal("yellow"));
  });
  // Hands.
  for (int s = -1; s <= 1; s += 2) {
    if (t != 0 && s == -int(t)) continue;
    // In profile the remaining hand is the sword hand. In the other views the free hand moves
    // against the foot on its own side, as step enters with the opposite sign.
    Point h = (s == int(side)) ? hand : Point{cx + s * 10, 32 + b - p.step * s};
    part(img, L.ink, [&](Image& l) { fill_ellipse(l, h.x, h.y, 2.5f, 2.5f, L.skin.base); });
  }
  // Head and helmet.
  const float hy = 18 + b + p.squash * 3;
  // The shadow level of -0.25, far below the default, keeps most of the face in plain skin tone.
  // The helmet comes later and covers its upper part.
  if (!back) part(img, L.ink, [&](Image& l) { shade_ellipse(l, cx + t * 1.5f, hy + 3, 9, 7.5f, L.skin, 0, -0.25f); });
  part(img, L.ink, [&](Image& l) {
    // Plume on top of the helmet.
    shade_ellipse(l, cx - t * 3, hy - 9, 3 + std::fabs(t) * 2, 4, L.plume, 0);
  });
  part(img, L.ink, [&](Image& l) {
    if (back) {
      shade_ellipse(l, cx, hy, 10, 9, L.metal, 0.7f);
    } else {
      // This dome ends at about hy + 2.5 and leaves the lower face free for the eyes at hy + 5,
      // whereas the back view covers the whole head.
      shade_ellipse(l, cx - t * 1, hy - 4, 10.5f, 6.5f, L.metal, 0.7f);
      fill_rect(l, int(cx - 10 - t), int(hy + 1), 21, 2, L.metal.shadow);  // brim
      if (t != 0) fill_ellipse(l, cx - t * 6, hy + 3, 4, 5, L.metal.base);  // neck guard
    }
  });
  if (!back) {
    draw_eyes(img, cx + t * 1.5f, hy + 5, t, p.eyes, L.ink, 3.5f);
    if (p.eyes == Eyes::open) fill_rect(img, int(cx + t * 6) - 1, int(hy + 9), 2, 1, pal("plum"));
  }
  // Drawn last so that the blade passes over hands and head; sword_behind makes sure the sword is
  // drawn once, either here or before the boots.
  if (!sword_behind) draw_sword(img, L, hand, tip);
}

// ---- Archer ----

void draw_archer(Image& img, int facing, int pose, Eyes eyes, float squash) {
  // pose 0 rest, 1 bow raised, 2 half drawn, 3 fully drawn, 4 released.
  const Material cloak{pal("teal"), pal("forest"), pal("lime")};
  const Material hood{pal("forest"), pal("slate"), pal("teal")};
  const Material skin{pal("skin"), pal("tan"), pal("white")};
  const Material bow{pal("wood"), pal("bark"), pal("tan")};
  const Colour ink = pal("ink");
  const float t = turn_of(facing);
  const bool back = facing == 3;
  const Point F = dir_of(facing);
  const float cx = 24, b = squash * 4;

  // The bow is held out toward the facing; drawing pulls the string back toward the body.
  const float reach = pose == 0 ? 6.0f : 11.0f;
  // Position for the aiming poses: (30, 38) facing down, (35, 32) facing right. The resting pose
  // replaces it on the next line with a place beside the body.
  Point grip{cx + F.x * reach + (F.x == 0 ? 6 : 0), 32 + b + F.y * (pose == 0 ? 2 : 6)};
  if (pose == 0) grip = {cx + (t != 0 ? t * 7 : 9), 32 + b};
  // The facing turned by a quarter, so an aimed bow stands square to the shot: level when facing
  // down or up, upright in profile. A resting bow is upright in every view.
  Point across{-F.y, F.x};
  if (pose == 0) across = {0, 1};
  const float draw_back = pose == 2 ? 4.0f : pose == 3 ? 8.0f : 0.0f;
  auto bow_part = [&](Image& l) {
    // A curved limb through the grip, bending away from the archer.
    for (int i = -10; i <= 10; ++i) {
      float u = i / 10.0f;
      // The bend is 4 pixels at the middle and 0 at the tips, so the wood bows forward while the
      // undrawn string runs close to the grip point.
      float bend = (1 - u * u) * 4;
      Point d = pose == 0 ? Point{1, 0} : F;
      float x = grip.x + across.x * i + d.x * bend, y = grip.y + across.y * i + d.y * bend;
      fill_ellipse(l, x, y, 1.1f, 1.1f, bow.base);
    }
  };
  // Goes straight onto the picture after the bow's part, so the string and arrow lie over the bow
  // and stay one-pixel lines without ink around them.
  auto string_part = [&](Image& l) {
    Point d = pose == 0 ? Point{1, 0} : F;
    Point e0{grip.x + across.x * 10 - d.x * 0.5f, grip.y + across.y * 10 - d.y * 0.5f};
    Point e1{grip.x - across.x * 10 - d.x * 0.5f, grip.y - across.y * 10 - d.y * 0.5f};
    // Facing right and fully drawn, the grip at (35, 32) gives a nock at (27, 32). The arrowhead
    // stays 6 pixels ahead of the grip, so the visible shaft grows from 6 to 10 to 14.
    Point nock{grip.x - d.x * draw_back, grip.y - d.y * draw_back};
    draw_line(l, e0.x, e0.y, nock.x, nock.y, pal("ice"));
    draw_line(l, e1.x, e1.y, nock.x, nock.y, pal("ice"));
    if (pose == 2 || pose == 3 || pose == 1) {
      // The arrow on the string.
      Point head{grip.x + d.x * 6, grip.y + d.y * 6};
      draw_line(l, nock.x, nock.y, head.x, head.y, pal("wood"));
      fill_ellipse(l, head.x, head.y, 1.3f, 1.3f, pal("silver"));
    }
  };
  const bool bow_behind = back;
  // From behind, the bow is on the far side of the archer, so it goes first and the cloak and hood
  // cover it.
  if (bow_behind) { part(img, ink, bow_part); string_part(img); }

  for (int s = -1; s <= 1; s += 2)
    part(img, ink, [&](Image& l) { fill_ellipse(l, cx + s * 4, 43, 3.5f, 2.2f, bow.shadow); });
  // Cloak.
  part(img, ink, [&](Image& l) {
    // The shoulders sink with b while the hem stays at 42, so squash shortens the cloak without
    // moving it off the ground.
    shade_polygon(l, {{cx - 6, 22 + b}, {cx + 6, 22 + b}, {cx + 12, 42}, {cx - 12, 42}}, cloak, 0.4f);
  });
  // Hood with the face in its shadow.
  const float hy = 17 + b + squash * 3;
  part(img, ink, [&](Image& l) {
    shade_ellipse(l, cx - t, hy, 11, 10, hood, 0.6f);
    fill_polygon(l, {{cx - 4 - t * 4, hy - 6}, {cx - t * 9, hy - 16}, {cx + 4 - t * 4, hy - 6}}, hood.base);  // point of the hood
    if (!back) {
      // The darker oval reaches about 2.5 pixels higher than the skin drawn over it, which leaves
      // a band of shade under the hood's edge.
      fill_ellipse(l, cx + t * 3, hy + 2, 7 - std::fabs(t) * 1.5f, 6, skin.shadow);
      fill_ellipse(l, cx + t * 3, hy + 3, 6 - std::fabs(t) * 1.5f, 4.5f, skin.base);
    }
  });
  // The centre is already moved by t * 3 to follow the face, so shift is just 0.5 here instead of
  // the default 5.
  if (!back) draw_eyes(img, cx + t * 3, hy + 2, t, eyes, ink, 2.5f, 0.5f);
  // Hands: one on the grip, one on the string.
  if (pose > 0) {
    Point d = F;
    part(img, ink, [&](Image& l) {
      fill_ellipse(l, grip.x, grip.y, 2.2f, 2.2f, skin.base);
      // Uses the same draw_back as the nock in string_part, so the hand follows the string; change
      // the two together.
      fill_ellipse(l, grip.x - d.x * draw_back, grip.y - d.y * draw_back + (F.x != 0 ? 1 : 0), 2.2f, 2.2f, skin.base);
    });
  }
  if (!bow_behind) { part(img, ink, bow_part); string_part(img); }
  if (pose == 4) {
    // The string still hums after the shot.
    Point d = F;
    for (int i = 1; i <= 3; ++i) img.set(int(grip.x - d.x * (2 + i) + across.x * (i % 2 ? 2 : -2)), int(grip.y - d.y * (2 + i) + across.y * (i % 2 ? 2 : -2)), pal("white"));
  }
}

// ---- Shield knight ----

void draw_shield_knight(Image& img, int facing, float bob, Eyes eyes, float squash) {
  const Material armour{pal("grey"), pal("stone"), pal("silver")};
  const Material shield{pal("navy"), pal("indigo"), pal("sky")};
  const Material rim{pal("yellow"), pal("ochre"), pal("white")};
  const Colour ink = pal("ink");
  const float t = turn_of(facing);
  const bool back = facing == 3;
  const float cx = 24, b = bob + squash * 4;

  auto big_shield = [&](Image& l, float sx, float sy, float w) {
    std::vector<Point> p = {{sx - w, sy - 12}, {sx + w, sy - 12}, {sx + w, sy + 2}, {sx, sy + 12}, {sx - w, sy + 2}};
    fill_polygon(l, p, rim.shadow);
    std::vector<Point> q = {{sx - w + 2, sy - 10}, {sx + w - 2, sy - 10}, {sx + w - 2, sy + 1}, {sx, sy + 9}, {sx - w + 2, sy + 1}};
    shade_polygon(l, q, shield, 0.3f);
    // A gold emblem: a cross on the shield.
    if (w > 6) {
      fill_rect(l, int(sx - 1), int(sy - 8), 3, 13, rim.base);
      fill_rect(l, int(sx - 5), int(sy - 4), 11, 3, rim.base);
      l.set(int(sx - 1), int(sy - 8), rim.highlight);
    }
  };
  if (back) part(img, ink, [&](Image& l) { big_shield(l, cx, 33 + b, 11); });
  for (int s = -1; s <= 1; s += 2)
    part(img, ink, [&](Image& l) { shade_ellipse(l, cx + s * 6, 43, 4.5f, 2.5f, armour, 0); });
  part(img, ink, [&](Image& l) { shade_ellipse(l, cx, 33 + b, 13 * (1 + squash * 0.2f), 9 * (1 - squash * 0.2f), armour, 0.8f); });
  const float hy = 20 + b + squash * 3;
  part(img, ink, [&](Image& l) {
    shade_ellipse(l, cx, hy, 11, 10, armour, 0.8f);
    fill_polygon(l, {{cx - 2, hy - 9}, {cx, hy - 15}, {cx + 2, hy - 9}}, pal("crimson"));
  });
  if (!back) {
    // Visor slit.
    fill_rect(img, int(cx - 7 + t * 3), int(hy + 1), 14 - int(std::fabs(t) * 4), 3, pal("slate"));
    if (eyes == Eyes::open) { img.set(int(cx - 3 + t * 4), int(hy + 2), pal("yellow")); img.set(int(cx + 3 + t * 4), int(hy + 2), pal("yellow")); }
    if (eyes == Eyes::crosses) draw_eyes(img, cx + t * 3, hy + 1, t, Eyes::crosses, pal("white"), 3.5f);
  }
  if (!back && eyes == Eyes::crosses) {
    // Hit: the shield has slipped down to his side, so the dazed face shows.
    part(img, ink, [&](Image& l) { big_shield(l, cx + 14, 35, 7); });
  } else if (!back) {
    float sx = cx + t * 9, w = t != 0 ? 5.0f : 11.0f;
    part(img, ink, [&](Image& l) { big_shield(l, sx, 34 + b, w); });
  }
}

}  // namespace

Image make_soldier(int team) {
  const SoldierLook L = soldier_look(team);
  Image sheet(7 * kCell, 5 * kCell);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 7; ++col) {
      SoldierPose p;
      // Columns: 0 and 1 idle (1 is also the walk's middle), 2 and 3 walking steps, 4 to 6 attack.
      if (col == 1) p.bob = 1;
      if (col == 2) p.step = -1, p.bob = -1;
      if (col == 3) p.step = 1, p.bob = -1;
      if (col >= 4) p.sword = col - 3;
      Image cell(kCell, kCell);
      draw_soldier(cell, L, row, p);
      paste(sheet, cell, col * kCell, row * kCell);
    }
  // Row 4: stunned and defeated, squashed with crossed eyes and sparks. Columns 0 to 3 face down,
  // up, right and left (the defeat picks them by the last facing); 4 to 6 are further flicker frames.
  const int facing_of[7] = {0, 3, 2, 1, 0, 2, 1};
  for (int col = 0; col < 7; ++col) {
    SoldierPose p;
    p.eyes = Eyes::crosses;
    p.squash = col % 2 ? 0.5f : 0.35f;
    p.sword = 0;
    Image cell(kCell, kCell);
    draw_hit_flash(cell, col);
    draw_soldier(cell, L, facing_of[col], p);
    draw_sparks(cell, col);
    paste(sheet, cell, col * kCell, 4 * kCell);
  }
  return sheet;
}

Image make_archer() {
  Image sheet(5 * kCell, 5 * kCell);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) {
      Image cell(kCell, kCell);
      // Column 0 rests, 1 raises the bow (also the second waiting frame), 2 and 3 draw, 4 looses.
      draw_archer(cell, row, col, Eyes::open, 0);
      paste(sheet, cell, col * kCell, row * kCell);
    }
  // Row 4: shaken by the shock field (two frames) and defeated.
  for (int col = 0; col < 5; ++col) {
    Image cell(kCell, kCell);
    draw_hit_flash(cell, col);
    draw_archer(cell, col == 1 ? 2 : 0, 0, Eyes::crosses, col % 2 ? 0.4f : 0.25f);
    draw_sparks(cell, col);
    paste(sheet, cell, col * kCell, 4 * kCell);
  }
  return sheet;
}

Image make_shield_enemy() {
  Image sheet(2 * kCell, 5 * kCell);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 2; ++col) {
      Image cell(kCell, kCell);
      draw_shield_knight(cell, row, float(col), Eyes::open, 0);
      paste(sheet, cell, col * kCell, row * kCell);
    }
  for (int col = 0; col < 2; ++col) {
    Image cell(kCell, kCell);
    draw_hit_flash(cell, col);
    draw_shield_knight(cell, 0, 0, Eyes::crosses, col ? 0.4f : 0.25f);
    draw_sparks(cell, col);
    paste(sheet, cell, col * kCell, 4 * kCell);
  }
  return sheet;
}

}  // namespace artgen
