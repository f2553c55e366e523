// Cell pictures: writing them, and reading back from the back buffer which cell is drawn where.
#include "cell_pictures.h"

#include <cstring>
#include <sstream>

#include "graphics/display.h"
#include "ku/draw.h"
#include "ku/headless.h"

namespace cells {

namespace {

// Channel values are multiples of 8 so that they survive a 16-bit back buffer: red is the sheet,
// green the column, blue the row, with 16 added to the row on a cell's border.
std::uint32_t colour_of(int sheet, int col, int row, bool border) {
  const std::uint32_t r = static_cast<std::uint32_t>(sheet) * 8;
  const std::uint32_t g = static_cast<std::uint32_t>(col) * 8;
  const std::uint32_t b = static_cast<std::uint32_t>(row + (border ? 16 : 0)) * 8;
  return (r << 16) | (g << 8) | b;
}

// The top five bits of a channel of a raw back-buffer pixel.
int channel(std::uint32_t raw, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  int bits = 0;
  while ((mask >> (shift + bits)) & 1u) ++bits;
  const std::uint32_t v = (raw & mask) >> shift;
  return static_cast<int>(bits >= 5 ? v >> (bits - 5) : v << (5 - bits));
}

struct Picture {
  const char* name;
  int sheet;
  int w, h;            // picture size
  int cell_w, cell_h;  // grid
  bool corner;         // loaded with the corner key: its top-left pixel is magenta
};

constexpr Picture kPictures[] = {
    {"en.BMP", kSmallRing, 152, 152, 152, 152, false},
    {"en1.BMP", kLargeRing, 300, 300, 300, 300, false},
    {"m_cp.bmp", kChips, 640, 80, 8, 8, false},
    {"waku.BMP", kFrame, 800, 600, 800, 600, false},
    {"biribiri.bmp", kField, 250, 250, 250, 250, false},
    {"g_a1.bmp", kSwingVertical, 48, 32, 48, 32, false},
    {"g_a2.bmp", kSwingHorizontal, 32, 48, 32, 48, false},
    {"Ya.bmp", kArrows, 48, 12, 12, 12, false},
    {"atya.bmp", kArcher, 240, 240, 48, 48, false},
    {"tate1.bmp", kShield, 96, 240, 48, 48, false},
    {"enemy00_00.bmp", kSoldierA, 336, 240, 48, 48, true},
    {"enemy00_01.bmp", kSoldierB, 336, 240, 48, 48, true},
    {"princess.bmp", kPrincess, 864, 768, 96, 96, true},
    {"damenzu1_00.bmp", kCompanion0, 504, 336, 56, 56, true},
    {"damenzu1_01.bmp", kCompanion1, 504, 336, 56, 56, true},
    {"damenzu1_02.bmp", kCompanion2, 504, 336, 56, 56, true},
    {"damenzu_ef00.bmp", kEffect, 448, 112, 56, 56, true},
};

bool is_ring(int sheet) { return sheet == kSmallRing || sheet == kLargeRing; }

// Ring ticks: 5 pixels across the middle of each side, on the ring's outermost pixels.
bool on_ring_tick(int x, int y, int w) {
  const int mid = w / 2;
  const bool along_x = x >= mid - 2 && x <= mid + 2;
  const bool along_y = y >= mid - 2 && y <= mid + 2;
  return ((y == 0 || y == w - 1) && along_x) || ((x == 0 || x == w - 1) && along_y);
}

}  // namespace

std::string to_string(const std::optional<Cell>& cell) {
  if (!cell) return "nothing";
  std::ostringstream out;
  out << "sheet " << cell->sheet << " column " << cell->col << " row " << cell->row;
  return out.str();
}

Sample sample(int x, int y) {
  platform::Surface* back = kuDraw::BackBuffer();
  if (back == nullptr || x < 0 || y < 0 || x >= back->width() || y >= back->height()) return {};
  const std::uint32_t raw = GameTest::pixel(x, y);
  const platform::PixelFormat f = back->format();
  const int sheet = channel(raw, f.red_mask);
  const int col = channel(raw, f.green_mask);
  const int b = channel(raw, f.blue_mask);
  if (sheet < kChips || sheet > kEffect) return {};
  Sample s;
  s.cell = Cell{sheet, col, b & 15};
  s.border = b >= 16;
  return s;
}

std::string check(const Cell& cell, int x, int y, int w, int h, const std::vector<Rect>& covered) {
  std::ostringstream out;
  auto skipped = [&](int px, int py) {
    for (const Rect& r : covered) {
      if (r.contains(px, py)) return true;
    }
    return false;
  };
  auto expect = [&](int px, int py, bool border, bool present) {
    if (skipped(px, py)) return;
    const Sample s = sample(px, py);
    const bool is_cell = s.cell && *s.cell == cell && s.border == border;
    if (present && !is_cell) {
      out << "at (" << px << "," << py << ") " << (border ? "border of " : "inside of ")
          << to_string(cell) << " expected, found " << to_string(s.cell)
          << (s.border ? " border" : "") << "; ";
    }
    if (!present && s.cell && *s.cell == cell) {
      out << "at (" << px << "," << py << ") outside, found " << to_string(cell) << "; ";
    }
  };
  for (int k = 1; k <= 3; ++k) {
    const int px = x + w * k / 4;
    const int py = y + h * k / 4;
    expect(px, y, true, true);
    expect(px, y + h - 1, true, true);
    expect(x, py, true, true);
    expect(x + w - 1, py, true, true);
    expect(px, y - 1, false, false);
    expect(px, y + h, false, false);
    expect(x - 1, py, false, false);
    expect(x + w, py, false, false);
    expect(px, y + 1, false, true);
    expect(x + 1, py, false, true);
    expect(x + w - 2, py, false, true);
    expect(px, y + h - 2, false, true);
  }
  expect(x + w / 2, y + h / 2, false, true);
  return out.str();
}

std::optional<Cell> drawn_at(int x, int y, int w, int h) {
  const Sample s = sample(x + w / 2, y + h / 2);
  if (!s.cell || s.border) return std::nullopt;
  if (!check(*s.cell, x, y, w, h).empty()) return std::nullopt;
  return s.cell;
}

std::string check_ring(int sheet, int x, int y, int w) {
  std::ostringstream out;
  const int mid = w / 2;
  const struct {
    int px, py, ox, oy;  // a tick pixel and the step to the pixel just outside it
  } ticks[] = {{mid, 0, 0, -1}, {mid, w - 1, 0, 1}, {0, mid, -1, 0}, {w - 1, mid, 1, 0}};
  for (const auto& t : ticks) {
    const Sample on = sample(x + t.px, y + t.py);
    const Sample out_of = sample(x + t.px + t.ox, y + t.py + t.oy);
    if (!on.cell || on.cell->sheet != sheet) {
      out << "no tick of ring " << sheet << " at (" << x + t.px << "," << y + t.py << "); ";
    }
    if (out_of.cell && out_of.cell->sheet == sheet) {
      out << "ring " << sheet << " also at (" << x + t.px + t.ox << "," << y + t.py + t.oy << "); ";
    }
  }
  return out.str();
}

void write_pictures(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "BMP");
  for (const Picture& p : kPictures) {
    write_bmp(dir / "BMP" / p.name, p.w, p.h, [&](int x, int y) -> std::uint32_t {
      if (p.corner && x == 0 && y == 0) return 0xff00ff;
      if (is_ring(p.sheet)) return on_ring_tick(x, y, p.w) ? colour_of(p.sheet, 0, 0, true) : 0;
      // The frame is black (see-through) over the rooms' window.
      if (p.sheet == kFrame && x >= 16 && x < 784 && y >= 12 && y < 588) return 0;
      const int lx = x % p.cell_w, ly = y % p.cell_h;
      // A see-through window in each of the princess's cells, where a companion riding on her
      // (24 pixels in from her corner) shows through.
      if (p.sheet == kPrincess && lx >= kRideWindow && lx < kRideWindow + 10 && ly >= kRideWindow &&
          ly < kRideWindow + 10) {
        return 0xff00ff;
      }
      const bool border = lx == 0 || ly == 0 || lx == p.cell_w - 1 || ly == p.cell_h - 1;
      return colour_of(p.sheet, x / p.cell_w, y / p.cell_h, border);
    });
  }
}

PictureDir::PictureDir() {
  write_pictures(dir_.path());
  use();
}

void PictureDir::use() const { kuHeadless::set_program_directory(dir_.path().string() + "/"); }

}  // namespace cells
