// The gallery's pictures, drawn in code with the game art tool's shape helpers and its palette.
#include <cmath>
#include <string>

#include "assetgen.h"
#include "bmp_writer.h"
#include "draw.h"
#include "palette.h"

namespace gallery_assets {

using namespace artgen;

namespace {

constexpr float kPi = 3.14159265f;

// A 3 x 5 pixel font for the digits and a few capitals, scaled up when drawn.
const char* glyph(char c) {
  switch (c) {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001010010010";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case 'A': return "010101111101101";
    case 'C': return "111100100100111";
    case 'D': return "110101101101110";
    case 'K': return "101110100110101";
    case 'P': return "111101111100100";
    case 'R': return "110101110101101";
    case 'U': return "101101101101111";
    default: return "000000000000000";
  }
}

void draw_text(Image& img, int x, int y, const std::string& text, int scale, Colour c) {
  for (char ch : text) {
    const char* g = glyph(ch);
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 3; ++i)
        if (g[j * 3 + i] == '1') fill_rect(img, x + i * scale, y + j * scale, scale, scale, c);
    x += 4 * scale;
  }
}

Colour mix(Colour a, Colour b, float t) {
  auto ch = [&](int shift) {
    float va = float((a >> shift) & 0xFF), vb = float((b >> shift) & 0xFF);
    return Colour(std::lround(va + (vb - va) * t)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

// The busy picture the effects are drawn over: diagonal colour bands, a checker, rings and a
// grid of lines, so that every kind of mixing and distortion shows.
Image busy_picture() {
  const char* bands[] = {"crimson", "orange", "yellow", "lime", "teal", "sky", "blue", "purple",
                         "pink", "rose"};
  Image img(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      int band = ((x + y) / 40) % 10;
      Colour c = pal(bands[band]);
      // Lighter and darker checks over the bands.
      if (((x / 50) + (y / 50)) % 2 == 0) c = mix(c, pal("white"), 0.25f);
      img.set(x, y, c);
    }
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 6; ++i) {
      float cx = 70.0f + i * 132.0f, cy = 80.0f + j * 148.0f;
      fill_ellipse(img, cx, cy, 34, 34, pal("ink"));
      fill_ellipse(img, cx, cy, 28, 28, pal(((i + j) % 2) ? "ice" : "yellow"));
      fill_ellipse(img, cx, cy, 16, 16, pal(((i + j) % 2) ? "navy" : "crimson"));
    }
  for (int x = 0; x < 800; x += 25) draw_line(img, float(x), 0, float(x), 599, pal("plum"));
  for (int y = 0; y < 600; y += 25) draw_line(img, 0, float(y), 799, float(y), pal("plum"));
  return img;
}

// Four 64 x 64 sprites side by side on black (the key): a blob creature, a star, a gem, a sprout.
Image sprite_sheet() {
  Image sheet(256, 64);
  const Colour ink = pal("ink");
  part(sheet, ink, [&](Image& l) {
    shade_ellipse(l, 32, 36, 24, 22, {pal("sky"), pal("blue"), pal("ice")});
    fill_ellipse(l, 14, 16, 6, 8, pal("sky"));
    fill_ellipse(l, 50, 16, 6, 8, pal("sky"));
  });
  fill_ellipse(sheet, 24, 32, 4, 5, pal("white"));
  fill_ellipse(sheet, 40, 32, 4, 5, pal("white"));
  fill_ellipse(sheet, 25, 33, 2, 3, ink);
  fill_ellipse(sheet, 41, 33, 2, 3, ink);
  fill_ellipse(sheet, 32, 46, 5, 2, pal("rose"));
  // The star: ten points alternating between two radii.
  std::vector<Point> star;
  for (int k = 0; k < 10; ++k) {
    float r = (k % 2 == 0) ? 30.0f : 13.0f;
    float a = -kPi / 2 + k * kPi / 5;
    star.push_back({96 + r * std::cos(a), 34 + r * std::sin(a)});
  }
  part(sheet, ink, [&](Image& l) { shade_polygon(l, star, {pal("yellow"), pal("orange"), pal("white")}); });
  // The gem.
  std::vector<Point> gem = {{160, 6}, {186, 26}, {160, 60}, {134, 26}};
  part(sheet, ink, [&](Image& l) { shade_polygon(l, gem, {pal("rose"), pal("crimson"), pal("white")}); });
  draw_line(sheet, 134, 26, 186, 26, pal("pink"));
  fill_rect(sheet, 150, 14, 4, 4, pal("white"));
  // The sprout: a stem, two leaves and a pot.
  part(sheet, ink, [&](Image& l) {
    fill_polygon(l, {{206, 44}, {234, 44}, {230, 62}, {210, 62}}, pal("wood"));
    thick_line(l, 220, 44, 220, 22, 2.0f, pal("forest"));
  });
  part(sheet, ink, [&](Image& l) {
    shade_ellipse(l, 208, 18, 12, 7, {pal("green"), pal("forest"), pal("lime")});
    shade_ellipse(l, 232, 14, 12, 7, {pal("lime"), pal("green"), pal("white")});
  });
  return sheet;
}

// Red is the strength: Shadow darkens by it, Displace pulls rows by it. Black stays outside.
Image shadow_map() {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
      if (d < 1.0f) img.set(x, y, Colour(std::lround(40 + 215 * (1 - d))) << 16 | 0x0808);
    }
  return img;
}

Image heat_map() {
  Image img(160, 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 160; ++x) {
      float v = 0.5f + 0.5f * std::sin(x * 0.15f + y * 0.08f) * std::cos(y * 0.2f);
      img.set(x, y, Colour(std::lround(16 + 239 * v)) << 16 | 0x0810);
    }
  return img;
}

// The texture of the rotations and the tunnel: 128 x 128 tiles of colour with a ring motif, no
// black pixel (Rotate keys on 0).
Image texture() {
  Image img(128, 128);
  const char* names[] = {"navy", "teal", "purple", "crimson"};
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      int q = (x / 64) + 2 * (y / 64);
      Colour c = pal(names[q]);
      if (((x / 16) + (y / 16)) % 2) c = mix(c, pal("white"), 0.35f);
      img.set(x, y, c);
    }
  for (int q = 0; q < 4; ++q) {
    float cx = 32.0f + 64 * (q % 2), cy = 32.0f + 64 * (q / 2);
    fill_ellipse(img, cx, cy, 18, 18, pal("yellow"));
    fill_ellipse(img, cx, cy, 11, 11, pal("ink"));
    fill_ellipse(img, cx, cy, 5, 5, pal("white"));
  }
  return img;
}

// The page viewer's tile (64 x 48) and the row effects' tile.
Image tile() {
  Image img(64, 48, pal("indigo"));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x + y) % 16 < 2 || (x - y + 64) % 16 < 2) img.set(x, y, pal("navy"));
  fill_ellipse(img, 32, 24, 6, 6, pal("sky"));
  return img;
}

