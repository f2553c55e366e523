// Shared test helper: writes a 24-bit BMP file from a colour function.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace test_support {

// A bottom-up 24-bit BMP of w x h whose pixel (x, y) is colour_at(x, y) as 0xRRGGBB.
template <typename ColourAt>
void write_bmp(const std::filesystem::path& file, int w, int h, ColourAt colour_at) {
  const int row_bytes = (w * 3 + 3) & ~3;
  const std::uint32_t data_size =
      static_cast<std::uint32_t>(row_bytes) * static_cast<std::uint32_t>(h);
  std::vector<unsigned char> out(54 + data_size, 0);
  auto put32 = [&](int at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<unsigned char>(v >> (8 * k));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + data_size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  out[26] = 1;
  out[28] = 24;
  put32(34, data_size);
  for (int y = 0; y < h; ++y) {
    unsigned char* row = &out[54 + static_cast<std::size_t>(h - 1 - y) * row_bytes];
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = colour_at(x, y);
      row[3 * x + 0] = static_cast<unsigned char>(c);
      row[3 * x + 1] = static_cast<unsigned char>(c >> 8);
      row[3 * x + 2] = static_cast<unsigned char>(c >> 16);
    }
  }
  std::FILE* f = std::fopen(file.string().c_str(), "wb");
  ASSERT_NE(f, nullptr) << file;
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
}

}  // namespace test_support
