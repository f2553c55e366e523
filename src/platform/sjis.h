// Shift-JIS (CP932), the engine's text encoding: characters, bounded texts, names, conversions.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// ---- Characters ----

// Lead byte of a Shift-JIS double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool is_sjis_lead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The character code at text[i]: a single byte, or lead << 8 | trail for a double-byte pair.
// `length` receives 1 or 2, the step to the next character. A lead byte with nothing after it
// counts as one byte on its own.
inline std::uint16_t sjis_char_at(std::string_view text, std::size_t i, int* length) {
  auto b = static_cast<unsigned char>(text[i]);
  if (is_sjis_lead(b) && i + 1 < text.size()) {
    *length = 2;
    return static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(text[i + 1]));
  }
  *length = 1;
  return b;
}

// Whether the byte at `pos` is the trail byte of a double-byte character.
bool sjis_is_trail_byte(std::string_view text, std::size_t pos);

// ---- Bounded texts ----

// The longest prefix of `text` of at most `max_bytes` bytes that ends on a character boundary
// (a lead byte is never kept without its trail byte, not even at the very end).
std::string_view sjis_cut(std::string_view text, std::size_t max_bytes);

// printf-style formatting of at most `max_bytes` bytes, cut with sjis_cut.
std::string sjis_format(std::size_t max_bytes, const char* format, std::va_list args);

// ---- Names ----

// ASCII letters upper-cased; the bytes of double-byte characters stay as they are (a trail byte
// may be a letter).
std::string sjis_upper(std::string_view text);

// The part after the last backslash or slash; a trail byte 0x5C inside a double-byte character
// is not a separator.
std::string_view sjis_base_name(std::string_view text);

// Equal ignoring the case of ASCII letters; double-byte pairs compare exactly.
bool sjis_equal_nocase(std::string_view a, std::string_view b);

// Copies a name into a fixed, zero-filled field of `size` bytes, cut at a character boundary so
// it stays whole and keeps its terminating zero.
void sjis_copy_name(char* field, std::size_t size, std::string_view name);

// ---- Conversions ----

// A byte sequence that does not convert becomes '?' and the rest still converts.
std::string sjis_to_utf8(std::string_view sjis);
std::string utf8_to_sjis(std::string_view utf8);

// The whole text in Shift-JIS; false when a character has no Shift-JIS form.
bool utf8_to_sjis_exact(std::string_view utf8, std::string* out);

// Unicode code point of a character code (see sjis_char_at); 0 for a code that maps to nothing.
// The table is built once on first use.
char32_t sjis_code_to_unicode(std::uint16_t code);

// A host path (UTF-8) as an engine text (Shift-JIS) when it converts both ways without loss;
// otherwise the host bytes themselves, which the file layer takes as they are.
std::string host_to_engine_text(const std::string& host);

}  // namespace platform
