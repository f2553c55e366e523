// Shift-JIS (CP932): character stepping, bounded texts, names, and conversions over iconv.
#include "platform/sjis.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>

#include <memory>
#include <vector>

namespace platform {

// ---- Characters and bounded texts ----

bool sjis_is_trail_byte(std::string_view text, std::size_t pos) {
  std::size_t i = 0;
  while (i < pos) {
    i += is_sjis_lead(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return i != pos;
}

std::string_view sjis_cut(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // Walk whole characters so that a cut never falls between a lead byte and its trail byte.
  std::size_t end = 0;
  while (end < max_bytes) {
    std::size_t width = is_sjis_lead(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > max_bytes) break;
    end += width;
  }
  return text.substr(0, end);
}

std::string sjis_format(std::size_t max_bytes, const char* format, std::va_list args) {
  if (format == nullptr) return {};
  std::va_list copy;
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return {};
  std::vector<char> full(static_cast<std::size_t>(needed) + 1);
  std::vsnprintf(full.data(), full.size(), format, args);
  return std::string(sjis_cut(std::string_view(full.data(), static_cast<std::size_t>(needed)),
                              max_bytes));
}

// ---- Names ----

namespace {

char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string sjis_upper(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (is_sjis_lead(static_cast<unsigned char>(out[i])) && i + 1 < out.size()) {
      ++i;
    } else {
      out[i] = fold(out[i]);
    }
  }
  return out;
}

std::string_view sjis_base_name(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_sjis_lead(static_cast<unsigned char>(text[i]))) {
      ++i;
    } else if (text[i] == '\\' || text[i] == '/') {
      start = i + 1;
    }
  }
  return text.substr(start < text.size() ? start : text.size());
}

bool sjis_equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (is_sjis_lead(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (fold(a[i]) != fold(b[i])) {
      return false;
    }
  }
  return true;
}

void sjis_copy_name(char* field, std::size_t size, std::string_view name) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < name.size();) {
    int len = 1;
    sjis_char_at(name, i, &len);
    if (i + len > size - 1) break;
    i += len;
    n = i;
  }
  std::memcpy(field, name.data(), n);
  std::memset(field + n, 0, size - n);
}

// ---- Conversions ----

namespace {

// Bytes to skip over one undecodable character of the source encoding, so the conversion resumes
// at the next character rather than inside this one.
// A lead byte takes its trail byte with it only when that byte can be a trail (0x40-0x7E,
// 0x80-0xFC), so a broken pair does not swallow the ASCII character after it.
size_t sjis_char_length(const unsigned char* p, size_t left) {
  if (left < 2 || !is_sjis_lead(p[0])) return 1;
  unsigned char t = p[1];
  return ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) ? 2 : 1;
}

size_t utf8_char_length(const unsigned char* p, size_t left) {
  size_t n = 1;
  if (p[0] >= 0xF0 && p[0] <= 0xF4) n = 4;
  else if (p[0] >= 0xE0 && p[0] <= 0xEF) n = 3;
  else if (p[0] >= 0xC2 && p[0] <= 0xDF) n = 2;
  // The lead and the continuation bytes that follow it go together, even when the sequence is
  // cut short, so one broken character gives one '?'.
  size_t length = 1;
  while (length < n && length < left && (p[length] & 0xC0) == 0x80) ++length;
  return length;
}

std::string convert(std::string_view in, const char* to, const char* from,
                    size_t (*char_length)(const unsigned char*, size_t)) {
  std::string out;
  if (in.empty()) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without the converter, ASCII still passes and the rest becomes '?'.
    for (unsigned char c : in) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
  }
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char buffer[256];
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ (invalid or not representable) or EINVAL (cut short at the end): one '?' for the
    // character, then go on after it.
    size_t skip = char_length(reinterpret_cast<const unsigned char*>(src), src_left);
    src += skip;
    src_left -= skip;
    out.push_back('?');
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string sjis_to_utf8(std::string_view sjis) {
  return convert(sjis, "UTF-8", "CP932", sjis_char_length);
}

std::string utf8_to_sjis(std::string_view utf8) {
  return convert(utf8, "CP932", "UTF-8", utf8_char_length);
}

// The code-point table is built with iconv once, so every later character costs one lookup.

namespace {

std::uint32_t convert_one(iconv_t cd, const unsigned char* bytes, std::size_t count) {
  char in[2] = {static_cast<char>(bytes[0]), count > 1 ? static_cast<char>(bytes[1]) : '\0'};
  unsigned char out[8] = {};
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  std::size_t in_left = count, out_left = sizeof(out);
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
    if (is_sjis_lead(static_cast<unsigned char>(b))) continue;
    unsigned char bytes[1] = {static_cast<unsigned char>(b)};
    table[b] = convert_one(cd, bytes, 1);
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!is_sjis_lead(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      unsigned char bytes[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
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
  bool ok = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return false;
  result.resize(result.size() - out_left);
  *out = std::move(result);
  return true;
}

}  // namespace

bool utf8_to_sjis_exact(std::string_view text, std::string* out) {
  return convert_string("CP932", "UTF-8", text, out);
}

char32_t sjis_code_to_unicode(std::uint16_t code) {
  static const std::vector<char32_t> table = build_table();
  return table[code];
}

std::string host_to_engine_text(const std::string& host) {
  std::string sjis = utf8_to_sjis(host);
  return sjis_to_utf8(sjis) == host ? sjis : host;
}

}  // namespace platform
