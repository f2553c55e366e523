// Fuzz harness: engine file names (any bytes: backslashes, Shift-JIS, letter case) mapped to host
// paths under the program directory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine.h"
#include "platform/host_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = fuzz::headless_engine();
  const std::string name(reinterpret_cast<const char*>(data), size);
  // Relative (working directory), and inside the program directory as the loaders ask.
  volatile std::size_t sink = platform::host_path(name).size();
  sink = platform::host_path(dir + name).size();
  (void)sink;
  return 0;
}
