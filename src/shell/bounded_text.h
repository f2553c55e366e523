// Text formatting into fixed-size buffers that never overflow nor split a double-byte character.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace kuSystem::detail {

// The longest prefix of `text` of at most `max_bytes` bytes that ends on a character boundary
// (a Shift-JIS lead byte is never kept without its trail byte).
std::string_view cut_text(std::string_view text, std::size_t max_bytes);

// printf-style formatting of at most `max_bytes` bytes, cut with cut_text.
std::string format_text(std::size_t max_bytes, const char* format, std::va_list args);

// Whether the byte at `pos` is the trail byte of a double-byte character.
bool is_trail_byte(std::string_view text, std::size_t pos);

}  // namespace kuSystem::detail
