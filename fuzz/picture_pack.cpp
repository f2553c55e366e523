// Fuzz harness: arbitrary bytes as the picture pack: kuDraw::LoadPack of one entry and
// kuDraw::SwapPack of another into the same object, each blitted, then released.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine.h"
#include "ku/draw/core.h"
#include "ku/draw/packs.h"
#include "ku/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = fuzz::headless_engine();
  {
    std::ofstream f(dir + "fuzz.pak", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kuDraw::SetPackFile("fuzz.pak");
  const int n = kuDraw::LoadPack("chip", -1);
  if (n > 0) {
    kuDraw::Blit(0, 0, n, 0, 0, 64, 64);
    if (kuDraw::SwapPack("OTHER", n, 2) == n) kuDraw::Blit(10, 10, n, 0, 0, 64, 64);
    kuDraw::ReleaseObject(n);
  }
  kuHeadless::clear_message_boxes();
  return 0;
}
