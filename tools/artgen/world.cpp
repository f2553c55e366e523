// Builds the world map: room layouts -> terrain at chip corners -> objects and decorations ->
// numbered chips, the chip sheet and map_data.txt.
#include "world.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "draw.h"

namespace artgen {

namespace {

// Turns room layouts and a legend into a set of distinct 8 x 8 chips and a map of their indices.
// Loading fills legend_ and rooms_; build derives the terrain at the chip corners in vertices_,
// reserves chips for objects in a local owner grid, and gives each distinct look one entry in
// chips_, with the indices in map_. The sheet, preview and file writers only read those results,
// so they need a finished build. Build in turn needs a load that succeeded, because it looks up
// layout cells without checking them.
const char* const kTerrainNames[] = {"grass", "path", "sand", "cobble", "farmland", "wheat", "swamp", "forest",
                                     "hedge", "cliff", "wall", "water", "deep", "falls", "bridge_ew", "bridge_ns"};
// Only the number of names is checked here, not their order, so a new Terrain value needs its name
// at the same position in the table.
static_assert(sizeof(kTerrainNames) / sizeof(kTerrainNames[0]) == std::size_t(Terrain::count));

// Terrains with straight, built edges: their borders follow the layout grid exactly.
bool is_hard(Terrain t) {
  return t == Terrain::wall || t == Terrain::hedge || t == Terrain::bridge_ew || t == Terrain::bridge_ns || t == Terrain::cobble ||
         t == Terrain::farmland || t == Terrain::wheat;
}

// Smooth noise in -1..1 with features about `period` vertices apart.
float smooth_noise(int x, int y, int salt, int period) {
  // The remainder is the position between two lattice points: x = 7 with period 5 gives gx = 1 and
  // fx = 0.4. Coordinates must not be negative, since / and % round toward zero.
  int gx = x / period, gy = y / period;
  float fx = float(x % period) / period, fy = float(y % period) / period;
  auto g = [&](int i, int j) { return hash_unit(std::uint32_t(salt), std::uint32_t(gx + i), std::uint32_t(gy + j)) * 2 - 1; };
  float top = g(0, 0) * (1 - fx) + g(1, 0) * fx, bottom = g(0, 1) * (1 - fx) + g(1, 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

// Only a carriage return at the end goes, so files with Windows line endings still pass the row
// length check. Comment lines are left to the callers, because # may be a layout character.
std::string trim_comment(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

// An unknown name also returns grass, so callers have to look at ok.
Terrain terrain_from_name(const std::string& name, bool& ok) {
  for (int i = 0; i < int(Terrain::count); ++i)
    if (name == kTerrainNames[i]) { ok = true; return Terrain(i); }
  ok = false;
  return Terrain::grass;
}
const char* terrain_name(Terrain t) { return kTerrainNames[int(t)]; }
bool is_water(Terrain t) { return t == Terrain::water || t == Terrain::deep || t == Terrain::falls; }
bool is_barrier(Terrain t) { return t == Terrain::forest || t == Terrain::hedge || t == Terrain::cliff || t == Terrain::wall; }

// Reads keyword lines until layout, takes the next 18 lines as raw rows, then reads keywords
// again. It needs a filled legend and an empty room, as rows and objects are appended; a second
// layout block would fail the row count check at the end.
bool World::load_room(const std::filesystem::path& file, RoomPlan& room, std::string& error) {
  std::ifstream in(file);
  if (!in) { error = "cannot open " + file.string(); return false; }
  std::string line;
  int n = 0;
  bool in_grid = false;
  auto where = [&]() { return file.string() + ":" + std::to_string(n) + ": "; };
  while (std::getline(in, line)) {
    ++n;
    line = trim_comment(line);
    if (in_grid) {
      if (int(line.size()) != kRoomCoarseX) { error = where() + "layout rows must be " + std::to_string(kRoomCoarseX) + " characters"; return false; }
      // Rejecting unknown characters here is what lets coarse_at and decor_at use legend_.at
      // without it throwing.
      for (char c : line)
        if (!legend_.count(c)) { error = where() + "'" + std::string(1, c) + "' is not in the legend"; return false; }
      room.grid.push_back(line);
      if (int(room.grid.size()) == kRoomCoarseY) in_grid = false;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string word;
    ls >> word;
    if (word == "name") {
      std::getline(ls >> std::ws, room.name);
    } else if (word == "layout") {
      in_grid = true;
    } else if (word == "object") {
      std::string what;
      float x, y;
      if (!(ls >> what >> x >> y)) { error = where() + "expected 'object NAME X Y'"; return false; }
      int k = object_index(what);
      if (k < 0) { error = where() + "unknown object " + what; return false; }
      room.placements.push_back({k, x, y});
    } else if (word == "scatter") {
      std::string what;
      int count;
      if (!(ls >> what >> count) || count < 0) { error = where() + "expected 'scatter NAME COUNT'"; return false; }
      int k = object_index(what);
      if (k < 0) { error = where() + "unknown object " + what; return false; }
      room.scatters.push_back({k, count});
    } else {
      error = where() + "unknown line '" + word + "'";
      return false;
    }
  }
  if (int(room.grid.size()) != kRoomCoarseY) { error = file.string() + ": the layout needs " + std::to_string(kRoomCoarseY) + " rows"; return false; }
  return true;
}

bool World::load(const std::filesystem::path& dir, std::string& error) {
  std::ifstream in(dir / "legend.txt");
  if (!in) { error = "cannot open " + (dir / "legend.txt").string(); return false; }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    line = trim_comment(line);
    // The first character of a legend line is the layout character itself. That is why only #
    // followed by a space is a comment: "#hedge 0" makes # a hedge.
    if (line.size() < 2 || line.rfind("# ", 0) == 0 || line == "#") continue;
    std::istringstream ls(line.substr(1));
    std::string name;
    float decor = 0;
    ls >> name >> decor;
    bool ok = false;
    Terrain t = terrain_from_name(name, ok);
    if (!ok) { error = (dir / "legend.txt").string() + ":" + std::to_string(n) + ": unknown terrain " + name; return false; }
    legend_[line[0]] = {t, decor};
  }
  for (int i = 0; i < kRoomCols; ++i)
    for (int j = 0; j < kRoomRows; ++j) {
      auto file = dir / "rooms" / ("room_" + std::to_string(i) + "_" + std::to_string(j) + ".txt");
      if (!load_room(file, rooms_[i][j], error)) return false;
    }
  return true;
}

Terrain World::coarse_at(int cx, int cy) const {
  // Wobbled corners can fall outside the world; clamping gives them the nearest edge cell. Cell
  // 25, 19 is then column 1, row 1 in the layout of room 1, 1.
  cx = std::clamp(cx, 0, kRoomCols * kRoomCoarseX - 1);
  cy = std::clamp(cy, 0, kRoomRows * kRoomCoarseY - 1);
  const RoomPlan& r = rooms_[cx / kRoomCoarseX][cy / kRoomCoarseY];
  return legend_.at(r.grid[std::size_t(cy % kRoomCoarseY)][std::size_t(cx % kRoomCoarseX)]).terrain;
}

float World::decor_at(int cx, int cy) const {
  cx = std::clamp(cx, 0, kRoomCols * kRoomCoarseX - 1);
  cy = std::clamp(cy, 0, kRoomRows * kRoomCoarseY - 1);
  const RoomPlan& r = rooms_[cx / kRoomCoarseX][cy / kRoomCoarseY];
  return legend_.at(r.grid[std::size_t(cy % kRoomCoarseY)][std::size_t(cx % kRoomCoarseX)]).decor;
}

bool World::build(std::string& error) {
  // 1. Terrain at every chip corner: the layout cell under the corner, the borders of natural
  //    ground wobbled by smooth noise so that they do not follow the grid.
  vertices_.assign(std::size_t(kMapW + 1) * (kMapH + 1), Terrain::grass);
  for (int vy = 0; vy <= kMapH; ++vy)
    for (int vx = 0; vx <= kMapW; ++vx) {
      // The half chip shift settles which cell owns a corner on a border: vx = 4 gives 0.875 and
      // so cell 0, vx = 5 gives 1.125 and so cell 1.
      float fx = (vx - 0.5f) / kCoarse, fy = (vy - 0.5f) / kCoarse;
      Terrain plain = coarse_at(int(std::floor(fx)), int(std::floor(fy)));
      // The shift is at most half a layout cell, or two chips. Separate salts keep the x and y
      // shifts from moving in step.
      float wx = fx + 0.5f * smooth_noise(vx, vy, 11, 5), wy = fy + 0.5f * smooth_noise(vx, vy, 12, 5);
      Terrain wobbled = coarse_at(int(std::floor(wx)), int(std::floor(wy)));
      // Testing both samples keeps the wobble from eating into built ground and from pulling it
      // out over its neighbours.
      vertex(vx, vy) = (is_hard(plain) || is_hard(wobbled)) ? plain : wobbled;
    }

  // Single corners that stick out of a shape are smoothed away: a corner whose terrain is rare
  // among its eight neighbours takes the terrain most of them share.
  {
    // Counts come from vertices_ while changes go into the copy, so the result does not depend on
    // the order of the scan.
    std::vector<Terrain> smooth = vertices_;
    for (int vy = 1; vy < kMapH; ++vy)
      for (int vx = 1; vx < kMapW; ++vx) {
        Terrain self = vertex(vx, vy);
        if (is_hard(self)) continue;
        int count[int(Terrain::count)] = {};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) ++count[int(vertex(vx + dx, vy + dy))];
        // The count includes the corner itself, so three like neighbours are enough to keep it.
        if (count[int(self)] > 3) continue;
        int best = int(self);
        for (int t = 0; t < int(Terrain::count); ++t)
          if (count[t] > count[best]) best = t;
        // Five of the nine is a majority, so at most one terrain can qualify and ties in the
        // search above do not matter. Built terrain never spreads this way.
        if (count[best] >= 5 && !is_hard(Terrain(best))) smooth[std::size_t(vy) * (kMapW + 1) + vx] = Terrain(best);
      }
    vertices_ = smooth;
  }

  // 2. Objects: first the placed ones, then the scattered ones where the ground suits them, each
  //    kept one chip apart from the others.
  std::vector<int> owner(std::size_t(kMapW) * kMapH, -1);
  struct Placed { int kind, x, y; };
  std::vector<Placed> placed;
  // Chips outside the map count as free here, so callers have to keep the rectangle itself inside.
  auto free_rect = [&](int x, int y, int w, int h, int margin) {
    for (int j = y - margin; j < y + h + margin; ++j)
      for (int i = x - margin; i < x + w + margin; ++i)
        if (i >= 0 && j >= 0 && i < kMapW && j < kMapH && owner[std::size_t(j) * kMapW + i] >= 0) return false;
    return true;
  };
  auto claim = [&](int kind, int x, int y) {
    const ObjectKind& k = object_kinds()[std::size_t(kind)];
    // The chips get the index of the entry about to be added, so the push_back has to come after
    // this loop.
    for (int j = y; j < y + k.h; ++j)
      for (int i = x; i < x + k.w; ++i) owner[std::size_t(j) * kMapW + i] = int(placed.size());
    placed.push_back({kind, x, y});
  };
  for (int ri = 0; ri < kRoomCols; ++ri)
    for (int rj = 0; rj < kRoomRows; ++rj)
      for (const auto& p : rooms_[ri][rj].placements) {
        const ObjectKind& k = object_kinds()[std::size_t(p.object)];
        // Positions count layout cells from the room's corner: x = 2.5 in room column 1 becomes
        // chip 96 + 10 = 106.
        int x = ri * kRoomChipsX + int(std::lround(p.x * kCoarse)), y = rj * kRoomChipsY + int(std::lround(p.y * kCoarse));
        if (x < 0 || y < 0 || x + k.w > kMapW || y + k.h > kMapH || !free_rect(x, y, k.w, k.h, 0)) {
          error = "room " + std::to_string(ri) + "," + std::to_string(rj) + ": " + k.name + " at " + std::to_string(p.x) + "," +
                  std::to_string(p.y) + " leaves the world or overlaps another object";
          return false;
        }
        claim(p.object, x, y);
      }
  for (int ri = 0; ri < kRoomCols; ++ri)
    for (int rj = 0; rj < kRoomRows; ++rj)
      for (std::size_t s = 0; s < rooms_[ri][rj].scatters.size(); ++s) {
        const auto& sc = rooms_[ri][rj].scatters[s];
        const ObjectKind& k = object_kinds()[std::size_t(sc.object)];
        int done = 0;
        // The whole scatter line shares 60 tries per wanted object; a crowded room ends up with
        // fewer objects and no error.
        for (int attempt = 0; attempt < sc.count * 60 && done < sc.count; ++attempt) {
          std::uint32_t seed = hash3(std::uint32_t(ri * 6 + rj), std::uint32_t(s), std::uint32_t(attempt));
          // An object 4 chips wide starts 1 to 90 chips into the room and ends by chip 93, so
          // scattered objects stay inside their room. The divisors must stay positive, which
          // limits widths to 93 and heights to 69.
          int x = ri * kRoomChipsX + 1 + int(seed % std::uint32_t(kRoomChipsX - k.w - 2));
          int y = rj * kRoomChipsY + 1 + int((seed >> 12) % std::uint32_t(kRoomChipsY - k.h - 2));
          if (!free_rect(x, y, k.w, k.h, 1)) continue;
          bool ground_ok = true;
          // The bounds are inclusive since w x h chips have one more corner in each direction;
          // each corner must be on the object's ground list.
          for (int j = y; j <= y + k.h && ground_ok; ++j)
            for (int i = x; i <= x + k.w && ground_ok; ++i)
              ground_ok = std::find(k.ground.begin(), k.ground.end(), vertex(i, j)) != k.ground.end();
          if (!ground_ok) continue;
          claim(sc.object, x, y);
          ++done;
        }
      }

  // 3. Chips: corners, decorations and object pieces, numbered in order of first use. Chip 0 is
  //    plain grass, so a map of zeros is a meadow.
  std::map<ChipKey, int> index_of;
  auto number = [&](const ChipKey& k) {
    // The current size is the index a new key would get. For a known key emplace keeps the old
    // entry, and chips_ must not grow.
    auto [it, fresh] = index_of.emplace(k, int(chips_.size()));
    if (fresh) chips_.push_back(k);
    return it->second;
  };
  number(ChipKey{});
  const auto& decals = decal_names();
  auto decal = [&](const std::string& name) { return std::int16_t(std::find(decals.begin(), decals.end(), name) - decals.begin()); };
  map_.assign(std::size_t(kMapW) * kMapH, 0);
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      ChipKey k;
      k.corners = {vertex(x, y), vertex(x + 1, y), vertex(x, y + 1), vertex(x + 1, y + 1)};
      bool faces = false;
      for (Terrain t : k.corners) faces = faces || t == Terrain::wall || t == Terrain::cliff;
      // below is filled only for chips that touch a wall or cliff; elsewhere it keeps its default,
      // so that equal ground does not split into several chips. On the last row y + 2 is pulled
      // back to the bottom corners.
      if (faces) {
        int by = std::min(y + 2, kMapH);
        k.below = {vertex(x, by), vertex(x + 1, by)};
      }
      bool uniform = k.corners[0] == k.corners[1] && k.corners[0] == k.corners[2] && k.corners[0] == k.corners[3];
      std::uint32_t hsh = hash3(std::uint32_t(x), std::uint32_t(y), 77);
      int own = owner[std::size_t(y) * kMapW + x];
      // Chips under an object get no decal or variant, so copies of an object on the same ground
      // can share their chips.
      if (own >= 0) {
        const Placed& p = placed[std::size_t(own)];
        k.object = std::int16_t(p.kind);
        k.object_x = std::uint8_t(x - p.x);
        k.object_y = std::uint8_t(y - p.y);
      } else if (uniform) {
        Terrain t = k.corners[0];
        float density = decor_at(x / kCoarse, y / kCoarse);
        // The upper 24 bits divided by 2 to the 24th give a value from 0 up to, but not including,
        // 1.
        float roll = (hsh >> 8) * (1.0f / 16777216.0f);
        if (t == Terrain::grass && roll < density) {
          static const char* flowers[] = {"flower_red", "flower_yellow", "flower_white", "flower_blue", "flower_purple", "tuft", "pebbles", "mushroom_small"};
          // Flowers grow in patches: the patch decides the colour most of the time.
          std::uint32_t patch = hash3(std::uint32_t(x / 6), std::uint32_t(y / 5), 78);
          // One chip in four takes entry 5, 6 or 7 whatever the patch; the others take the patch's
          // flower from entries 0 to 4.
          int pick = (hsh & 3) == 0 ? int(5 + (hsh >> 2) % 3) : int(patch % 5);
          k.decal = decal(flowers[pick]);
        } else if (t == Terrain::grass && roll < density + 0.012f) {
          k.decal = decal((hsh & 1) ? "tuft" : "pebbles");
        } else if (t == Terrain::sand && roll < 0.015f + density) {
          k.decal = decal((hsh & 1) ? "shell" : "pebbles");
        } else if (t == Terrain::water && roll < density) {
          k.decal = decal("lily");
        } else if (t == Terrain::swamp && roll < density) {
          k.decal = decal((hsh & 1) ? "reeds" : "lily");
        }
        // Ground variants: light and dark patches a few chips across, each with two textures.
        if (k.decal < 0) k.variant = std::uint8_t((smooth_noise(x, y, 13, 7) > 0.25f ? 2 : 0) + ((hsh >> 4) & 1));
      }
      map_[std::size_t(y) * kMapW + x] = number(k);
    }
  return true;
}

Image World::chip_sheet() const {
  // Rounds up to full rows of 80: 81 chips need 2 rows. room_picture relies on the same 80.
  const int rows = (int(chips_.size()) + 79) / 80;
  Image sheet(80 * kChip, rows * kChip);
  for (std::size_t i = 0; i < chips_.size(); ++i) paste(sheet, draw_chip(chips_[i]), int(i % 80) * kChip, int(i / 80) * kChip);
  return sheet;
}

Image World::room_picture(const Image& sheet, int col, int row) const {
  Image img(kRoomChipsX * kChip, kRoomChipsY * kChip);
  for (int l = 0; l < kRoomChipsY; ++l)
    for (int k = 0; k < kRoomChipsX; ++k) {
      // Chip 165 sits in sheet column 5, row 2, so its picture starts at pixel 40, 16. The sheet
      // has to come from chip_sheet of the same build.
      int c = map_[std::size_t(row * kRoomChipsY + l) * kMapW + col * kRoomChipsX + k];
      paste(img, crop(sheet, (c % 80) * kChip, (c / 80) * kChip, kChip, kChip), k * kChip, l * kChip);
    }
  return img;
}

bool World::write_map(const std::string& path, std::string& error) const {
  std::ofstream f(path);
  if (!f) { error = "cannot write " + path; return false; }
  for (int y = 0; y < kMapH; ++y) {
    for (int x = 0; x < kMapW; ++x) f << (x ? " " : "") << map_[std::size_t(y) * kMapW + x];
    f << '\n';
  }
  if (!f) { error = "write failed: " + path; return false; }
  return true;
}

bool World::write_catalogue(const std::string& path, std::string& error) const {
  std::error_code ec;
  // The error code is not tested: it keeps a path without a folder from throwing, and a folder
  // that cannot be made shows up as a failed open.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream f(path);
  if (!f) { error = "cannot write " + path; return false; }
  f << "# index class object corners(tl tr bl br)\n";
  for (std::size_t i = 0; i < chips_.size(); ++i) {
    const ChipKey& k = chips_[i];
    Terrain c = chip_centre_terrain(k);
    const bool road = c == Terrain::path || c == Terrain::cobble || c == Terrain::bridge_ew || c == Terrain::bridge_ns;
    const char* cls = is_water(c) ? "water" : is_barrier(c) ? "barrier" : road ? "road" : "open";
    f << i << ' ' << cls << ' ' << (k.object >= 0 ? object_kinds()[std::size_t(k.object)].name : std::string("-"));
    for (Terrain t : k.corners) f << ' ' << terrain_name(t);
    f << '\n';
  }
  if (!f) { error = "write failed: " + path; return false; }
  return true;
}

}  // namespace artgen
