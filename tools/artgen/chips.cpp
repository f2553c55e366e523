// Map chips: ground textures with their edges and corners, decorations and pieces of objects.
#include <algorithm>
#include <cmath>
#include <map>

#include "draw.h"
#include "palette.h"
#include "pixel_grid.h"
#include "world.h"

namespace artgen {

namespace {

// Sizes the share table in pixel_terrain, which is indexed by terrain value, so a kind used as a
// corner must have a value below count.
constexpr int kTerrains = int(Terrain::count);

// Terrain of a pixel of the chip: the corner terrain with the largest bilinear share wins (equal
// shares go to the later kind). Rows 8..15 belong to the chip below, from the two extra corners,
// so that walls and cliffs can draw their faces before their lower edge.
Terrain pixel_terrain(const ChipKey& k, int x, int y) {
  Terrain tl = k.corners[0], tr = k.corners[1], bl = k.corners[2], br = k.corners[3];
  // Moves into the chip below: its top corners are this chip's bottom ones. Row 10, for example,
  // becomes row 2 between bl, br and the two below corners.
  if (y >= 8) { tl = bl, tr = br, bl = k.below[0], br = k.below[1], y -= 8; }
  // Samples at pixel centres. For the border pixels at -1 and 8 the factors run slightly past 0
  // and 1 (-0.0625 and 1.0625), which extends the same blend one pixel outwards.
  float u = (x + 0.5f) / 8.0f, v = (y + 0.5f) / 8.0f;
  float w[kTerrains] = {};
  // Shares are added per kind, not per corner, so two corners of one terrain count together. At
  // pixel (0, 0) the top left corner alone has about 0.88.
  w[int(tl)] += (1 - u) * (1 - v);
  w[int(tr)] += u * (1 - v);
  w[int(bl)] += (1 - u) * v;
  w[int(br)] += u * v;
  int best = int(tl);
  for (Terrain t : {tl, tr, bl, br})
    if (w[int(t)] > w[best] || (w[int(t)] == w[best] && int(t) > best)) best = int(t);
  return Terrain(best);
}

// Decides which neighbours give water its bright shore line. Bridges are left out, so water
// running up to a bridge gets no such line there.
bool is_land(Terrain t) { return !is_water(t) && t != Terrain::bridge_ew && t != Terrain::bridge_ns; }

// Works out the terrain of the chip and its surroundings once, then lets colour() choose each
// pixel from that map. The border of one pixel lets edge tests work at the chip's sides, and the
// rows down to 15 let depth_below see a lower edge in the chip below. It keeps a reference to the
// key, which must outlive it.
struct Texturer {
  const ChipKey& key;
  Terrain t[10][17];  // [x + 1][y + 1] for x in -1..8, y in -1..15
  // Outside the evaluated area the nearest evaluated pixel stands in.
  Terrain at(int x, int y) const { return t[std::clamp(x, -1, 8) + 1][std::clamp(y, -1, 15) + 1]; }
  // The salt gives each use its own pattern. Salts stay well below 131, so variants do not share
  // seeds: variant 1 with salt 2 gives 133, out of reach of variant 0. Adding 16 keeps the
  // coordinates positive for the border pixels.
  float h(int x, int y, int salt) const { return hash_unit(key.variant * 131u + salt, x + 16, y + 16); }

  explicit Texturer(const ChipKey& k) : key(k) {
    for (int x = -1; x <= 8; ++x)
      for (int y = -1; y <= 15; ++y) t[x + 1][y + 1] = pixel_terrain(k, x, y);
  }

  bool any_neighbour(int x, int y, bool (*pred)(Terrain, Terrain)) const {
    Terrain c = at(x, y);
    return pred(c, at(x - 1, y)) || pred(c, at(x + 1, y)) || pred(c, at(x, y - 1)) || pred(c, at(x, y + 1));
  }
  // Rows of the same terrain below this pixel before another begins (up to 8).
  int depth_below(int x, int y) const {
    // A result of 0 means the next row already differs, and 8 means eight or more. From row 7, the
    // lowest one drawn, eight steps end exactly at row 15, the last one evaluated. Forest, hedge,
    // cliff and wall use this to place their front faces.
    Terrain c = at(x, y);
    int d = 0;
    while (d < 8 && y + d + 1 <= 15 && at(x, y + d + 1) == c) ++d;
    return d;
  }

