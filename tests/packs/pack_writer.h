// Writes picture-pack entries for the tests: width, height, name and 16-bit pixels as the pack
// layout stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pack_test {

using Bytes = std::vector<std::uint8_t>;

// One entry as the pack layout stores it: width, height, name with its zero, 16-bit pixels.
inline Bytes entry(unsigned width, unsigned height, const std::string& name,
                   const std::vector<std::uint16_t>& pixels) {
  Bytes b(4 + name.size() + 1 + 2 * pixels.size());
  const auto set16 = [&b](std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  };
  set16(0, width);
  set16(2, height);
  for (std::size_t i = 0; i < name.size(); ++i) b[4 + i] = static_cast<std::uint8_t>(name[i]);
  const std::size_t pixels_at = 4 + name.size() + 1;
  for (std::size_t i = 0; i < pixels.size(); ++i) set16(pixels_at + 2 * i, pixels[i]);
  return b;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace pack_test
