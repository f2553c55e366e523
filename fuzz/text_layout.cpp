// Fuzz harness: the normal text pass with arbitrary Shift-JIS bytes: lines, boxes, laid-out
// blocks and the reveal, in a face, size, angle and rectangle chosen by the first bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine.h"
#include "ku/draw/text.h"

namespace {

int signed_byte(std::uint8_t b, int scale) { return (static_cast<int>(b) - 128) * scale; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::headless_engine();
  if (size < 8) return 0;
  const int face = data[0] % 6;
  const int height = signed_byte(data[1], 1);
  const int angle = signed_byte(data[2], 30);
  const int left = signed_byte(data[3], 8), top = signed_byte(data[4], 6);
  const int right = left + data[5] * 4, bottom = top + data[6] * 4;
  const int flags = data[7];
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);

  kuDraw::TextBegin(face, height, angle, flags & 1, (flags >> 1) & 1, (flags >> 2) & 1);
  kuDraw::TextColor(0xFFFFFF, 0x000000, (flags >> 3) & 1);
  kuDraw::TextOut(left, top, text.c_str());
  kuDraw::TextBox(left, top, right, bottom, text.c_str(), (flags >> 4) & 3);
  volatile int h = kuDraw::TextBoxHeight(left, top, right, bottom, text.c_str());
  (void)h;
  kuDraw::TextLayout(left, top, right, bottom, text.c_str(), flags);
  kuDraw::TextPrepare(left, top, right, bottom, text.c_str(), flags);
  kuDraw::TextReveal(0.0f);
  kuDraw::TextEnd();
  return 0;
}