  // In each case the order of the tests matters: the first that matches decides the pixel.
  // Outlines mostly come first so that the random texture cannot break them; grass is an
  // exception, where blades may interrupt the shore line.
  Colour colour(int x, int y) const {
    Terrain c = at(x, y);
    switch (c) {
      case Terrain::grass: {
        // Variants 2 and 3 are the darker patches of the meadow.
        float r = h(x, y, 1), dark = key.variant >= 2 ? 0.05f : 0.0f;
        // The limits are cumulative. Variants 0 and 1 give lime below 0.06 and forest up to 0.13;
        // with dark at 0.05 lime ends at 0.045 and forest reaches 0.18, so the patch turns darker.
        if (r < 0.06f - dark * 0.3f) return pal("lime");
        if (r < 0.13f + dark) return pal("forest");
        if (h(x, y + 1, 1) < 0.06f) return pal("forest");  // a shadow under each light blade
        if (is_water(at(x, y + 1)) || is_water(at(x + 1, y)) || is_water(at(x - 1, y)) || is_water(at(x, y - 1))) return pal("olive");
        return pal("green");
      }
      case Terrain::path: {
        // The ochre rim appears only where the path meets grass; against other terrains it runs on
        // without an edge.
        if (at(x - 1, y) == Terrain::grass || at(x + 1, y) == Terrain::grass || at(x, y - 1) == Terrain::grass || at(x, y + 1) == Terrain::grass) return pal("ochre");
        float r = h(x, y, 2);
        if (r < 0.08f) return pal("ochre");
        if (r < 0.12f) return pal("skin");
        if (r < 0.14f) return pal("wood");
        return pal("tan");
      }
      case Terrain::sand: {
        // A darker, wet-looking rim where the sand touches water, tested before the grains so that
        // it stays unbroken.
        if (is_water(at(x, y + 1)) || is_water(at(x, y - 1)) || is_water(at(x - 1, y)) || is_water(at(x + 1, y))) return pal("tan");
        float r = h(x, y, 3);
        if (r < 0.07f) return pal("tan");
        if (r < 0.10f) return pal("white");
        return pal("skin");
      }
      case Terrain::cobble: {
        // Flagstones 7 x 5 in staggered rows: light top-left edge, shaded lower-right edge.
        int row = (y + 16) / 5, sx = (x + 16 + (row % 2) * 3) % 7, sy = (y + 16) % 5;
        // The joint is part of the 7 x 5 cell, so the visible stone is 6 x 4. Pixel row 4 gives
        // 20, hence sy 0: a joint that starts stone row 4, which has no sideways shift.
        if (sx == 0 || sy == 0) return pal("grey");
        // Hashes the stone's number instead of the pixel, so a whole stone shares one value. Below
        // 0.2 it is grey throughout, from 0.2 to 0.3 it has a silver face with grey lower-right
        // edges, and above that both are silver.
        float r = hash_unit(key.variant + 30, (x + 16 + (row % 2) * 3) / 7, row);
        if (sx == 6 || sy == 4) return r < 0.3f ? pal("grey") : pal("silver");
        if (sy == 1 && sx == 1) return pal("ice");
        return r < 0.2f ? pal("grey") : pal("silver");
      }
      case Terrain::farmland: {
        // The furrows repeat every 4 rows, which divides the chip's 8, so they carry on unbroken
        // into the chip below.
        if (y % 4 == 0) return pal("bark");
        if (y % 4 == 1 && h(x, y, 5) < 0.25f) return pal("green");
        return y % 4 == 3 ? pal("tan") : pal("wood");
      }
      case Terrain::wheat: {
        if (y % 4 == 0) return (x % 2) ? pal("yellow") : pal("skin");
        if (x % 2 == 0) return pal("ochre");
        return h(x, y, 6) < 0.2f ? pal("yellow") : pal("tan");
      }
      case Terrain::swamp: {
        float blob = hash_unit(key.variant + 7, (x + 16) / 4, (y + 16) / 3);
        // blob is hashed per cell of 4 x 3 pixels, so a low value turns the whole cell into a
        // pool. Every fourth diagonal is left out, letting the ground show through.
        if (blob < 0.25f && (x + y) % 4 != 0) return (y % 3 == 0) ? pal("navy") : pal("teal");
        float r = h(x, y, 7);
        if (r < 0.15f) return pal("moss");
        if (r < 0.22f) return pal("forest");
        return pal("olive");
      }
      case Terrain::forest: {
        // The canopy of a dense wood: round crowns lit from the upper left over dark gaps; along
        // its lower edge the trunks show, and a dark line closes it off.
        if (at(x - 1, y) != Terrain::forest || at(x + 1, y) != Terrain::forest || at(x, y - 1) != Terrain::forest) return pal("ink");
        // Counted from the lower edge: 0 is the closing ink line, 1 to 3 are the trunks, and from
        // 4 upwards the crowns begin. A trunk fills columns 4 and 5 of the chip, where (x + 2) % 6
        // is 0 or 1.
        int d = depth_below(x, y);
        if (d < 4) {
          if (d == 0) return pal("ink");
          return ((x + 2) % 6 < 2) ? pal("bark") : pal("slate");
        }
        // Bit 0 of the variant moves the crowns 3 pixels right and bit 1 moves them 3 pixels down,
        // giving four layouts.
        int ox = (key.variant & 1) * 3, oy = (key.variant >> 1 & 1) * 3;
        // Two crowns with copies 8 pixels away, so that a crown cut by one side of the chip comes
        // back at the opposite side. Unshifted, the one at 6.5 reaches to about 9.2, and its copy
        // at -1.5 fills the first column. Dropping a copy would leave a cut crown at the seam
        // between chips of the same variant.
        for (Point cc : {Point{2.5f + ox, 2.5f + oy}, Point{6.5f + ox, 6.5f + oy}, Point{6.5f + ox - 8, 6.5f + oy},
                         Point{6.5f + ox, 6.5f + oy - 8}, Point{2.5f + ox + 8, 2.5f + oy}, Point{2.5f + ox, 2.5f + oy + 8},
                         Point{6.5f + ox - 8, 6.5f + oy - 8}, Point{2.5f + ox + 8, 2.5f + oy + 8}}) {
          float dx = x + 0.5f - cc.x, dy = y + 0.5f - cc.y;
          // 7.5 is the squared radius, about 2.7 pixels. The sum dx + dy is most negative at the
          // upper left, so it serves as the light: -3 gives green, 0 forest, 2 olive.
          if (dx * dx + dy * dy < 7.5f) {
            if (dx + dy < -2.6f) return pal("green");
            if (dx + dy < 1.2f) return pal("forest");
            return pal("olive");
          }
        }
        return pal("slate");
      }
      case Terrain::hedge: {
        // A clipped hedge: leafy top with a lit upper rim, a dark front face along its lower edge.
        if (at(x - 1, y) != Terrain::hedge || at(x + 1, y) != Terrain::hedge || at(x, y - 1) != Terrain::hedge) return pal("ink");
        int d = depth_below(x, y);
        if (d == 0) return pal("ink");
        // Rows 1 to 4 above the closing line are the front face, with a slate stripe in every
        // third column.
        if (d < 5) return (x % 3 == 0) ? pal("slate") : pal("olive");
        // The row above is known to be hedge from the outline test, so this catches exactly the
        // second row from the top, just inside the ink.
        if (at(x, y - 2) != Terrain::hedge) return pal("lime");
        float r = h(x, y, 14);
        if (r < 0.15f) return pal("lime");
        if (r < 0.45f) return pal("forest");
        return pal("green");
      }
      case Terrain::cliff: {
        // Rock: blocks of stone lit from the upper left on top; the last rows before the lower
        // edge are the dark cliff face with strata.
        if (at(x, y - 1) != Terrain::cliff || at(x - 1, y) != Terrain::cliff || at(x + 1, y) != Terrain::cliff) return pal("slate");
        // Rows 0 to 5 above the lower edge form the face and row 6 its bright lip; higher pixels
        // belong to the top. A cliff that ends within the rows evaluated thus shows its face even
        // when the edge lies in the chip below.
        int d = depth_below(x, y);
        if (d < 7) {
          if (d == 6) return pal("silver");
          // The strata step up one pixel for every three columns: columns 0 to 2 have them in rows
          // 0, 3 and 6, columns 3 to 5 in rows 2 and 5.
          if ((y + x / 3) % 3 == 0) return pal("slate");
          if (h(x, y, 8) < 0.1f) return pal("iron");
          return d < 2 ? pal("slate") : pal("stone");
        }
        int row = (y + 16) / 4, bx = (x + 16 + (row % 3) * 2) % 6, by = (y + 16) % 4;
        // One value per block of 6 x 4, taken from the block's number, so moss covers the whole
        // inside of a block while its lit and shaded edges stay stone. The shaded edge is tested
        // first and wins at corners where both meet.
        float r = hash_unit(key.variant + 9, (x + 16 + (row % 3) * 2) / 6, row);
        if (bx == 5 || by == 3) return pal("iron");
        if (bx == 0 || by == 0) return r < 0.5f ? pal("silver") : pal("grey");
        if (r < 0.15f) return pal("moss");
        return r < 0.55f ? pal("grey") : pal("iron");
      }
      case Terrain::wall: {
        // Wall top: grey blocks with battlements along the outer edge; the last rows before its
        // lower edge are the darker face of the wall.
        if (at(x, y - 1) != Terrain::wall || at(x - 1, y) != Terrain::wall || at(x + 1, y) != Terrain::wall) return pal("ink");
        int d = depth_below(x, y);
        if (d < 7) {
          if (d == 6) return pal("silver");
          // Bricks of 6 x 3 including their joints, every second row moved by half a brick.
          int row = y / 3, bx = (x + (row % 2) * 3) % 6;
          if (y % 3 == 0 || bx == 0) return pal("slate");
          return d == 0 ? pal("stone") : pal("iron");
        }
        // Blocks as wide as the chip, with every second row moved by half: the upright joint is at
        // column 0 in rows 0 to 3 and at column 4 in rows 4 to 7. Neighbouring wall chips
        // therefore continue the same bond.
        int row = y / 4, bx = (x + (row % 2) * 4) % 8;
        if (y % 4 == 0 || bx == 0) return pal("iron");
        if (y % 4 == 1 && bx == 1) return pal("silver");
        return hash_unit(key.variant + 20, (x + (row % 2) * 4) / 8 + 4, row + 4) < 0.3f ? pal("stone") : pal("grey");
      }
      case Terrain::water:
      case Terrain::deep: {
        bool deep = c == Terrain::deep;
        if (is_land(at(x - 1, y)) || is_land(at(x + 1, y)) || is_land(at(x, y - 1)) || is_land(at(x, y + 1))) return pal("ice");
        // Deep water next to shallow gets a one-pixel checkerboard of both colours to soften the
        // border. The shore line above takes precedence.
        if (deep && (at(x - 1, y) == Terrain::water || at(x + 1, y) == Terrain::water || at(x, y - 1) == Terrain::water || at(x, y + 1) == Terrain::water))
          return ((x + y) % 2) ? pal("sky") : pal("blue");
        // Short wave crests.
        int wx = (x + 16 + (y % 4 < 2 ? 0 : 3)) / 4, wy = (y + 16) / 2;
        // The hash is taken per cell of 4 x 2 pixels and only even rows are painted, so a crest is
        // a line one pixel high. Row 0 has cells at columns 0 to 3 and 4 to 7; in row 2 the shift
        // of 3 puts a cell at columns 1 to 4.
        if (hash_unit(key.variant + (deep ? 50 : 40), wx, wy) < 0.22f && y % 2 == 0) return deep ? pal("sky") : pal("cyan");
        return deep ? pal("blue") : pal("sky");
      }
      case Terrain::falls: {
        // (y + x * 3) / 3 equals x + y / 3, so each column falls into runs of three pixels with
        // one shade each, which reads as falling streaks.
        float r = hash_unit(key.variant + 60, x, (y + x * 3) / 3);
        if (x % 3 == 0) return r < 0.5f ? pal("cyan") : pal("ice");
        return r < 0.3f ? pal("white") : r < 0.7f ? pal("ice") : pal("cyan");
      }
      case Terrain::bridge_ew:
      case Terrain::bridge_ns: {
        bool ew = c == Terrain::bridge_ew;
        // Rails along the sides that face the water.
        Terrain a = ew ? at(x, y - 1) : at(x - 1, y), b = ew ? at(x, y + 1) : at(x + 1, y);
        // The second pixel inwards on each side, used for the inner part of the rail. At row 0 a
        // look two rows up is clamped to row -1, so it gives the same answer as one row up.
        Terrain a2 = ew ? at(x, y - 2) : at(x - 2, y), b2 = ew ? at(x, y + 2) : at(x + 2, y);
        if (a != c || b != c) return pal("bark");
        if (a2 != c) return pal("tan");
        if (b2 != c) return pal("wood");
        int along = ew ? x : y, across = ew ? y : x;
        // Planks are 4 pixels wide across the direction of travel: a dark gap, a light edge, then
        // two rows of wood. The dark spots below move with the plank number: at across 0 and 7 on
        // plank 0, at 6 on plank 1.
        if (along % 4 == 0) return pal("bark");
        if (along % 4 == 1) return pal("tan");
        return (across + along / 4) % 7 == 0 ? pal("bark") : pal("wood");
      }
      // A terrain without a case of its own is painted as plain green.
      default:
        return pal("green");
    }
  }
};

// ---- Objects: larger pictures that cover several chips ----

struct Mats {
  Material leaf{pal("green"), pal("forest"), pal("lime")};
  Material dark_leaf{pal("teal"), pal("forest"), pal("green")};
  Material light_leaf{pal("lime"), pal("green"), pal("white")};
  Material bark{pal("wood"), pal("bark"), pal("tan")};
  Material stone{pal("grey"), pal("iron"), pal("silver")};
  Material pale_stone{pal("silver"), pal("grey"), pal("white")};
  Material plaster{pal("skin"), pal("tan"), pal("white")};
  Material red_roof{pal("crimson"), pal("plum"), pal("rose")};
  Material blue_roof{pal("blue"), pal("indigo"), pal("sky")};
  Material gold{pal("yellow"), pal("ochre"), pal("white")};
  Material pumpkin{pal("orange"), pal("wood"), pal("yellow")};
  Material red{pal("crimson"), pal("plum"), pal("rose")};
  // The outline colour that the drawing functions hand to part() for each piece of an object.
  Colour ink = pal("ink");
};

// Marks the shadow an object casts; the chip darkens whatever ground lies under it.
constexpr Colour kShadow = 0xFE000001u;

// Draws straight into the picture, not through part(), so the shadow gets no outline. Call it
// before the object's pieces, which then cover the marker where they overlap it. The marker has to
// stay exactly kShadow, because draw_chip finds it by comparison.
void ground_shadow(Image& img, float cx, float cy, float rx, float ry) { fill_ellipse(img, cx, cy, rx, ry, kShadow); }

// The darker tone of a ground colour, for shadows.
Colour darker(Colour c) {
  static const std::pair<const char*, const char*> steps[] = {
      {"lime", "green"}, {"green", "forest"}, {"forest", "olive"}, {"olive", "slate"}, {"moss", "olive"},
      {"white", "ice"}, {"ice", "silver"}, {"silver", "grey"}, {"grey", "iron"}, {"iron", "stone"}, {"stone", "slate"},
      {"skin", "tan"}, {"tan", "ochre"}, {"ochre", "bark"}, {"wood", "bark"}, {"bark", "plum"}, {"yellow", "ochre"},
      {"cyan", "sky"}, {"sky", "blue"}, {"blue", "indigo"}, {"teal", "forest"}, {"navy", "indigo"}};
  // Goes one step down per call: lime becomes green, not forest. The table holds palette names, so
  // a changed palette colour is followed without touching the steps.
  for (auto& [from, to] : steps)
    if (c == pal(from)) return pal(to);
  // Colours without an entry end here, slate itself included, so a shadow over slate leaves it
  // unchanged.
  return pal("slate");
}

// Sizes are mostly fractions of the picture, so the same code draws the 4 x 5 chip young_apple and
// the 6 x 8 oak. The pieces go from back to front: shadow, trunk, crown, clumps, fruit.
void round_tree(Image& img, const Mats& M, const Material& leaf, bool fruit, const char* fruit_base = "crimson", const char* fruit_light = "rose") {
  const float w = img.width, h = img.height, cx = w / 2;
  ground_shadow(img, cx + 2, h - 4, w * 0.34f, 3.5f);
  part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx - 3, h * 0.5f}, {cx + 3, h * 0.5f}, {cx + 4, h - 3}, {cx - 4, h - 3}}, M.bark, 0.2f); });
  part(img, M.ink, [&](Image& l) {
    shade_ellipse(l, cx - w * 0.22f, h * 0.46f, w * 0.24f, h * 0.17f, leaf, 0);
    shade_ellipse(l, cx + w * 0.22f, h * 0.46f, w * 0.24f, h * 0.17f, leaf, 0);
    shade_ellipse(l, cx, h * 0.32f, w * 0.42f, h * 0.28f, leaf, 0.8f);
  });
  // Leaf clumps drawn over the crown so it does not read as one flat ball.
  for (int i = 0; i < 6; ++i) {
    // Six steps of 1.1 radians run from 0 to 5.5, a little short of a full turn, on a flattened
    // ring inside the crown. Each clump is a light pixel with a dark one diagonally below it.
    float a = i * 1.1f, r = w * 0.2f;
    float x = cx + std::cos(a) * r, y = h * 0.34f + std::sin(a) * r * 0.6f;
    img.set(int(x), int(y), leaf.highlight);
    img.set(int(x) + 1, int(y) + 1, leaf.shadow);
  }
  if (fruit)
    for (int i = 0; i < 7; ++i) {
      // The seed is fixed, so trees of the same size carry their fruit in the same places. For
      // hash values from 0 to 1 the spots lie within 0.35 of the width from the centre and between
      // 0.2 and 0.52 of the height.
      float x = cx + (hash_unit(3, i, 1) - 0.5f) * w * 0.7f, y = h * 0.2f + hash_unit(3, i, 2) * h * 0.32f;
      fill_rect(img, int(x), int(y), 2, 2, pal(fruit_base));
      img.set(int(x), int(y), pal(fruit_light));
    }
}

