// CP932 to Unicode table, built once with iconv so every later character costs one lookup.
#include "platform/fonts/cp932.h"

#include <iconv.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// Maps CP932 codes to Unicode through a table of 65536 entries indexed by the code itself, and
// converts UTF-8 strings to CP932 separately, with a descriptor opened for each call. The first
// lookup fills the table by passing the candidate one- and two-byte codes through one iconv
// descriptor; later lookups only read it. A code that does not convert holds 0.
std::uint32_t convert_one(iconv_t cd, const unsigned char* bytes, std::size_t count) {
  char in[2] = {static_cast<char>(bytes[0]), count > 1 ? static_cast<char>(bytes[1]) : '\0'};
  unsigned char out[8] = {};
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  std::size_t in_left = count, out_left = sizeof(out);
  // Puts the descriptor back in its initial state, so a code refused earlier cannot affect this
  // one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) return 0;
  if (in_left != 0 || sizeof(out) - out_left < 4) return 0;
  return static_cast<std::uint32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

std::vector<char32_t> build_table() {
  std::vector<char32_t> table(65536, 0);
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without the converter ASCII still maps to itself.
    for (int b = 0; b < 0x80; ++b) table[b] = static_cast<char32_t>(b);
    return table;
  }
  for (int b = 0; b < 256; ++b) {
    if (cp932_lead_byte(static_cast<unsigned char>(b))) continue;
    unsigned char bytes[1] = {static_cast<unsigned char>(b)};
    table[b] = convert_one(cd, bytes, 1);
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!cp932_lead_byte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      unsigned char bytes[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      // The index equals the code cp932_char_at yields: lead 0x82 with trail 0xA0 fills entry
      // 0x82A0 with U+3042.
      table[lead << 8 | trail] = convert_one(cd, bytes, 2);
    }
  }
  iconv_close(cd);
  return table;
}

// Convert a whole string; false when the input holds a sequence the converter refuses.
bool convert_string(const char* to, const char* from, std::string_view text, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string result(text.size() * 4 + 8, '\0');
  char* in_ptr = const_cast<char*>(text.data());
  char* out_ptr = result.data();
  std::size_t in_left = text.size(), out_left = result.size();
  // iconv answers -1 at the first refused or cut-short sequence; `out` is then left untouched.
  bool ok = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return false;
  result.resize(result.size() - out_left);
  *out = std::move(result);
  return true;
}

}  // namespace

bool utf8_to_cp932(std::string_view text, std::string* out) {
  return convert_string("CP932", "UTF-8", text, out);
}

char32_t cp932_to_unicode(std::uint16_t code) {
  // The local static is built once even if threads arrive together, and a 16-bit code cannot index
  // past its end.
  static const std::vector<char32_t> table = build_table();
  return table[code];
}

}  // namespace platform
