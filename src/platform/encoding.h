// Text encoding at the OS boundary: the engine's Shift-JIS (CP932) to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Lead byte of a Shift-JIS double-byte character (0x81-0x9F, 0xE0-0xFC).
bool is_sjis_lead(unsigned char byte);

// ASCII letters upper-cased; double-byte characters are left alone (a trail byte may be a letter).
std::string sjis_upper(std::string_view sjis);
// The part after the last backslash or slash; a trail byte 0x5C inside a double-byte character
// is not a separator.
std::string_view sjis_base_name(std::string_view sjis);

// Conversions; a byte sequence that does not convert becomes '?' and the rest still converts.
std::string sjis_to_utf8(std::string_view sjis);
std::string utf8_to_sjis(std::string_view utf8);

}  // namespace platform