void pine_tree(Image& img, const Mats& M) {
  const float w = img.width, h = img.height, cx = w / 2;
  ground_shadow(img, cx + 2, h - 4, w * 0.36f, 3);
  part(img, M.ink, [&](Image& l) { fill_rect(l, int(cx - 2), int(h - 10), 4, 8, M.bark.shadow); });
  for (int i = 0; i < 3; ++i) {
    // Each tier starts lower and is wider than the one before. In a picture 64 pixels high the
    // tops are at 2, 14.8 and 27.6 and the bottoms at 28.8, 39.7 and 50.6, so they overlap, and
    // the later, lower tier is drawn over the upper one.
    float top = 2 + i * h * 0.2f, bottom = h * 0.45f + i * h * 0.17f, half = w * (0.26f + i * 0.1f);
    // A separate part() call per tier gives each its own outline; in one call the three would
    // merge into a single shape.
    part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx, top}, {cx + half, bottom}, {cx - half, bottom}}, M.dark_leaf, 0.1f); });
  }
}

void birch_tree(Image& img, const Mats& M) {
  const float w = img.width, h = img.height, cx = w / 2;
  ground_shadow(img, cx + 2, h - 4, w * 0.3f, 3);
  part(img, M.ink, [&](Image& l) {
    fill_rect(l, int(cx - 2), int(h * 0.35f), 4, int(h * 0.62f), pal("white"));
    // Bark marks every 5 rows, 2 pixels wide, switching between the left and right half of the
    // 4-pixel trunk. The crown is drawn afterwards and hides the upper ones.
    for (int y = int(h * 0.4f); y < h - 4; y += 5) fill_rect(l, int(cx - 2 + (y / 5) % 2 * 2), y, 2, 1, pal("ink"));
  });
  part(img, M.ink, [&](Image& l) {
    shade_ellipse(l, cx, h * 0.28f, w * 0.42f, h * 0.24f, M.light_leaf, 0.6f);
    shade_ellipse(l, cx + 3, h * 0.42f, w * 0.3f, h * 0.12f, M.light_leaf, 0);
  });
}

