// The desktop icon of the game, drawn from the princess's sheet.
#pragma once

#include <string>

#include "image.h"

namespace artgen {

// 48 x 48, clear around the figure.
Image make_icon();
// Writes an XPM picture (the format desktops read for an application's icon).
bool write_xpm(const std::string& path, const Image& image, std::string& error);

}  // namespace artgen
