// Building a pack from the BMP files of a folder: each picture read through the sprite table and
// appended as one entry of 15-bit pixels.
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/packs/pack_format.h"
#include "graphics/packs/pack_state.h"
#include "graphics/sprites.h"
#include "ku/draw/packs.h"
#include "ku/system.h"
#include "platform/dc/device_context.h"
#include "platform/dir_search.h"
#include "platform/host_path.h"
#include "platform/sjis.h"

namespace kuDraw {

namespace {

constexpr const char* kContext = "kuDraw::Convert";
// Width and height are stored in two bytes each.
constexpr int kMaxSide = 65535;

void put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// The whole entry of a loaded picture: size, name with its zero, pixels row by row read through
// a drawing context, as colours of 8-bit channels.
bool encode_entry(platform::Surface& surface, std::string_view name,
                  std::vector<unsigned char>* out) {
  platform::DrawingContext* dc = nullptr;
  if (platform::open_drawing_context(surface, &dc) != platform::kOk) return false;
  const int w = surface.width(), h = surface.height();
  out->reserve(4 + name.size() + 1 + std::size_t{2} * w * h);
  put16(*out, static_cast<unsigned>(w));
  put16(*out, static_cast<unsigned>(h));
  out->insert(out->end(), name.begin(), name.end());
  out->push_back(0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const platform::ColorRef c = dc->get_pixel(x, y);
      put16(*out, pack::pack_pixel(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
  }
  platform::close_drawing_context(surface);
  return true;
}

// Appending one entry for the BMP file at `path` (relative to the program directory).
void append_entry(const std::string& pack_path, const std::string& path) {
  // A name that a record cannot hold could never be asked for: the file is left out.
  const std::string_view name = platform::sjis_base_name(path);
  if (name.size() > static_cast<std::size_t>(pack::kMaxName)) {
    kuSystem::Log("%s : %s : ファイル名が長すぎるので入れません", kContext, path.c_str());
    return;
  }
  // 1. The picture in system memory under the current key rule; the loader reports a failure.
  const int n = LoadObject(path.c_str(), 1);
  if (n == 0) return;
  platform::Surface& surface = *ObjectSurface(n);
  if (surface.width() > kMaxSide || surface.height() > kMaxSide) {
    kuSystem::Log("%s : %s : %d x %d は大きすぎるので入れません", kContext, path.c_str(),
                  surface.width(), surface.height());
    ReleaseObject(n);
    return;
  }
  // 2. The entry goes to the end of the pack in one write; a pack that cannot be opened is
  // passed over.
  std::vector<unsigned char> entry;
  if (encode_entry(surface, name, &entry)) {
    if (std::FILE* f = platform::open_file(pack_path, "ab")) {
      std::fwrite(entry.data(), 1, entry.size(), f);
      std::fclose(f);
    }
  }
  // 3. The picture is given back.
  ReleaseObject(n);
}

}  // namespace

int Convert(const char* pack, const char* folder, int fresh) {
  if (!pack) pack = "";
  if (!folder) folder = "";
  // 1. The pixels are read at full colour.
  if (kuSystem::ColorDepth() <= 16)
    return kuSystem::Error(kContext, "画面をフルカラーにして下さい", 0);
  const std::string dir = kuSystem::GetPath(0);
  const std::string pack_path = dir + pack;
  // 2. A fresh pack starts empty.
  if (fresh) std::remove(platform::host_path(pack_path).c_str());
  // 3. The folder's BMP files.
  const std::string folder_name = folder;
  const std::vector<std::string> files = platform::find_files(dir + folder_name, ".BMP");
  // 4. One entry each, named by the upper-cased path.
  const int total = static_cast<int>(files.size());
  for (int i = 0; i < total; ++i) {
    const std::string path =
        platform::sjis_upper(folder_name.empty() ? files[i] : folder_name + "\\" + files[i]);
    append_entry(pack_path, path);
    if (packs.progress) packs.progress(i + 1, total, path.c_str());
  }
  // 5. Done.
  return 1;
}

}  // namespace kuDraw
