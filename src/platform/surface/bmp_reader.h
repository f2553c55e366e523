// BMP pictures read through SDL's reader into a system-memory surface of a given pixel format.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/surface/surface.h"

namespace platform {

// Decodes the BMP file at a host path (1, 4, 8, 16, 24, 32 bits, RLE4, RLE8, bit fields, top-down,
// OS/2 headers) into a new system-memory surface of the picture's size in format, each channel
// truncated to the format's bits, placed as asked. Null when the file cannot be read or decoded.
std::unique_ptr<Surface> read_bmp_file(const std::string& host_path, const PixelFormat& format,
                                       Placement placement = Placement::System);
// The same for a BMP file held in memory (e.g. an entry of a picture pack).
std::unique_ptr<Surface> read_bmp_memory(const void* data, std::size_t size,
                                         const PixelFormat& format);

}  // namespace platform