void palm_tree(Image& img, const Mats& M) {
  const float w = img.width, h = img.height, cx = w / 2;
  ground_shadow(img, cx + 4, h - 4, w * 0.3f, 3);
  part(img, M.ink, [&](Image& l) {
    for (int i = 0; i < 7; ++i) {
      // t runs from the foot to the top. The square makes the trunk bend more towards the top,
      // from cx + 4 to cx - 2, where the fronds start. At height 64 it ends near y 20.3 and the
      // fronds begin at 20.5; change both together.
      float t = i / 6.0f, x = cx + 4 - t * t * 6, y = h - 4 - t * (h * 0.62f);
      shade_ellipse(l, x, y, 3, 3.2f, Material{pal("tan"), pal("ochre"), pal("skin")}, 0);
    }
  });
  part(img, M.ink, [&](Image& l) {
    float tx = cx - 2, ty = h * 0.32f;
    for (int i = 0; i < 6; ++i) {
      // Angles run -2.8, -2.25, -1.7, then -0.55, 0 and 0.55: the extra 0.6 opens a gap between
      // the left and right fronds. Since y grows downwards, negative angles point up. Adding 6 at
      // the tip and taking 3 off at the middle makes a frond arch and droop.
      float a = -2.8f + i * 0.55f + (i > 2 ? 0.6f : 0), len = w * 0.48f;
      float ex = tx + std::cos(a) * len, ey = ty + std::sin(a) * len * 0.7f + 6;
      float mx = tx + std::cos(a) * len * 0.5f, my = ty + std::sin(a) * len * 0.5f - 3;
      fill_polygon(l, {{tx, ty}, {mx - std::sin(a) * 3, my}, {ex, ey}, {mx + std::sin(a) * 3, my + 3}}, i % 2 ? M.leaf.base : M.leaf.shadow);
    }
    fill_ellipse(l, tx, ty + 2, 3, 2.5f, pal("wood"));
  });
}

// Pieces that overlap rely on the order: the roof covers the top of the wall, and the door and
// windows go on the finished wall. The roof's material is all that tells the red house from the
// blue one.
void house(Image& img, const Mats& M, const Material& roof) {
  const float w = img.width, h = img.height;
  ground_shadow(img, w / 2 + 2, h - 4, w * 0.46f, 4);
  part(img, M.ink, [&](Image& l) { shade_polygon(l, {{6, h * 0.45f}, {w - 6, h * 0.45f}, {w - 6, h - 5}, {6, h - 5}}, M.plaster, 0.55f); });
  part(img, M.ink, [&](Image& l) { fill_rect(l, int(w * 0.72f), 4, 5, 12, pal("stone")); });  // chimney
  part(img, M.ink, [&](Image& l) {
    shade_polygon(l, {{w * 0.5f, 4}, {w - 1, h * 0.5f}, {1, h * 0.5f}}, roof, 0.55f);
    // Tile rows every 4 pixels, drawn across the full width but set only where the roof has
    // already painted, so they stop at its slopes. They have to follow the polygon on the same
    // layer.
    for (int y = 10; y < int(h * 0.5f); y += 4)
      for (int x = 0; x < int(w); ++x)
        if (!l.clear_at(x, y)) l.set(x, y, roof.shadow);
  });
  part(img, M.ink, [&](Image& l) { shade_polygon(l, {{w / 2 - 5, h - 19}, {w / 2 + 5, h - 19}, {w / 2 + 5, h - 5}, {w / 2 - 5, h - 5}}, M.bark, 0.4f); });
  img.set(int(w / 2 + 3), int(h - 12), pal("yellow"));
  for (float wx : {w * 0.2f, w * 0.7f})
    part(img, M.ink, [&](Image& l) {
      fill_rect(l, int(wx), int(h * 0.58f), 8, 7, pal("sky"));
      fill_rect(l, int(wx) + 3, int(h * 0.58f), 1, 7, pal("white"));
      fill_rect(l, int(wx), int(h * 0.58f) + 3, 8, 1, pal("white"));
      l.set(int(wx) + 1, int(h * 0.58f) + 1, pal("ice"));
    });
}

