// Shape primitives for drawing sprites: filled ellipses and polygons, lines, shading and outlines.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "image.h"

namespace artgen {

// A material is drawn in three tones: base, shadow (away from the light) and a small highlight.
struct Material {
  Colour base;
  Colour shadow;
  Colour highlight;
};

struct Point {
  float x;
  float y;
};

void fill_rect(Image& img, int x, int y, int w, int h, Colour c);
// Pixel (x, y) is inside when its centre lies inside the ellipse.
void fill_ellipse(Image& img, float cx, float cy, float rx, float ry, Colour c);
// Ellipse lit from the top left as if it were a dome: shadow on the lower right, a highlight spot
// on the upper left. highlight_size 0 draws no highlight.
void shade_ellipse(Image& img, float cx, float cy, float rx, float ry, const Material& m,
                   float highlight_size = 1.0f, float shadow_level = 0.28f);
void fill_polygon(Image& img, const std::vector<Point>& pts, Colour c);
// Polygon shaded by a straight light edge: pixels right of / below the polygon's centre line
// by more than shadow_from (in 0..1 of the half width) get the shadow tone.
void shade_polygon(Image& img, const std::vector<Point>& pts, const Material& m, float shadow_from = 0.35f);
void draw_line(Image& img, float x0, float y0, float x1, float y1, Colour c);
void thick_line(Image& img, float x0, float y0, float x1, float y1, float radius, Colour c);
// Ring of the given thickness between two ellipses, limited to angles a0..a1 (radians, 0 = right,
// clockwise on screen since y points down).
void arc_band(Image& img, float cx, float cy, float r_out, float r_in, float a0, float a1, Colour c);

// Every clear pixel that touches a drawn pixel (4-neighbourhood) becomes the outline colour.
void outline(Image& img, Colour c);
// Draws one part into its own layer, outlines it and lays it over dst: parts drawn later overlap
// earlier ones with their own outline, which keeps the inner shapes readable.
void part(Image& dst, Colour outline_colour, const std::function<void(Image&)>& draw);

// A jagged impact flash behind a hit figure: a star of `points` spikes between radii r_in and
// r_out around (cx, cy), outlined, in the outer colour with a smaller star of the inner colour.
void draw_burst(Image& img, float cx, float cy, float r_in, float r_out, int points, float turn,
                Colour outer, Colour inner, Colour outline_colour);

// Deterministic hash of integers, for scattering and variants.
std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t c);
float hash_unit(std::uint32_t a, std::uint32_t b, std::uint32_t c);  // 0 <= v < 1

}  // namespace artgen
