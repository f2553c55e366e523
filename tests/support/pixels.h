// Shared test helpers: reading and writing single pixels of a surface, and comparing whole
// surfaces with a report of the first mismatch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "platform/surface/surface.h"

namespace test_support {

inline std::uint32_t get_pixel(const platform::Surface& s, int x, int y) {
  const int bpp = s.format().bytes_per_pixel();
  std::uint32_t v = 0;
  std::memcpy(&v, s.data() + static_cast<std::ptrdiff_t>(y) * s.pitch() + x * bpp, bpp);
  return v;
}

inline void put_pixel(platform::Surface& s, int x, int y, std::uint32_t v) {
  const int bpp = s.format().bytes_per_pixel();
  std::memcpy(s.data() + static_cast<std::ptrdiff_t>(y) * s.pitch() + x * bpp, &v, bpp);
}

// Every pixel against expected(x, y): reports how many differ and the first one.
inline testing::AssertionResult pixels_are(const platform::Surface& s,
                                           const std::function<std::uint32_t(int, int)>& expected) {
  int bad = 0, fx = -1, fy = -1;
  std::uint32_t got = 0, want = 0;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      const std::uint32_t g = get_pixel(s, x, y), w = expected(x, y);
      if (g != w) {
        if (bad++ == 0) {
          fx = x;
          fy = y;
          got = g;
          want = w;
        }
      }
    }
  }
  if (bad == 0) return testing::AssertionSuccess();
  char text[160];
  std::snprintf(text, sizeof text, "%d pixels differ; first at (%d, %d): 0x%X, expected 0x%X", bad,
                fx, fy, got, want);
  return testing::AssertionFailure() << text;
}

}  // namespace test_support
