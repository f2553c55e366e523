// Lookup tables of the software effects: components, cross-fade, additive, subtractive, thirds,
// random and sine.
#include "graphics/effects/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace kuDraw {

// Fills one shared set of lookup tables, so that channel arithmetic on pixels becomes an array
// read. The sine table is built on its own, while the colour tables follow the channel layout of
// the pixel format and hold results already shifted into place. Flags in the same struct record
// what is filled, and a reset clears them with the data.
EffectTables tables;

void ResetEffectTables() { std::memset(&tables, 0, sizeof tables); }

void BuildSineTable() {
  // The 90 entries past 359 let a cosine be read as sine[a + 90] for a in 0..359.
  for (int i = 0; i < 450; ++i) {
    tables.sine[i] = static_cast<std::int32_t>(std::sin(2.0 * std::numbers::pi * i / 360.0) * 360.0);
  }
}

namespace {

void build_pixel_tables(const PixelInfo& px) {
  const int place[3] = {px.place_r, px.place_g, px.place_b};

  for (std::uint32_t r = 0; r <= px.max_r; ++r) {
    for (std::uint32_t g = 0; g <= px.max_g; ++g) {
      for (std::uint32_t b = 0; b <= px.max_b; ++b) {
        const std::uint32_t index = (r << px.shift_r) + (g << px.shift_g) + (b << px.shift_b);
        tables.component[index] = {static_cast<std::uint8_t>(px.max_r == 63 ? r >> 1 : r),
                                   static_cast<std::uint8_t>(px.max_g == 63 ? g >> 1 : g),
                                   static_cast<std::uint8_t>(px.max_b == 63 ? b >> 1 : b)};
      }
    }
  }
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 32; ++k) {
      for (int s = 0; s < 32; ++s) {
        for (int d = 0; d < 32; ++d) {
          // Step k runs from all s (0) to all d (31), and the sum cannot pass 31: k 10, s 20, d 25
          // gives 10 + 4 = 14.
          const int fade = std::max(0, s - k) + std::max(0, d - (31 - k));
          tables.cross_fade[c][k][s][d] = static_cast<std::uint16_t>(fade << place[c]);
        }
      }
    }
  }
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 32; ++k) {
      for (int s = 0; s < 32; ++s) {
        for (int d = 0; d < 32; ++d) {
          // Without the cap the sum could spill out of its channel: k 10, s 20, d 25 gives 35,
          // stored as 31.
          const int sum = std::min(31, std::max(0, s - k) + d);
          tables.additive[c][k][s][d] = static_cast<std::uint16_t>(sum << place[c]);
        }
      }
    }
  }
  for (int c = 0; c < 3; ++c) {
    for (int a = 0; a < 32; ++a) {
      for (int b = 0; b < 32; ++b) {
        tables.subtractive[c][a][b] = static_cast<std::uint16_t>(std::max(0, a - b) << place[c]);
      }
    }
  }
  tables.built_16bit = true;
}

}  // namespace

void BuildColorTables(const PixelInfo& px) {
  // Only 16-bit layouts fit the 65536-entry component table.
  if (px.bits == 16) build_pixel_tables(px);
  // The last index, 93, is three components of 31 added up, so entries stay within 0..31.
  for (int n = 0; n < 94; ++n) tables.thirds[n] = static_cast<std::uint16_t>(n / 3);
  for (std::uint8_t& v : tables.random) v = static_cast<std::uint8_t>(std::rand() % 3);
  tables.built_shared = true;
}

}  // namespace kuDraw