// Built from back to front: the roof covers the tops of the posts, the basin their feet, and the
// rope and bucket come last so that they hang in front of the water.
void well(Image& img, const Mats& M) {
  const float w = img.width, h = img.height, cx = w / 2;
  ground_shadow(img, cx + 1, h - 4, w * 0.45f, 3);
  part(img, M.ink, [&](Image& l) { fill_rect(l, 3, 8, 2, int(h - 16), M.bark.base); fill_rect(l, int(w - 5), 8, 2, int(h - 16), M.bark.base); });
  part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx, 1}, {w - 1, 10}, {1, 10}}, M.red_roof, 0.1f); });
  part(img, M.ink, [&](Image& l) {
    shade_ellipse(l, cx, h - 10, w * 0.44f, 7, M.stone, 0);
    fill_ellipse(l, cx, h - 13, w * 0.32f, 3, pal("navy"));
    for (int x = 2; x < int(w) - 2; x += 4) l.set(x, int(h - 8), pal("stone"));
  });
  part(img, M.ink, [&](Image& l) { draw_line(l, cx, 10, cx, h - 15, pal("tan")); fill_rect(l, int(cx) - 1, int(h - 17), 3, 3, pal("wood")); });
}

void windmill(Image& img, const Mats& M) {
  const float w = img.width, h = img.height, cx = w / 2;
  ground_shadow(img, cx + 3, h - 5, w * 0.4f, 4);
  part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx - 10, h * 0.3f}, {cx + 10, h * 0.3f}, {cx + 16, h - 4}, {cx - 16, h - 4}}, M.pale_stone, 0.4f); });
  part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx, h * 0.14f}, {cx + 13, h * 0.32f}, {cx - 13, h * 0.32f}}, M.red_roof, 0.1f); });
  part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx - 4, h - 16}, {cx + 4, h - 16}, {cx + 4, h - 4}, {cx - 4, h - 4}}, M.bark, 0.4f); });
  // The sails come after the body, cap and door because they turn in front of them. All four share
  // one layer and so one outline.
  part(img, M.ink, [&](Image& l) {
    float hx = cx, hy = h * 0.3f;
    for (int i = 0; i < 4; ++i) {
      // Four arms a quarter turn apart (1.5708 is half of pi), tilted by 0.6 so that none stands
      // upright or level.
      float a = 0.6f + i * 1.5708f, ca = std::cos(a), sa = std::sin(a);
      float len = w * 0.46f;
      thick_line(l, hx, hy, hx + ca * len, hy + sa * len, 0.8f, pal("bark"));
      // The sail: a lattice panel beside the arm.
      for (float t = 0.3f; t < 0.95f; t += 0.08f)
        draw_line(l, hx + ca * len * t, hy + sa * len * t, hx + ca * len * t - sa * 6, hy + sa * len * t + ca * 6, pal("ice"));
    }
    fill_ellipse(l, hx, hy, 2.5f, 2.5f, pal("wood"));
  });
}

void lighthouse(Image& img, const Mats& M) {
  const float w = img.width, h = img.height, cx = w / 2;
  ground_shadow(img, cx + 2, h - 4, w * 0.45f, 3);
  part(img, M.ink, [&](Image& l) {
    shade_polygon(l, {{cx - 7, h * 0.22f}, {cx + 7, h * 0.22f}, {cx + 12, h - 4}, {cx - 12, h - 4}}, M.pale_stone, 0.45f);
    for (int band = 0; band < 3; ++band) {
      // The bands start at 0.3, 0.52 and 0.74 of the height. They colour only pixels the body has
      // already covered and thus follow its taper; to the right of cx + 3 the darker tone keeps
      // the body's shading.
      int y0 = int(h * (0.3f + band * 0.22f));
      for (int y = y0; y < y0 + int(h * 0.09f); ++y)
        for (int x = 0; x < int(w); ++x)
          if (!l.clear_at(x, y)) l.set(x, y, x > cx + 3 ? pal("plum") : pal("crimson"));
    }
  });
  part(img, M.ink, [&](Image& l) { fill_rect(l, int(cx - 10), int(h * 0.2f), 20, 3, pal("iron")); });
  part(img, M.ink, [&](Image& l) {
    fill_rect(l, int(cx - 6), int(h * 0.08f), 12, int(h * 0.12f), pal("yellow"));
    fill_rect(l, int(cx - 4), int(h * 0.09f), 3, 4, pal("white"));
  });
  part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx, 1}, {cx + 8, h * 0.09f}, {cx - 8, h * 0.09f}}, M.red_roof, 0.1f); });
  part(img, M.ink, [&](Image& l) { fill_rect(l, int(cx - 3), int(h - 13), 6, 9, pal("wood")); });
}

void tower(Image& img, const Mats& M) {
  const float w = img.width, h = img.height, cx = w / 2;
  ground_shadow(img, cx + 3, h - 4, w * 0.46f, 4);
  part(img, M.ink, [&](Image& l) {
    shade_polygon(l, {{cx - 18, h * 0.16f}, {cx + 18, h * 0.16f}, {cx + 20, h - 4}, {cx - 20, h - 4}}, M.stone, 0.5f);
    // Courses every 6 rows, limited to the painted body. One pixel in nine along each line is left
    // out, so the joints look worn.
    for (int y = int(h * 0.2f); y < h - 4; y += 6)
      for (int x = 0; x < int(w); ++x)
        if (!l.clear_at(x, y) && (x + y) % 9 != 0) l.set(x, y, pal("iron"));
  });
  part(img, M.ink, [&](Image& l) {
    // Five battlements of 7 pixels with gaps of 2, from cx - 22 up to cx + 21. The band below
    // overlaps their feet on the same layer, so the top gets one common outline.
    for (int i = 0; i < 5; ++i) fill_rect(l, int(cx - 22 + i * 9), int(h * 0.05f), 7, 8, pal("silver"));
    fill_rect(l, int(cx - 22), int(h * 0.1f), 44, 6, pal("grey"));
  });
  for (float sy : {h * 0.32f, h * 0.56f}) fill_rect(img, int(cx - 1), int(sy), 3, 8, pal("slate"));
  part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx - 6, h - 18}, {cx + 6, h - 18}, {cx + 6, h - 4}, {cx - 6, h - 4}}, M.bark, 0.4f); });
  part(img, M.ink, [&](Image& l) { draw_line(l, cx, 1, cx, h * 0.06f, pal("bark")); fill_polygon(l, {{cx + 1, 1}, {cx + 10, 4}, {cx + 1, 7}}, pal("rose")); });
}

