// map_data.txt: its shape, the chip indices against the chip sheet, joined room edges and a
// closed outer rim.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "art/picture_probe.h"

using namespace art_test;

namespace {

constexpr int kRows = 432, kCols = 576;

struct MapFile {
  std::vector<int> cells;  // row-major, kRows x kCols
  std::vector<int> numbers_per_line;
  bool clean = true;       // nothing but decimal numbers and white space
  int at(int x, int y) const { return cells[std::size_t(y) * kCols + x]; }
};

MapFile read_map() {
  MapFile m;
  std::ifstream f(built_file("map_data.txt"));
  std::string line;
  while (std::getline(f, line)) {
    if (line.find_first_not_of("0123456789 \t\r") != std::string::npos) m.clean = false;
    std::istringstream ls(line);
    int v, n = 0;
    while (ls >> v) m.cells.push_back(v), ++n;
    m.numbers_per_line.push_back(n);
  }
  return m;
}

// The tool's catalogue: class of each chip (water, barrier, road, open).
std::vector<std::string> read_classes() {
  std::vector<std::string> classes;
  std::ifstream f(built_file("artgen/map_chips.txt"));
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::size_t index;
    std::string cls;
    ls >> index >> cls;
    if (index != classes.size()) return {};
    classes.push_back(cls);
  }
  return classes;
}

class WorldMap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    map_ = new MapFile(read_map());
    classes_ = new std::vector<std::string>(read_classes());
  }
  static void TearDownTestSuite() {
    delete map_;
    delete classes_;
  }
  static const std::string& cls(int x, int y) { return (*classes_)[std::size_t(map_->at(x, y))]; }
  static MapFile* map_;
  static std::vector<std::string>* classes_;
};
MapFile* WorldMap::map_ = nullptr;
std::vector<std::string>* WorldMap::classes_ = nullptr;

// Runs [first, last] of one class along a line of cells.
std::vector<std::pair<int, int>> runs(const std::vector<std::string>& line, const std::string& cls) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < int(line.size()); ++i) {
    if (line[std::size_t(i)] != cls) continue;
    if (!out.empty() && out.back().second == i - 1) out.back().second = i;
    else out.push_back({i, i});
  }
  return out;
}

}  // namespace

TEST_F(WorldMap, Has432RowsOf576Numbers) {
  EXPECT_TRUE(map_->clean);
  ASSERT_EQ(map_->numbers_per_line.size(), std::size_t(kRows));
  for (int r = 0; r < kRows; ++r) ASSERT_EQ(map_->numbers_per_line[std::size_t(r)], kCols) << "line " << r;
  EXPECT_EQ(map_->cells.size(), std::size_t(kRows) * kCols);
}

TEST_F(WorldMap, EveryIndexNamesADrawnChipOfTheSheet) {
  ASSERT_EQ(map_->cells.size(), std::size_t(kRows) * kCols);
  ASSERT_FALSE(classes_->empty());
  Picture sheet = load_picture(built_file("BMP/m_cp.bmp"));
  ASSERT_EQ(sheet.width, 640) << "80 chips of 8 pixels per sheet row";
  ASSERT_EQ(sheet.height % 8, 0);
  const int capacity = 80 * (sheet.height / 8);
  ASSERT_LE(int(classes_->size()), capacity);
  std::vector<char> used(classes_->size(), 0);
  for (int c : map_->cells) {
    ASSERT_GE(c, 0);
    ASSERT_LT(c, int(classes_->size()));
    used[std::size_t(c)] = 1;
  }
  // A black pixel in a chip would be a hole in the room picture (rooms are keyed on black).
  for (std::size_t c = 0; c < used.size(); ++c) {
    if (!used[c]) continue;
    const int x0 = int(c % 80) * 8, y0 = int(c / 80) * 8;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_NE(sheet.at(x0 + x, y0 + y), kBlack) << "chip " << c << " pixel " << x << "," << y;
  }
}

TEST_F(WorldMap, ChipZeroIsPlainGrassForAMissingMap) {
  std::ifstream f(built_file("artgen/map_chips.txt"));
  std::string line;
  std::getline(f, line);
  std::getline(f, line);
  EXPECT_EQ(line, "0 open - grass grass grass grass");
}

// A path, river, wall or forest that leaves a room through an edge enters the next room at the
// same place: along every shared edge, the runs of each class on both sides match to within six
// chips (a bank, a verge or the end of a wood crossing the edge at a slant).
TEST_F(WorldMap, RoomEdgesJoinUp) {
  ASSERT_EQ(map_->cells.size(), std::size_t(kRows) * kCols);
  for (int edge = 1; edge < 6; ++edge) {
    for (int vertical = 0; vertical < 2; ++vertical) {
      std::vector<std::string> a, b;
      const int n = vertical ? kRows : kCols;
      for (int i = 0; i < n; ++i) {
        if (vertical) a.push_back(cls(96 * edge - 1, i)), b.push_back(cls(96 * edge, i));
        else a.push_back(cls(i, 72 * edge - 1)), b.push_back(cls(i, 72 * edge));
      }
      for (const char* c : {"water", "barrier", "road"}) {
        auto ra = runs(a, c), rb = runs(b, c);
        // Runs shorter than half a layout cell are the tips of a slanted border; they need no partner.
        auto big = [](std::vector<std::pair<int, int>> r) {
          std::erase_if(r, [](auto p) { return p.second - p.first < 3; });
          return r;
        };
        auto covered = [](const std::vector<std::pair<int, int>>& from, const std::vector<std::pair<int, int>>& to) {
          for (auto [f0, f1] : from) {
            bool found = false;
            for (auto [t0, t1] : to) found = found || (std::abs(f0 - t0) <= 6 && std::abs(f1 - t1) <= 6);
            if (!found) return std::to_string(f0) + ".." + std::to_string(f1);
          }
          return std::string();
        };
        std::string lost = covered(big(ra), rb);
        if (lost.empty()) lost = covered(big(rb), ra);
        EXPECT_EQ(lost, "") << (vertical ? "between room columns " : "between room rows ") << edge - 1 << " and " << edge
                            << ": the " << c << " at " << lost << " does not continue across the edge";
      }
    }
  }
}

TEST_F(WorldMap, OuterRimIsSeaCliffOrForest) {
  ASSERT_EQ(map_->cells.size(), std::size_t(kRows) * kCols);
  auto closed = [&](int x, int y) { return cls(x, y) == "water" || cls(x, y) == "barrier"; };
  for (int x = 0; x < kCols; ++x) {
    EXPECT_TRUE(closed(x, 0)) << "top rim open at x " << x;
    EXPECT_TRUE(closed(x, kRows - 1)) << "bottom rim open at x " << x;
  }
  for (int y = 0; y < kRows; ++y) {
    EXPECT_TRUE(closed(0, y)) << "left rim open at y " << y;
    EXPECT_TRUE(closed(kCols - 1, y)) << "right rim open at y " << y;
  }
}

// Rooms are different from one another: no two rooms share more than half of their cells.
TEST_F(WorldMap, ThirtySixDifferentRooms) {
  ASSERT_EQ(map_->cells.size(), std::size_t(kRows) * kCols);
  for (int a = 0; a < 36; ++a)
    for (int b = a + 1; b < 36; ++b) {
      int same = 0;
      for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 96; ++x)
          same += map_->at((a % 6) * 96 + x, (a / 6) * 72 + y) == map_->at((b % 6) * 96 + x, (b / 6) * 72 + y);
      EXPECT_LT(same, 96 * 72 / 2) << "rooms " << a << " and " << b;
    }
}
