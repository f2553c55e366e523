// artgen: draws the game's pictures and builds the world map from the sources under assets/.
//   artgen <assets dir> <output dir> [--preview <dir>]
// writes <output dir>/BMP/*.bmp and <output dir>/map_data.txt (plus a chip catalogue used by tests
// and the desktop icon, artgen/picopoko.xpm);
// with --preview also every room as the game draws it and the whole world at a quarter of its size.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "icon.h"
#include "palette.h"
#include "pixel_grid.h"
#include "sheets.h"
#include "world.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

struct Output {
  const char* name;  // as the game spells it, inside BMP/
  BmpEncoding encoding;
  Colour fill;  // written for clear pixels: black for black-keyed, magenta for corner-keyed
  std::function<Image()> draw;
};

// Draws frame (col, row) of a sheet at (x, y), leaving out the key colour.
void blit_frame(Image& dst, const Image& sheet, int col, int row, int w, int h, int x, int y, Colour key) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      Colour c = sheet.get(col * w + i, row * h + j);
      if (c != key && c != kClear) dst.set(x + i, y + j, c);
    }
}

// A made-up moment of play in the first room, with every kind of sprite where the game puts it
// at the start, to judge the pictures together.
Image scene_preview(const World& world, const Image& sheet) {
  const Colour black = pal("black"), magenta = pal("magenta");
  Image screen(800, 600, black);
  paste(screen, world.room_picture(sheet, 0, 0), 16, 12);
  const Image ring_near = make_ring(152, 75.0f), ring_far = make_ring(300, 149.0f);
  const float px = 300, py = 430;
  blit_frame(screen, ring_far, 0, 0, 300, 300, int(px) - 102, int(py) - 102, black);
  blit_frame(screen, ring_near, 0, 0, 152, 152, int(px) - 28, int(py) - 28, black);
  blit_frame(screen, make_archer(), 2, 0, 48, 48, 340, 240, black);
  blit_frame(screen, make_shield_enemy(), 0, 0, 48, 48, 340, 310, black);
  blit_frame(screen, make_arrows(), 2, 0, 12, 12, 352, 300, black);
  blit_frame(screen, make_soldier(0), 2, 0, 48, 48, 300, 60, magenta);
  blit_frame(screen, make_soldier(1), 5, 1, 48, 48, 520, 60, magenta);
  blit_frame(screen, make_swing(false), 0, 0, 32, 48, 512, 60, black);
  for (int i = 0; i < 3; ++i) blit_frame(screen, make_companion(i, false), i == 1 ? 3 : 0, 0, 56, 56, 280 + 110 * i, 200 + (i == 2 ? 300 : 0), magenta);
  blit_frame(screen, make_companion(0, false), 1, 4, 56, 56, 560, 400, magenta);
  blit_frame(screen, make_flight_effect(), 1, 0, 56, 56, 560 + 28, 400, magenta);
  blit_frame(screen, make_shock_field(), 0, 0, 250, 250, 560 - 101, 440 - 101 - 260, black);
  blit_frame(screen, make_princess(), 8, 0, 96, 96, int(px), int(py), magenta);
  blit_frame(screen, make_frame(), 0, 0, 800, 600, 0, 0, black);
  return screen;
}