void castle_keep(Image& img, const Mats& M) {
  const float w = img.width, h = img.height, cx = w / 2;
  // The main hall.
  part(img, M.ink, [&](Image& l) {
    fill_rect(l, 30, int(h * 0.3f), int(w - 60), int(h * 0.7f) - 2, M.pale_stone.base);
    // Upright joints: one pixel every 12 columns, 3 rows above y, moved by 5 columns from course
    // to course so that they do not line up. The next loop adds the level joints.
    for (int y = int(h * 0.3f) + 4; y < h - 2; y += 6)
      for (int x = 30; x < w - 30; ++x) if ((x + (y / 6) * 5) % 12 != 0) {} else l.set(x, y - 3, M.pale_stone.shadow);
    for (int y = int(h * 0.3f) + 6; y < h - 2; y += 6) for (int x = 30; x < w - 30; ++x) l.set(x, y, M.pale_stone.shadow);
    // Battlements of 6 pixels with gaps of 4, standing on the hall's upper edge. The loop ends 34
    // pixels before the right side, matching the start on the left.
    for (int i = 0; 34 + i * 10 < w - 34; ++i) fill_rect(l, 34 + i * 10, int(h * 0.3f) - 6, 6, 6, M.pale_stone.base);
  });
  // Gate.
  part(img, M.ink, [&](Image& l) {
    fill_rect(l, int(cx - 12), int(h - 30), 24, 28, pal("bark"));
    fill_ellipse(l, cx, h - 30, 12, 8, pal("bark"));
    for (int x = int(cx - 10); x < cx + 10; x += 4) draw_line(l, x, h - 36, x, h - 3, pal("wood"));
  });
  // Banners beside the gate.
  for (float bx : {cx - 34, cx + 28})
    part(img, M.ink, [&](Image& l) {
      fill_polygon(l, {{bx, h * 0.42f}, {bx + 7, h * 0.42f}, {bx + 7, h * 0.72f}, {bx + 3.5f, h * 0.66f}, {bx, h * 0.72f}}, pal("pink"));
      fill_rect(l, int(bx + 2), int(h * 0.48f), 3, 3, pal("yellow"));
    });
  // Windows.
  for (float wx : {cx - 60, cx + 54, cx - 20, cx + 14})
    part(img, M.ink, [&](Image& l) { fill_rect(l, int(wx), int(h * 0.38f), 6, 10, pal("navy")); fill_ellipse(l, wx + 3, h * 0.38f, 3, 3, pal("navy")); l.set(int(wx) + 1, int(h * 0.4f), pal("sky")); });
  // Round towers with blue cones at both ends and one in the middle.
  for (float tx : {18.0f, w - 18, cx}) {
    // Comparing floats for equality works here because cx itself is one of the values in the list.
    bool mid = tx == cx;
    // The middle tower starts near the top of the picture and ends at 0.3 of the height, where the
    // hall begins. The side towers are wider and go down to the ground. Drawn after the hall, they
    // cover its ends: the left one reaches x 32 while the hall starts at 30.
    float top = mid ? 4 : h * 0.18f, half = mid ? 14 : 16;
    part(img, M.ink, [&](Image& l) {
      shade_polygon(l, {{tx - half + 2, top + 26}, {tx + half - 2, top + 26}, {tx + half - 2, mid ? h * 0.3f : h - 3}, {tx - half + 2, mid ? h * 0.3f : h - 3}}, M.pale_stone, 0.45f);
    });
    part(img, M.ink, [&](Image& l) { shade_polygon(l, {{tx, top}, {tx + half, top + 27}, {tx - half, top + 27}}, M.blue_roof, 0.1f); });
    part(img, M.ink, [&](Image& l) { draw_line(l, tx, top - 6, tx, top, pal("bark")); fill_polygon(l, {{tx + 1, top - 6}, {tx + 8, top - 4}, {tx + 1, top - 2}}, pal("pink")); });
    if (!mid) fill_rect(img, int(tx - 2), int(top + 36), 4, 8, pal("navy"));
  }
}