// A tall page (800 x 1800) with a ruler every 100 rows, so its scrolling shows.
Image page() {
  Image img(800, 1800);
  for (int y = 0; y < 1800; ++y) {
    Colour c = mix(pal("ice"), pal("tan"), y / 1800.0f);
    for (int x = 80; x < 720; ++x) img.set(x, y, c);
  }
  for (int y = 0; y < 1800; y += 100) {
    fill_rect(img, 80, y, 640, 3, pal("ink"));
    draw_text(img, 100, y + 16, std::to_string(y), 6, pal("navy"));
    for (int k = 0; k < 5; ++k)
      fill_rect(img, 300, y + 20 + k * 14, 380 - 50 * (k % 3), 6, pal("grey"));
  }
  for (int y = 0; y < 1800; ++y) {
    img.set(80, y, pal("ink"));
    img.set(719, y, pal("ink"));
  }
  return img;
}

// The pattern of screen effect type 0: ten 64 x 48 frames, a diamond growing until the tenth
// frame covers it all; black is the key.
Image effect_pattern() {
  Image img(640, 48);
  for (int k = 0; k < 10; ++k)
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        float d = std::fabs(x - 31.5f) / 32.0f + std::fabs(y - 23.5f) / 24.0f;
        if (d <= (k + 1) / 5.0f) img.set(64 * k + x, y, ((x / 8 + y / 8) % 2) ? pal("indigo") : pal("purple"));
      }
  return img;
}

// The curtain screen effect types 1 to 12 lay over the screen (through object 1).
Image curtain() {
  Image img(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      float fold = 0.5f + 0.5f * std::sin(x * 2 * kPi / 40.0f);
      img.set(x, y, mix(pal("bark"), pal("crimson"), fold));
    }
  fill_rect(img, 0, 0, 800, 30, pal("ochre"));
  fill_rect(img, 0, 26, 800, 4, pal("yellow"));
  fill_rect(img, 0, 570, 800, 30, pal("ochre"));
  draw_text(img, 310, 270, "KU", 16, pal("yellow"));
  return img;
}

// The picture pack's pictures: cards of 160 x 120, each its own colour and number.
Image card(int n) {
  const char* face[] = {"sky", "lime", "orange", "pink"};
  const char* edge[] = {"navy", "forest", "bark", "purple"};
  Image img(160, 120, pal(edge[n]));
  fill_rect(img, 6, 6, 148, 108, pal(face[n]));
  draw_text(img, 58, 30, std::to_string(n + 1), 12, pal("ink"));
  draw_text(img, 12, 96, "PACK", 3, pal("ink"));
  return img;
}

}  // namespace

bool write_pictures(const std::string& out, std::string& error) {
  struct Item {
    std::string name;
    Image img;
  };
  const Item items[] = {
      {"busy.bmp", busy_picture()}, {"sprites.bmp", sprite_sheet()}, {"shadow.bmp", shadow_map()},
      {"heat.bmp", heat_map()},     {"texture.bmp", texture()},     {"tile.bmp", tile()},
      {"page.bmp", page()},         {"pattern.bmp", effect_pattern()},
      {"curtain.bmp", curtain()},
  };
  for (const Item& item : items)
    if (!write_bmp(out + "/" + item.name, item.img, BmpEncoding::rgb24, error)) return false;
  for (int n = 0; n < 4; ++n)
    if (!write_bmp(out + "/cards/CARD" + std::to_string(n + 1) + ".BMP", card(n), BmpEncoding::rgb24, error))
      return false;
  return true;
}

}  // namespace gallery_assets
