// Fuzz harness: BMP files decoded from memory into each surface format the engine uses.
#include <cstddef>
#include <cstdint>

#include "platform/surface/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const platform::PixelFormat& f :
       {platform::PixelFormat::rgb565(), platform::PixelFormat::rgb555(),
        platform::PixelFormat::xrgb8888()}) {
    auto s = platform::read_bmp_memory(data, size, f);
    // A surface is always of the size it states and readable to its last byte.
    if (s) {
      volatile std::uint8_t sink = 0;
      const std::uint8_t* last = s->data() + (s->height() - 1) * s->pitch() +
                                 s->width() * f.bytes_per_pixel() - 1;
      sink = *last;
      (void)sink;
    }
  }
  return 0;
}