// Takes the kinds that have no function of their own in object_picture. A name without a branch
// here draws nothing and raises no error, so a new kind in object_kinds needs a branch in one of
// the two places.
void simple_object(Image& img, const Mats& M, const std::string& name) {
  const float w = img.width, h = img.height, cx = w / 2;
  if (name == "bush") {
    ground_shadow(img, cx + 1, h - 3, w * 0.42f, 2.5f);
    part(img, M.ink, [&](Image& l) { shade_ellipse(l, cx - 3, h - 7, 5, 4.5f, M.leaf, 0); shade_ellipse(l, cx + 3, h - 7, 5, 4.5f, M.leaf, 0); shade_ellipse(l, cx, h - 10, 5.5f, 4.5f, M.leaf, 0.6f); });
    img.set(int(cx - 3), int(h - 9), pal("rose"));
    img.set(int(cx + 3), int(h - 7), pal("rose"));
  } else if (name == "rock") {
    ground_shadow(img, cx + 1, h - 3, w * 0.42f, 2.5f);
    part(img, M.ink, [&](Image& l) { shade_ellipse(l, cx, h - 6, w * 0.38f, h * 0.3f, M.stone, 0.8f); });
  } else if (name == "boulder") {
    ground_shadow(img, cx + 2, h - 4, w * 0.44f, 3);
    part(img, M.ink, [&](Image& l) { shade_ellipse(l, cx, h * 0.58f, w * 0.42f, h * 0.36f, M.stone, 0.8f); });
    part(img, M.ink, [&](Image& l) { shade_ellipse(l, cx - 3, h * 0.34f, 4, 2.5f, Material{pal("moss"), pal("forest"), pal("lime")}, 0); });
  } else if (name == "grave") {
    ground_shadow(img, cx + 1, h - 3, w * 0.42f, 2.5f);
    part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx - 5, 7}, {cx + 5, 7}, {cx + 6, h - 4}, {cx - 6, h - 4}}, M.stone, 0.45f); shade_ellipse(l, cx, 8, 5, 5, M.stone, 0.6f); });
    fill_rect(img, int(cx - 1), 7, 2, 9, pal("stone"));
    fill_rect(img, int(cx - 3), 9, 6, 2, pal("stone"));
  } else if (name == "standing_stone") {
    ground_shadow(img, cx + 2, h - 3, w * 0.45f, 3);
    part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx - 5, 3}, {cx + 4, 1}, {cx + 7, h - 4}, {cx - 7, h - 4}}, M.stone, 0.35f); });
    // Six moss spots climb one row each while the column repeats after three, which gives two
    // short slanting streaks near the foot.
    for (int i = 0; i < 6; ++i) img.set(int(cx - 4 + i % 3), int(h - 8 - i), pal("moss"));
    fill_rect(img, int(cx - 1), 10, 2, 2, pal("cyan"));  // a faint rune
    img.set(int(cx), 13, pal("cyan"));
  } else if (name == "mushroom") {
    ground_shadow(img, cx + 1, h - 3, w * 0.4f, 2.5f);
    part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx - 3, h * 0.45f}, {cx + 3, h * 0.45f}, {cx + 4, h - 3}, {cx - 4, h - 3}}, M.plaster, 0.4f); });
    part(img, M.ink, [&](Image& l) {
      shade_ellipse(l, cx, h * 0.4f, w * 0.46f, h * 0.3f, M.red, 0.6f);
      for (auto [dx, dy] : {std::pair{-6, -3}, {3, -5}, {7, 0}, {-2, 1}}) fill_ellipse(l, cx + dx, h * 0.4f + dy, 1.6f, 1.4f, pal("white"));
    });
  } else if (name == "pumpkin") {
    part(img, M.ink, [&](Image& l) { shade_ellipse(l, cx, h - 6, w * 0.45f, 5, M.pumpkin, 0.6f); for (int x : {-3, 3}) draw_line(l, cx + x, h - 10, cx + x, h - 2, pal("wood")); });
    part(img, M.ink, [&](Image& l) { fill_rect(l, int(cx - 1), int(h - 13), 2, 3, pal("forest")); l.set(int(cx + 1), int(h - 13), pal("green")); });
  } else if (name == "pillar" || name == "broken_pillar") {
    ground_shadow(img, cx + 2, h - 3, w * 0.45f, 2.5f);
    bool broken = name == "broken_pillar";
    part(img, M.ink, [&](Image& l) {
      // The broken pillar has a slanted top, from y 10 at the left to y 6 just right of the
      // centre, where the whole one is level at y 5. It also goes without the capital drawn below.
      shade_polygon(l, {{cx - 5, broken ? 10.f : 5.f}, {cx + (broken ? 1 : 5), broken ? 6.f : 5.f}, {cx + 5, h - 5}, {cx - 5, h - 5}}, M.pale_stone, 0.4f);
      for (int x = int(cx - 3); x < cx + 5; x += 3) draw_line(l, x, broken ? 12 : 8, x, h - 7, pal("grey"));
    });
    part(img, M.ink, [&](Image& l) { fill_rect(l, int(cx - 7), int(h - 6), 14, 3, M.pale_stone.shadow); if (!broken) fill_rect(l, int(cx - 7), 2, 14, 3, M.pale_stone.base); });
  } else if (name == "cactus") {
    ground_shadow(img, cx + 1, h - 3, w * 0.4f, 2.5f);
    Material c{pal("green"), pal("teal"), pal("lime")};
    part(img, M.ink, [&](Image& l) {
      shade_polygon(l, {{cx - 3, 3}, {cx + 3, 3}, {cx + 3, h - 3}, {cx - 3, h - 3}}, c, 0.3f);
      // The arms are flat rectangles: the left one in the base tone and the right one in the
      // shadow tone, which keeps the light coming from the left.
      fill_rect(l, int(cx - 8), 9, 4, 7, c.base);
      fill_rect(l, int(cx - 8), 14, 6, 3, c.base);
      fill_rect(l, int(cx + 4), 6, 4, 6, c.shadow);
      fill_rect(l, int(cx + 2), 11, 6, 3, c.shadow);
    });
    img.set(int(cx), 2, pal("rose"));
  } else if (name == "sign") {
    ground_shadow(img, cx + 1, h - 3, 5, 2);
    part(img, M.ink, [&](Image& l) { fill_rect(l, int(cx - 1), 8, 3, int(h - 10), M.bark.shadow); });
    part(img, M.ink, [&](Image& l) {
      fill_polygon(l, {{2, 3}, {w - 4, 3}, {w - 1, 6.5f}, {w - 4, 10}, {2, 10}}, M.bark.base);
      draw_line(l, 4, 6, w - 6, 6, pal("bark"));
    });
  } else if (name == "fountain") {
    ground_shadow(img, cx + 2, h - 4, w * 0.46f, 3);
    part(img, M.ink, [&](Image& l) { shade_ellipse(l, cx, h - 10, w * 0.46f, 8, M.pale_stone, 0); fill_ellipse(l, cx, h - 12, w * 0.38f, 5, pal("sky")); });
    part(img, M.ink, [&](Image& l) { fill_rect(l, int(cx - 2), 8, 4, int(h - 20), M.pale_stone.base); fill_ellipse(l, cx, 8, 7, 3, M.pale_stone.base); });
    for (int i = 0; i < 5; ++i) { img.set(int(cx - 6 + i * 3), 4 + (i % 2) * 2, pal("ice")); img.set(int(cx - 7 + i * 3), int(h - 12), pal("white")); }
    fill_rect(img, int(cx - 1), 2, 2, 5, pal("cyan"));
  } else if (name == "stump") {
    ground_shadow(img, cx + 1, h - 3, w * 0.42f, 2.5f);
    part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx - 5, 6}, {cx + 5, 6}, {cx + 6, h - 3}, {cx - 6, h - 3}}, M.bark, 0.4f); fill_ellipse(l, cx, 6, 5, 2.5f, pal("tan")); l.set(int(cx), 6, pal("wood")); });
  } else if (name == "haybale") {
    ground_shadow(img, cx + 1, h - 3, w * 0.44f, 2.5f);
    part(img, M.ink, [&](Image& l) { shade_ellipse(l, cx, h - 7, w * 0.44f, 6, M.gold, 0); for (int x = 3; x < w - 3; x += 3) draw_line(l, x, h - 11, x + 1, h - 3, pal("ochre")); });
  } else if (name == "scarecrow") {
    part(img, M.ink, [&](Image& l) { fill_rect(l, int(cx - 1), 8, 2, int(h - 10), M.bark.shadow); fill_rect(l, 2, 13, int(w - 4), 2, M.bark.base); });
    part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx - 5, 12}, {cx + 5, 12}, {cx + 6, 24}, {cx - 6, 24}}, M.red, 0.4f); });
    // Head and hat come after the shirt and overlap its collar; the eyes are set last, directly on
    // the picture, so they get no outline.
    part(img, M.ink, [&](Image& l) { shade_ellipse(l, cx, 8, 4, 4, M.gold, 0); fill_polygon(l, {{cx - 7, 5}, {cx + 7, 5}, {cx, -1}}, pal("ochre")); });
    img.set(int(cx - 2), 8, pal("ink"));
    img.set(int(cx + 1), 8, pal("ink"));
  } else if (name == "castle_tower") {
    ground_shadow(img, cx + 3, h - 4, w * 0.44f, 3);
    part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx - 18, h * 0.3f}, {cx + 18, h * 0.3f}, {cx + 18, h - 4}, {cx - 18, h - 4}}, M.pale_stone, 0.45f); });
    // The body's sides are upright at cx - 18 and cx + 18, so the joints can be set by column
    // range without asking which pixels are covered.
    for (int y = int(h * 0.36f); y < h - 6; y += 6) for (int x = int(cx - 17); x < cx + 17; ++x) img.set(x, y, M.pale_stone.shadow);
    part(img, M.ink, [&](Image& l) { shade_polygon(l, {{cx, 3}, {cx + 22, h * 0.32f}, {cx - 22, h * 0.32f}}, M.blue_roof, 0.1f); });
    fill_rect(img, int(cx - 2), int(h * 0.45f), 4, 9, pal("navy"));
  } else if (name == "gate") {
    // The castle gate: an arch in a stretch of wall with a portcullis raised.
    part(img, M.ink, [&](Image& l) {
      // The wall fills the full width without a margin, so the gate can stand flush in a stretch
      // of wall.
      fill_rect(l, 0, 4, int(w), int(h - 4), M.pale_stone.base);
      for (int y = 8; y < h; y += 6) for (int x = 0; x < w; ++x) l.set(x, y, M.pale_stone.shadow);
      for (int i = 0; i * 10 < w; ++i) fill_rect(l, i * 10, 0, 6, 5, M.pale_stone.base);
    });
    part(img, M.ink, [&](Image& l) { fill_rect(l, int(cx - 14), int(h * 0.4f), 28, int(h * 0.6f), pal("slate")); fill_ellipse(l, cx, h * 0.4f, 14, 10, pal("slate")); });
    // The bars end at half the height, leaving the lower part of the dark opening free. They are
    // drawn directly on the picture, after the arch they hang in.
    for (int x = int(cx - 12); x < cx + 12; x += 4) draw_line(img, x, h * 0.3f, x, h * 0.5f, pal("iron"));
    draw_line(img, cx - 12, h * 0.5f, cx + 12, h * 0.5f, pal("iron"));
    for (float bx : {10.0f, w - 18}) fill_polygon(img, {{bx, 14}, {bx + 8, 14}, {bx + 8, 34}, {bx + 4, 30}, {bx, 34}}, pal("pink"));
  }
}

}  // namespace

