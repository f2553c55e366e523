// gallery_assets: writes ku-gallery's pictures, sounds and song from the readable sources.
//   gallery_assets <gallery source dir> <palette file> <output dir>
// The files go to <output dir>/gallery: the pictures, cards/ (the picture pack's pictures), the
// WAV sounds, sndpack/ (the sound pack's sounds) and song.mid; the build packs the two folders
// with ku-pack afterwards.
#include <cstdio>
#include <filesystem>
#include <string>

#include "assetgen.h"
#include "palette.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gallery_assets <gallery source dir> <palette file> <output dir>\n");
    return 2;
  }
  const std::string source = argv[1];
  std::string error;
  if (!artgen::pal.load(argv[2], error)) {
    std::fprintf(stderr, "gallery_assets: %s\n", error.c_str());
    return 1;
  }
  const fs::path out = fs::path(argv[3]) / "gallery";
  std::error_code ec;
  for (const char* sub : {"cards", "sndpack"}) {
    fs::create_directories(out / sub, ec);
    if (ec) {
      std::fprintf(stderr, "gallery_assets: cannot make %s\n", (out / sub).string().c_str());
      return 1;
    }
  }
  if (!gallery_assets::write_pictures(out.string(), error) ||
      !gallery_assets::write_sounds(out.string(), error) ||
      !gallery_assets::write_song(source + "/assets/song.txt", (out / "song.mid").string(), error)) {
    std::fprintf(stderr, "gallery_assets: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
