// Fixture pictures in which every cell of every sheet can be told apart in the back buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game_fixture.h"

// Each picture is cut into the cells of its sheet grid; every pixel of a cell carries the sheet,
// the column and the row, and whether it lies on the cell's outermost ring of pixels. Reading a
// few pixels of the back buffer so tells which cell of which picture was drawn, and exactly where.
namespace cells {

enum Sheet : int {
  kChips = 1,
  kFrame,
  kSmallRing,
  kLargeRing,
  kField,
  kSwingVertical,    // g_a1, 48 x 32
  kSwingHorizontal,  // g_a2, 32 x 48
  kArrows,
  kArcher,
  kShield,
  kSoldierA,
  kSoldierB,
  kPrincess,
  kCompanion0,
  kCompanion1,
  kCompanion2,
  kEffect,
};

struct Cell {
  int sheet = 0, col = 0, row = 0;
  bool operator==(const Cell&) const = default;
};
std::string to_string(const std::optional<Cell>& cell);

// One back-buffer pixel read back: the cell it came from (none for black or unknown colours).
struct Sample {
  std::optional<Cell> cell;
  bool border = false;
};
Sample sample(int x, int y);

// A rectangle of the back buffer that something else is drawn over; samples there are skipped.
struct Rect {
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// "" when `cell` shows as a w x h cell whose top-left corner is exactly at (x, y): its border
// pixels along each edge, its inside, and not the pixels just outside. Otherwise what was found.
std::string check(const Cell& cell, int x, int y, int w, int h, const std::vector<Rect>& covered = {});
// The cell that the pixel at the centre of a w x h box at (x, y) comes from, if it shows there
// whole and in place.
std::optional<Cell> drawn_at(int x, int y, int w, int h);

// The rings are outlines with a short tick at the middle of each side and nothing else, so that
// they hide almost nothing under them: "" when the ticks of a w x w ring lie exactly at (x, y).
std::string check_ring(int sheet, int x, int y, int w);

// Each cell of the princess's sheet has a 10 x 10 see-through window this far in from its corner
// on both axes (her sheet's key colour), clear of the pixels `check` reads.
inline constexpr int kRideWindow = 56;

// Writes every game picture as a cell picture into `dir`/BMP.
void write_pictures(const std::filesystem::path& dir);

// A program directory of cell pictures for the scope of a test.
class PictureDir {
 public:
  PictureDir();
  // Points the program directory at these pictures again (after an engine reset).
  void use() const;
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

}  // namespace cells
