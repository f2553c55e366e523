// Copies a C++ source file with the non-ASCII text of its plain string and character literals
// turned into Shift-JIS escapes, for compilers without -fexec-charset=CP932 (clang): the copy
// compiles to the same bytes GCC gives the original.
//
//   escape_literals IN OUT
//
// Comments, u8/u/U/L and raw literals are copied as they stand. The conversion is glibc's
// iconv CP932, the converter GCC itself uses for -fexec-charset.
#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

bool to_cp932(const std::string& utf8, std::string* out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string buffer(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* o = buffer.data();
  std::size_t out_left = buffer.size();
  const std::size_t r = iconv(cd, &in, &in_left, &o, &out_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return false;
  buffer.resize(buffer.size() - out_left);
  *out = buffer;
  return true;
}

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The body of a literal (between its quotes) with its bytes of 0x80 and above as \x escapes. An
// escape that a hex digit follows ends the string piece ("\x82" "A"), else the digit would join
// the escape; character literals never need that (a quote follows).
std::string escape_body(const std::string& body, char quote, bool* ok) {
  std::string converted;
  if (!to_cp932(body, &converted)) {
    *ok = false;
    return body;
  }
  std::string out;
  bool after_hex_escape = false;
  for (std::size_t i = 0; i < converted.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(converted[i]);
    if (c >= 0x80) {
      // A double-byte character is escaped whole: its trail byte may be 0x5C, a backslash.
      const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      const std::size_t len = lead && i + 1 < converted.size() ? 2 : 1;
      for (std::size_t k = 0; k < len; ++k) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(converted[i + k]));
        out += hex;
      }
      i += len - 1;
      after_hex_escape = true;
      continue;
    }
    if (after_hex_escape && is_hex(static_cast<char>(c)) && quote == '"') out += "\" \"";
    after_hex_escape = false;
    out += static_cast<char>(c);
    // An escape sequence of the source is copied whole, so its characters are never split.
    if (c == '\\' && i + 1 < converted.size()) out += converted[++i];
  }
  return out;
}

bool identifier_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: escape_literals IN OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "escape_literals: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  out.reserve(src.size() + 256);
  bool ok = true;
  std::size_t i = 0;
  const std::size_t n = src.size();
  while (i < n) {
    const char c = src[i];
    if (c == '/' && i + 1 < n && src[i + 1] == '/') {  // line comment
      const std::size_t end = src.find('\n', i);
      const std::size_t stop = end == std::string::npos ? n : end;
      out.append(src, i, stop - i);
      i = stop;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {  // block comment
      const std::size_t end = src.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? n : end + 2;
      out.append(src, i, stop - i);
      i = stop;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(src[i + 1])))) {
      // A number, whose digit separators (1'000) are no character literals.
      std::size_t j = i + 1;
      while (j < n && (identifier_char(src[j]) || src[j] == '.' || src[j] == '\'' ||
                       ((src[j] == '+' || src[j] == '-') &&
                        std::string("eEpP").find(src[j - 1]) != std::string::npos)))
        ++j;
      out.append(src, i, j - i);
      i = j;
    } else if (identifier_char(c)) {
      std::size_t j = i;
      while (j < n && identifier_char(src[j])) ++j;
      const std::string word = src.substr(i, j - i);
      out += word;
      i = j;
      if (i < n && (src[i] == '"' || src[i] == '\'')) {
        const bool raw = !word.empty() && word.back() == 'R' &&
                         (word == "R" || word == "u8R" || word == "uR" || word == "UR" ||
                          word == "LR");
        const bool prefixed = word == "u8" || word == "u" || word == "U" || word == "L";
        if (raw && src[i] == '"') {
          // R"delim( ... )delim" copied whole.
          const std::size_t open = src.find('(', i);
          if (open == std::string::npos) break;
          const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
          const std::size_t end = src.find(close, open);
          const std::size_t stop = end == std::string::npos ? n : end + close.size();
          out.append(src, i, stop - i);
          i = stop;
        } else if (prefixed) {
          // Literals of other encodings are left to the compiler: copied through to the quote.
          const char quote = src[i];
          std::size_t k = i + 1;
          while (k < n && src[k] != quote) k += src[k] == '\\' ? 2 : 1;
          out.append(src, i, std::min(k + 1, n) - i);
          i = std::min(k + 1, n);
        }
      }
    } else if (c == '"' || c == '\'') {
      std::size_t k = i + 1;
      while (k < n && src[k] != c && src[k] != '\n') k += src[k] == '\\' ? 2 : 1;
      const std::string body = src.substr(i + 1, std::min(k, n) - i - 1);
      out += c;
      out += escape_body(body, c, &ok);
      if (k < n) out += src[k];
      i = std::min(k + 1, n);
    } else {
      out += c;
      ++i;
    }
  }
  if (!ok) {
    std::fprintf(stderr, "escape_literals: %s has a literal that is not valid UTF-8 or has no "
                         "Shift-JIS form\n", argv[1]);
    return 1;
  }
  std::ofstream o(argv[2], std::ios::binary);
  o << out;
  return o ? 0 : 1;
}
