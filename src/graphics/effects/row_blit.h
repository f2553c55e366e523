// Helpers of the row effects: one source row drawn through the plain blits, the rows of a call
// that can show anything, the cosine offset of the waves and their phase steps.
#pragma once

#include <cmath>
#include <numbers>

#include "graphics/effects/transform_frame.h"
#include "ku/draw/core.h"
#include "ku/system.h"

namespace kuDraw::rows {

using transform::Wide;

// Source row r of the object at (dx, dy), keyed or opaque. A destination beyond the int range is
// far outside every clip rectangle: nothing to draw.
inline void DrawRow(Wide dx, Wide dy, int object, int sl, Wide r, int sr, bool opaque = false) {
  constexpr Wide lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (dx < lo || dx > hi || dy < lo || dy > hi || r < lo || r >= hi) return;
  const int x = static_cast<int>(dx), y = static_cast<int>(dy), row = static_cast<int>(r);
  if (opaque) {
    BlitOpaque(x, y, object, sl, row, sr, row + 1);
  } else {
    Blit(x, y, object, sl, row, sr, row + 1);
  }
}

// Rows of the object's surface (0 when it has none): a row outside them draws nothing.
inline Wide ObjectRows(int object) {
  const platform::Surface* s = ObjectSurface(object);
  return s ? s->height() : 0;
}

// Destination rows [first, last) that the clip rectangle lets through.
struct RowSpan {
  Wide first, last;
};
inline RowSpan VisibleRows() {
  const transform::Bounds c = transform::EffectiveClip();
  return {c.top, c.bottom};
}

// trunc(cos(degrees x 2 pi / 360) x amplitude).
inline Wide WaveOffset(double degrees, int amplitude) {
  Wide out = 0;
  transform::TruncWide(std::cos(degrees * 2 * std::numbers::pi / 360) * amplitude, &out);
  return out;
}

// The wave's degree for a row: row / period (integer division; the row itself for period 0)
// plus the whole degrees of the phase.
inline double WaveDegrees(Wide row, int period, float phase) {
  const Wide k = period != 0 ? row / period : row;
  return static_cast<double>(k) + std::trunc(static_cast<double>(phase));
}

// The frame's step of a phase in degrees, kept below 360.
inline void AdvancePhase(float& phase, float speed) {
  phase += kuSystem::shell.frame_time * speed;
  if (phase >= 360) phase -= 360;
}

// A scroll moved against its speed and wrapped once into [0, size).
inline void AdvanceScroll(float& scroll, float speed, Wide size) {
  scroll -= kuSystem::shell.frame_time * speed;
  if (scroll < 0) scroll += static_cast<float>(size);
  if (scroll >= size) scroll -= static_cast<float>(size);
}

}  // namespace kuDraw::rows
