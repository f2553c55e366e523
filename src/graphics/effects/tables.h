// Lookup tables of the software effects, built by the display set-up from the pixel format.
#pragma once

#include <cstdint>

#include "graphics/display.h"

namespace kuDraw {

// 5-bit components of one 16-bit pixel (a 6-bit channel is halved).
struct Components {
  std::uint8_t r, g, b;
};

struct EffectTables {
  Components component[65536];
  // [channel R, G, B][k][first][second], every entry already shifted into its channel.
  std::uint16_t cross_fade[3][32][32][32];
  std::uint16_t additive[3][32][32][32];
  std::uint16_t subtractive[3][32][32];
  std::uint16_t thirds[94];
  std::uint8_t random[10000];
  std::int32_t sine[450];
  bool built_16bit;  // the 16-bit tables hold values (otherwise all zero)
  bool built_shared; // the thirds and random tables, which every depth has, hold values
};

extern EffectTables tables;

// All tables back to zero.
void ResetEffectTables();
// Sine table: sin(2 pi i / 360) x 360 truncated, i = 0..449; built in every depth.
void BuildSineTable();
// Component, cross-fade, additive, subtractive, thirds and random tables, in that order, for a
// 16-bit pixel format; for other formats only the thirds and random tables, which do not depend
// on the pixel layout, so the effects draw the same picture (and the same random sequence) in
// every depth. The random table draws on std::rand.
void BuildColorTables(const PixelInfo& pixel);

}  // namespace kuDraw
