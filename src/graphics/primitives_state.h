// State of the primitives: the back buffer's context held between GetDC and ReleaseDC, and the
// last colour read.
#pragma once

#include <cstdint>

#include "platform/dc/device_context.h"

namespace kuDraw {

struct PrimitiveState {
  platform::DrawingContext* dc = nullptr;
  platform::Surface* surface = nullptr;
  std::uint32_t last_color = 0;
};

extern PrimitiveState primitives;

// Back to the start values (an open context is closed). Tests use it between cases.
void ResetPrimitiveState();

}  // namespace kuDraw
