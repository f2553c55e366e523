// Fuzz harness: a BMP file under the program directory loaded the way the game loads its pictures
// (kuDraw::LoadObject with the corner key), blitted and released.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine.h"
#include "ku/draw/core.h"
#include "ku/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = fuzz::headless_engine();
  {
    std::ofstream f(dir + "BMP/fuzz.bmp", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const int n = kuDraw::LoadObject("BMP\\fuzz.bmp", -1);
  if (n > 0) {
    kuDraw::Blit(0, 0, n, 0, 0, 64, 64);
    kuDraw::ReleaseObject(n);
  }
  kuHeadless::clear_message_boxes();
  return 0;
}
