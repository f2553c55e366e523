// Fuzz harness: smooth (double-size, reduced) text with arbitrary Shift-JIS bytes, drawn at once
// and prepared for the reveal, in a face, size and rectangle chosen by the first bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine.h"
#include "ku/draw/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::headless_engine();
  if (size < 7) return 0;
  const int face = data[0] % 6;
  const int text_size = static_cast<int>(data[1]) - 16;
  const int left = (static_cast<int>(data[2]) - 128) * 8;
  const int top = (static_cast<int>(data[3]) - 128) * 6;
  const int right = left + data[4] * 4, bottom = top + data[5] * 4;
  const int flags = data[6];
  const std::string text(reinterpret_cast<const char*>(data + 7), size - 7);

  kuDraw::SmoothTextBegin(face, text_size);
  kuDraw::SmoothText(left, top, right, bottom, text.c_str(), flags);
  kuDraw::SmoothTextPrepare(left, top, right, bottom, text.c_str(), flags);
  kuDraw::TextReveal(0.0f);
  kuDraw::SmoothTextEnd();
  return 0;
}
