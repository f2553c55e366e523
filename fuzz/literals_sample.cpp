// Literals that the escaped copy must keep byte for byte: kana and kanji (with 0x5C trail bytes),
// an escape before a hex digit, a character literal, escapes and u8 text left as it is.
#include <cstdio>
#include <cstring>

static void show(const char* s, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) std::printf("%02X", static_cast<unsigned char>(s[i]));
  std::printf("\n");
}

int main() {
  const char* texts[] = {"エラー発生", "表示ソフト", "\\表\\", "あA1f", "予\x41z\"表\"",
                         "１０００円", "～ー－", "ｱｲｳ half", "/* 表 */", "// ソ"};
  for (const char* t : texts) show(t, std::strlen(t));
  const char8_t u8text[] = u8"表";
  show(reinterpret_cast<const char*>(u8text), sizeof u8text - 1);
  const int wide_char = 'A';
  std::printf("%d %d\n", wide_char, 1'000);
  return 0;
}
