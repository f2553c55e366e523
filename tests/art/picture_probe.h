// Test helpers: the header fields of a BMP file and its pixels decoded by SDL, as 0xRRGGBB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art_test {

struct BmpHeader {
  bool ok = false;        // "BM" with a 40-byte info header
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive: rows stored bottom-up
  int bits = 0;
  std::uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4
  std::uint32_t colours_used = 0;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

std::string built_file(const std::string& relative);  // path inside the build directory
BmpHeader read_header(const std::string& path);
// Decodes through SDL_LoadBMP; an empty picture (width 0) when SDL cannot read the file.
Picture load_picture(const std::string& path, std::string* error = nullptr);

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kMagenta = 0xFF00FF;

}  // namespace art_test
