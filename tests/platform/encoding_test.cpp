// Shift-JIS <-> UTF-8 conversions and the lead-byte test.
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string u8s(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(Encoding, LeadBytesAreTheTwoRanges) {
  struct Case {
    unsigned char byte;
    bool lead;
  } cases[] = {{0x00, false}, {0x5C, false}, {0x80, false}, {0x81, true}, {0x9F, true},
               {0xA0, false}, {0xB1, false}, {0xDF, false}, {0xE0, true}, {0xFC, true},
               {0xFD, false}, {0xFF, false}};
  for (const Case& c : cases) EXPECT_EQ(platform::is_sjis_lead(c.byte), c.lead) << int(c.byte);
}

// The literals without u8 are Shift-JIS bytes (the sources are compiled for CP932).
TEST(Encoding, RoundTripsBothWays) {
  struct Case {
    std::string sjis;
    std::string utf8;
  } cases[] = {
      {"", ""},
      {"BMP\\en.BMP", "BMP\\en.BMP"},
      {"表", u8s(u8"表")},
      {"エラー発生", u8s(u8"エラー発生")},
      {"ピコポコダッシュ！", u8s(u8"ピコポコダッシュ！")},
      {"ｱｲｳ", u8s(u8"ｱｲｳ")},
      {"ウェイトNoが範囲外です", u8s(u8"ウェイトNoが範囲外です")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sjis_to_utf8(c.sjis), c.utf8);
    EXPECT_EQ(platform::utf8_to_sjis(c.utf8), c.sjis);
  }
  EXPECT_EQ(std::string("表"), "\x95\x5C");
}

TEST(Encoding, WhatDoesNotConvertBecomesAQuestionMarkAndTheRestSurvives) {
  // A lone lead byte at the end, a lead byte before a byte that cannot be a trail, an unused code.
  EXPECT_EQ(platform::sjis_to_utf8("ab\x82"), "ab?");
  EXPECT_EQ(platform::sjis_to_utf8("a\x82 b"), "a? b");
  EXPECT_EQ(platform::sjis_to_utf8("\x85\x40x"), "?x");
  // A character Shift-JIS has no code for, broken UTF-8, a sequence cut short.
  // (An emoji, spelled in bytes: the test macros quote their argument in the program's charset.)
  EXPECT_EQ(platform::utf8_to_sjis("a\xF0\x9F\x98\x80" "b"), "a?b");
  EXPECT_EQ(platform::utf8_to_sjis("a\xFF" "b"), "a?b");
  EXPECT_EQ(platform::utf8_to_sjis("a\xE8\xA1"), "a?");
}

}  // namespace
