// Bounded formatting of engine texts (Shift-JIS) that keeps double-byte characters whole.
#include "shell/bounded_text.h"

#include <cstdio>
#include <vector>

#include "platform/encoding.h"

namespace kuSystem::detail {

std::string_view cut_text(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // Walk whole characters so that a cut never falls between a lead byte and its trail byte.
  std::size_t end = 0;
  while (end < max_bytes) {
    std::size_t width = platform::is_sjis_lead(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > max_bytes) break;
    end += width;
  }
  return text.substr(0, end);
}

std::string format_text(std::size_t max_bytes, const char* format, std::va_list args) {
  if (format == nullptr) return {};
  std::va_list copy;
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return {};
  std::vector<char> full(static_cast<std::size_t>(needed) + 1);
  std::vsnprintf(full.data(), full.size(), format, args);
  return std::string(cut_text(std::string_view(full.data(), static_cast<std::size_t>(needed)),
                              max_bytes));
}

bool is_trail_byte(std::string_view text, std::size_t pos) {
  std::size_t i = 0;
  while (i < pos) {
    i += platform::is_sjis_lead(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return i != pos;
}

}  // namespace kuSystem::detail
