// State of the pack loaders: the pack file they read and the converter's progress report.
#pragma once

#include <string>

#include "ku/draw/packs.h"

namespace kuDraw {

struct PackState {
  // Program directory + the name given to kuDraw::SetPackFile; empty until set.
  std::string path;
  ConvertProgress progress = nullptr;
};

extern PackState packs;

// Back to the start values: no pack, no progress report.
void ResetPackState();

}  // namespace kuDraw
