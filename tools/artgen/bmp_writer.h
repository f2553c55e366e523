// Writes pictures as Windows BMP files (BITMAPINFOHEADER, bottom-up) in several encodings.
#pragma once

#include <string>

#include "image.h"

namespace artgen {

enum class BmpEncoding {
  rgb24,     // 24 bits per pixel
  indexed8,  // 8-bit colour table, uncompressed
  rle8,      // 8-bit colour table, run-length encoded
  indexed4,  // 4-bit colour table, uncompressed
};

// Clear pixels are written as fill. Fails with a message when the picture has more colours than
// the encoding's table holds, or the file cannot be written.
bool write_bmp(const std::string& path, const Image& img, BmpEncoding enc, std::string& error,
               Colour fill = 0x000000);

}  // namespace artgen
