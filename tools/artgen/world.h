// The world map: 6 x 6 rooms read from assets/world, turned into map chips and map_data.txt.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "image.h"

namespace artgen {

// Ground kinds, in the order in which they win where they meet in equal shares.
enum class Terrain : std::uint8_t {
  grass, path, sand, cobble, farmland, wheat, swamp, forest, hedge, cliff, wall, water, deep, falls,
  bridge_ew, bridge_ns, count
};
Terrain terrain_from_name(const std::string& name, bool& ok);
const char* terrain_name(Terrain t);
bool is_water(Terrain t);    // water, deep, falls
bool is_barrier(Terrain t);  // forest, hedge, cliff, wall

constexpr int kChip = 8;
constexpr int kRoomCols = 6, kRoomRows = 6;
constexpr int kRoomChipsX = 96, kRoomChipsY = 72;
constexpr int kMapW = kRoomCols * kRoomChipsX;  // 576 map columns (x)
constexpr int kMapH = kRoomRows * kRoomChipsY;  // 432 map rows (y)
constexpr int kCoarse = 4;                      // chips per cell of a room's layout grid
constexpr int kRoomCoarseX = kRoomChipsX / kCoarse, kRoomCoarseY = kRoomChipsY / kCoarse;  // 24 x 18

// Everything that decides how one 8 x 8 chip looks. Equal keys share one chip in the sheet.
struct ChipKey {
  std::array<Terrain, 4> corners{};  // top-left, top-right, bottom-left, bottom-right
  std::array<Terrain, 2> below{};    // corners one chip further down (faces of walls and cliffs)
  std::uint8_t variant = 0;          // texture variant of the ground
  std::int16_t decal = -1;           // small single-chip decoration, -1 none
  std::int16_t object = -1;          // object covering the chip, -1 none
  std::uint8_t object_x = 0, object_y = 0;  // which chip of the object
  auto operator<=>(const ChipKey&) const = default;
};

// Drawing of chips (chips.cpp).
struct ObjectKind {
  std::string name;
  int w, h;               // in chips
  std::vector<Terrain> ground;  // terrains it may be scattered on
  bool barrier;           // counts as a barrier in the chip catalogue
};
const std::vector<ObjectKind>& object_kinds();
int object_index(const std::string& name);  // -1 when unknown
const std::vector<std::string>& decal_names();
Image draw_chip(const ChipKey& key);
// The terrain under the middle of the chip, which decides its class in the catalogue.
Terrain chip_centre_terrain(const ChipKey& key);

struct RoomPlan {
  std::string name;
  std::vector<std::string> grid;  // kRoomCoarseY rows of kRoomCoarseX legend characters
  struct Placement { int object; float x, y; };
  std::vector<Placement> placements;      // coarse cell coordinates of the object's top-left
  struct Scatter { int object; int count; };
  std::vector<Scatter> scatters;
};

class World {
 public:
  // Reads legend.txt and the 36 room files room_<col>_<row>.txt.
  bool load(const std::filesystem::path& dir, std::string& error);
  // Builds the vertex terrain, places objects and decals, and numbers the chips.
  bool build(std::string& error);
  int chip_count() const { return int(chips_.size()); }
  Image chip_sheet() const;
  // The room as the game draws it from the map and the chip sheet (for previews).
  Image room_picture(const Image& sheet, int col, int row) const;
  bool write_map(const std::string& path, std::string& error) const;
  // One line per chip: index, ground class (water, barrier, road, open) and what is on it.
  bool write_catalogue(const std::string& path, std::string& error) const;

 private:
  struct LegendEntry { Terrain terrain; float decor; };
  std::map<char, LegendEntry> legend_;
  RoomPlan rooms_[kRoomCols][kRoomRows];
  std::vector<Terrain> vertices_;  // (kMapW + 1) x (kMapH + 1)
  std::vector<int> map_;           // kMapH x kMapW chip indices
  std::vector<ChipKey> chips_;     // by chip index

  Terrain coarse_at(int cx, int cy) const;   // world coarse cell, clamped to the world
  float decor_at(int cx, int cy) const;
  bool load_room(const std::filesystem::path& file, RoomPlan& room, std::string& error);
  Terrain& vertex(int x, int y) { return vertices_[std::size_t(y) * (kMapW + 1) + x]; }
  Terrain vertex(int x, int y) const { return vertices_[std::size_t(y) * (kMapW + 1) + x]; }
};

}  // namespace artgen
