// A harness with a planted heap overflow behind three byte comparisons, for the driver's own test:
// only coverage guidance reaches it within the test's executions.
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 3 && data[0] == 'B') {
    if (data[1] == 'M') {
      if (data[2] == '!') {
        std::vector<std::uint8_t> buffer(4);
        volatile std::uint8_t* p = buffer.data();
        p[size + 1] = 1;  // always past the four bytes
      }
    }
  }
  return 0;
}
