// Shift-JIS (CP932) characters as the font layer sees them: byte scanning and Unicode code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Lead bytes of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool cp932_lead_byte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The character code at text[i]: a single byte, or lead << 8 | trail for a double-byte pair.
// `length` receives 1 or 2. A lead byte with nothing after it counts as one byte on its own.
inline std::uint16_t cp932_char_at(std::string_view text, std::size_t i, int* length) {
  auto b = static_cast<unsigned char>(text[i]);
  if (cp932_lead_byte(b) && i + 1 < text.size()) {
    *length = 2;
    return static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(text[i + 1]));
  }
  *length = 1;
  return b;
}

// Unicode code point of a CP932 character code; 0 for a code that maps to nothing. The table is
// built once through iconv on first use.
char32_t cp932_to_unicode(std::uint16_t code);

// A face name from fontconfig in Shift-JIS; false when a character has no Shift-JIS form (such a
// name cannot be asked for by the engine, so it is not listed).
bool utf8_to_cp932(std::string_view text, std::string* out);

}  // namespace platform
