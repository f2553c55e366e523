// Fuzz harness: the game's map reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "game/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::tmpfile();
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::rewind(f);
  world_reset();
  const int n = map_read(f);
  std::fclose(f);
  // Never more numbers than cells.
  if (n < 0 || n > kMapRows * kMapColumns) __builtin_trap();
  return 0;
}
