// Text encoding at the OS boundary: the engine's Shift-JIS (CP932) to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Lead byte of a Shift-JIS double-byte character (0x81-0x9F, 0xE0-0xFC).
bool is_sjis_lead(unsigned char byte);

// Conversions; a byte sequence that does not convert becomes '?' and the rest still converts.
std::string sjis_to_utf8(std::string_view sjis);
std::string utf8_to_sjis(std::string_view utf8);

// A host path (UTF-8) as an engine text (Shift-JIS) when it converts both ways without loss;
// otherwise the host bytes themselves, which the file layer takes as they are.
std::string host_to_engine_text(const std::string& host);

}  // namespace platform
