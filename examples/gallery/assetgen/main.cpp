// gallery_assets: writes ku-gallery's pictures, sounds, song and sound pack beside the program.
//   gallery_assets <gallery source dir> <palette file>
// The files go to gallery/ in the tool's own directory (the build directory): pictures, WAV
// sounds, song.mid, and sounds.pak packed from gallery/sndpack by kuSound::MakePack.
#include <cstdio>
#include <filesystem>
#include <string>

#include "assetgen.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "palette.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gallery_assets <gallery source dir> <palette file>\n");
    return 2;
  }
  const std::string source = argv[1];
  std::string error;
  if (!artgen::pal.load(argv[2], error)) {
    std::fprintf(stderr, "gallery_assets: %s\n", error.c_str());
    return 1;
  }
  // The engine's program directory is this tool's directory; the program's data goes below it.
  const fs::path out = fs::path(kuSystem::GetPath(0)) / "gallery";
  std::error_code ec;
  for (const char* sub : {"", "cards", "sndpack"}) fs::create_directories(out / sub, ec);
  if (!gallery_assets::write_pictures(out.string(), error) ||
      !gallery_assets::write_sounds(out.string(), error) ||
      !gallery_assets::write_song(source + "/assets/song.txt", (out / "song.mid").string(), error)) {
    std::fprintf(stderr, "gallery_assets: %s\n", error.c_str());
    return 1;
  }
  // The sound pack through the engine's own packer (it needs no sound device).
  kuSound::MakePack("gallery\\sounds.pak", "gallery\\sndpack", 1);
  if (!fs::exists(out / "sounds.pak") || fs::file_size(out / "sounds.pak") == 0) {
    std::fprintf(stderr, "gallery_assets: the sound pack was not written\n");
    return 1;
  }
  return 0;
}