// Every room at full size, the world at a quarter of its size and a scene, as 24-bit BMP files.
bool write_previews(const World& world, const fs::path& dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  const Image sheet = world.chip_sheet();
  Image overview(kRoomCols * kRoomChipsX * 2, kRoomRows * kRoomChipsY * 2);
  for (int i = 0; i < kRoomCols; ++i)
    for (int j = 0; j < kRoomRows; ++j) {
      Image room = world.room_picture(sheet, i, j);
      std::string name = "room_" + std::to_string(i) + "_" + std::to_string(j) + ".bmp";
      if (!write_bmp((dir / name).string(), room, BmpEncoding::rgb24, error)) return false;
      for (int y = 0; y < room.height / 4; ++y)
        for (int x = 0; x < room.width / 4; ++x)
          overview.set(i * room.width / 4 + x, j * room.height / 4 + y, room.get(x * 4 + 1, y * 4 + 1));
    }
  return write_bmp((dir / "world.bmp").string(), overview, BmpEncoding::rgb24, error) &&
         write_bmp((dir / "scene.bmp").string(), scene_preview(world, sheet), BmpEncoding::rgb24, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--preview")) {
    std::fprintf(stderr, "usage: artgen <assets dir> <output dir> [--preview <dir>]\n");
    return 2;
  }
  const fs::path assets = argv[1], out = argv[2];
  std::string error;
  if (!pal.load((assets / "palette.txt").string(), error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  // Grid files in name order, so that the result never depends on the directory's order.
  std::vector<fs::path> grid_files;
  std::error_code ec;
  for (fs::directory_iterator it(assets / "grids", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".txt") grid_files.push_back(it->path());
  if (ec) {
    std::fprintf(stderr, "artgen: cannot list %s: %s\n", (assets / "grids").string().c_str(), ec.message().c_str());
    return 1;
  }
  std::sort(grid_files.begin(), grid_files.end());
  for (const auto& file : grid_files) {
    if (!grids.load(file.string(), error)) {
      std::fprintf(stderr, "artgen: %s\n", error.c_str());
      return 1;
    }
  }

  World world;
  if (!world.load(assets / "world", error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  if (!world.build(error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }

  const Colour black = pal("black"), magenta = pal("magenta");
  const std::vector<Output> outputs = {
      {"en.BMP", BmpEncoding::rle8, black, [] { return make_ring(152, 75.0f); }},
      {"en1.BMP", BmpEncoding::rle8, black, [] { return make_ring(300, 149.0f); }},
      {"m_cp.bmp", BmpEncoding::rgb24, black, [&] { return world.chip_sheet(); }},
      {"waku.BMP", BmpEncoding::rgb24, black, [] { return make_frame(); }},
      {"biribiri.bmp", BmpEncoding::rle8, black, [] { return make_shock_field(); }},
      {"g_a1.bmp", BmpEncoding::indexed8, black, [] { return make_swing(true); }},
      {"g_a2.bmp", BmpEncoding::indexed8, black, [] { return make_swing(false); }},
      {"Ya.bmp", BmpEncoding::indexed4, black, [] { return make_arrows(); }},
      {"atya.bmp", BmpEncoding::indexed8, black, [] { return make_archer(); }},
      {"tate1.bmp", BmpEncoding::indexed8, black, [] { return make_shield_enemy(); }},
      {"enemy00_00.bmp", BmpEncoding::indexed8, magenta, [] { return make_soldier(0); }},
      {"enemy00_01.bmp", BmpEncoding::indexed8, magenta, [] { return make_soldier(1); }},
      {"princess.bmp", BmpEncoding::indexed8, magenta, [] { return make_princess(); }},
      {"damenzu1_00.bmp", BmpEncoding::indexed8, magenta, [] { return make_companion(0, false); }},
      {"damenzu1_01.bmp", BmpEncoding::indexed8, magenta, [] { return make_companion(1, false); }},
      {"damenzu1_02.bmp", BmpEncoding::indexed8, magenta, [] { return make_companion(2, false); }},
      {"damenzu_00.bmp", BmpEncoding::indexed8, magenta, [] { return make_companion(0, true); }},
      {"damenzu_01.bmp", BmpEncoding::indexed8, magenta, [] { return make_companion(1, true); }},
      {"damenzu_02.bmp", BmpEncoding::indexed8, magenta, [] { return make_companion(2, true); }},
      {"damenzu_ef00.bmp", BmpEncoding::rle8, magenta, [] { return make_flight_effect(); }},
  };

  fs::create_directories(out / "BMP", ec);
  if (ec) {
    std::fprintf(stderr, "artgen: cannot create %s: %s\n", (out / "BMP").string().c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto& o : outputs) {
    if (!write_bmp((out / "BMP" / o.name).string(), o.draw(), o.encoding, error, o.fill)) {
      std::fprintf(stderr, "artgen: %s\n", error.c_str());
      return 1;
    }
  }
  if (!world.write_map((out / "map_data.txt").string(), error) ||
      !world.write_catalogue((out / "artgen" / "map_chips.txt").string(), error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  if (!write_xpm((out / "artgen" / "picopoko.xpm").string(), make_icon(), error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  if (argc == 5 && !write_previews(world, argv[4], error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