// The position in this list is the object's number: object_index returns it, ChipKey::object
// carries it and object_picture caches by it. Inserting or moving an entry renumbers those after
// it. The two numbers are width and height in chips, so castle_keep is 36 by 22.
const std::vector<ObjectKind>& object_kinds() {
  static const std::vector<ObjectKind> kinds = {
      {"oak", 6, 8, {Terrain::grass}, true},
      {"pine", 5, 8, {Terrain::grass}, true},
      {"birch", 5, 8, {Terrain::grass}, true},
      {"apple_tree", 6, 7, {Terrain::grass}, true},
      {"pear_tree", 6, 7, {Terrain::grass}, true},
      {"young_apple", 4, 5, {Terrain::grass}, true},
      {"palm", 6, 8, {Terrain::sand, Terrain::grass}, true},
      {"bush", 3, 3, {Terrain::grass}, true},
      {"rock", 3, 2, {Terrain::grass, Terrain::sand, Terrain::path}, true},
      {"boulder", 4, 4, {Terrain::grass, Terrain::sand}, true},
      {"red_house", 12, 12, {Terrain::grass}, true},
      {"blue_house", 12, 12, {Terrain::grass}, true},
      {"well", 4, 5, {Terrain::grass, Terrain::cobble}, true},
      {"windmill", 12, 16, {Terrain::grass}, true},
      {"lighthouse", 7, 18, {Terrain::grass, Terrain::sand}, true},
      {"grave", 3, 4, {Terrain::grass}, true},
      {"standing_stone", 3, 6, {Terrain::grass}, true},
      {"mushroom", 5, 5, {Terrain::grass}, true},
      {"pumpkin", 3, 3, {Terrain::farmland, Terrain::grass}, true},
      {"tower", 10, 18, {Terrain::grass}, true},
      {"castle_keep", 36, 22, {Terrain::cobble}, true},
      {"castle_tower", 8, 12, {Terrain::grass, Terrain::cobble}, true},
      {"pillar", 3, 7, {Terrain::grass, Terrain::sand}, true},
      {"broken_pillar", 3, 5, {Terrain::grass, Terrain::sand}, true},
      {"cactus", 3, 5, {Terrain::sand}, true},
      {"sign", 3, 4, {Terrain::grass, Terrain::path}, true},
      {"fountain", 8, 6, {Terrain::cobble}, true},
      {"stump", 3, 3, {Terrain::grass}, true},
      {"haybale", 3, 3, {Terrain::grass, Terrain::wheat}, true},
      {"scarecrow", 3, 6, {Terrain::wheat, Terrain::farmland}, true},
      {"gate", 10, 8, {Terrain::wall, Terrain::cobble, Terrain::path}, true},
      // Trees standing out of the canopy of a dense wood.
      {"forest_pine", 5, 8, {Terrain::forest}, true},
      {"forest_oak", 6, 8, {Terrain::forest}, true},
  };
  return kinds;
}

int object_index(const std::string& name) {
  const auto& k = object_kinds();
  for (std::size_t i = 0; i < k.size(); ++i)
    if (k[i].name == name) return int(i);
  // draw_chip treats a negative object number as no object, so an unknown name passed on unchecked
  // yields bare ground.
  return -1;
}

// ChipKey::decal is a position in this list, and the name found there is the key draw_chip uses to
// look up the pixel grid. Keep the order and the spelling in step with both.
const std::vector<std::string>& decal_names() {
  static const std::vector<std::string> names = {"flower_red", "flower_yellow", "flower_white", "flower_blue", "flower_purple",
                                                 "pebbles", "tuft", "mushroom_small", "shell", "lily", "reeds"};
  return names;
}

namespace {
// Draws an object whole on first use and keeps it, since many chips are cut from one picture:
// castle_keep alone covers 36 x 22 = 792. The index must be a valid position in object_kinds; it
// is not checked here. The returned reference stays good, because a std::map does not move its
// entries when others are added.
const Image& object_picture(int index) {
  static std::map<int, Image> cache;
  auto it = cache.find(index);
  if (it != cache.end()) return it->second;
  const ObjectKind& k = object_kinds()[std::size_t(index)];
  Image img(k.w * kChip, k.h * kChip);
  Mats M;
  // Several kinds share one function and differ in material, fruit or just in size: forest_pine is
  // drawn like pine, and forest_oak is an oak in the darker leaf. Whatever is not named here goes
  // to simple_object.
  if (k.name == "oak") round_tree(img, M, M.leaf, false);
  else if (k.name == "apple_tree" || k.name == "young_apple") round_tree(img, M, M.leaf, true);
  else if (k.name == "pear_tree") round_tree(img, M, M.leaf, true, "yellow", "white");
  else if (k.name == "pine" || k.name == "forest_pine") pine_tree(img, M);
  else if (k.name == "forest_oak") round_tree(img, M, M.dark_leaf, false);
  else if (k.name == "birch") birch_tree(img, M);
  else if (k.name == "palm") palm_tree(img, M);
  else if (k.name == "red_house") house(img, M, M.red_roof);
  else if (k.name == "blue_house") house(img, M, M.blue_roof);
  else if (k.name == "well") well(img, M);
  else if (k.name == "windmill") windmill(img, M);
  else if (k.name == "lighthouse") lighthouse(img, M);
  else if (k.name == "tower") tower(img, M);
  else if (k.name == "castle_keep") castle_keep(img, M);
  else simple_object(img, M, k.name);
  // Black is the key colour of the chip sheet: nothing visible may use it.
  for (auto& p : img.pixels)
    if (p == 0x000000) p = pal("ink");
  // Stored only after the black pixels have been replaced, so later calls get the finished
  // picture.
  return cache.emplace(index, img).first->second;
}
}  // namespace

// Builds a chip in three layers: the ground from the terrain map, then the decal, then the piece
// of the object that falls on this chip. The order matters, since an object's shadow darkens
// whatever is already there, decal included.
Image draw_chip(const ChipKey& key) {
  Image chip(kChip, kChip);
  Texturer tx(key);
  for (int y = 0; y < kChip; ++y)
    for (int x = 0; x < kChip; ++x) chip.set(x, y, tx.colour(x, y));
  if (key.decal >= 0) paste(chip, grids[decal_names()[std::size_t(key.decal)]], 0, 0);
  if (key.object >= 0) {
    // object_x and object_y count chips inside the object. With chips of 8 pixels, (2, 1) cuts the
    // square that starts at pixel (16, 8) of the whole picture.
    const Image piece = crop(object_picture(key.object), key.object_x * kChip, key.object_y * kChip, kChip, kChip);
    for (int y = 0; y < kChip; ++y)
      for (int x = 0; x < kChip; ++x) {
        Colour c = piece.get(x, y);
        // The marker itself never reaches the chip: it is replaced by a darker tone of the pixel
        // below. Clear pixels leave the ground as it is.
        if (c == kShadow) chip.set(x, y, darker(chip.get(x, y)));
        else if (c != kClear) chip.set(x, y, c);
      }
  }
  return chip;
}

// Pixel (4, 4) lies just right of and below the true centre, so the shares are about 0.19, 0.25,
// 0.25 and 0.32. With four different corners the bottom right one wins; with grass above and water
// below it is water, 0.56 to 0.44.
Terrain chip_centre_terrain(const ChipKey& key) { return pixel_terrain(key, 4, 4); }

}  // namespace artgen
