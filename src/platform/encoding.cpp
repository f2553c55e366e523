// Shift-JIS (CP932) <-> UTF-8 conversion over iconv, replacing what does not convert with '?'.
#include "platform/encoding.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

bool is_sjis_lead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string sjis_upper(std::string_view sjis) {
  std::string out(sjis);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (is_sjis_lead(static_cast<unsigned char>(out[i]))) {
      ++i;
    } else if (out[i] >= 'a' && out[i] <= 'z') {
      out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
  }
  return out;
}

std::string_view sjis_base_name(std::string_view sjis) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    if (is_sjis_lead(static_cast<unsigned char>(sjis[i]))) {
      ++i;
    } else if (sjis[i] == '\\' || sjis[i] == '/') {
      start = i + 1;
    }
  }
  return sjis.substr(start < sjis.size() ? start : sjis.size());
}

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

}  // namespace platform
