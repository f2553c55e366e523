// Fuzz harness: the game's map reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "game/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty buffer cannot be opened in memory; that case is the empty file of the tests.
  if (size == 0) return 0;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (!f) return 0;
  const int n = map_read(f);
  std::fclose(f);
  // Never more numbers than cells.
  if (n < 0 || n > kMapRows * kMapColumns) __builtin_trap();
  return 0;
}
