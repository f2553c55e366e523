// Shift-JIS <-> UTF-8 conversions and the lead-byte test.
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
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

// Byte strings spelled out: 表 is 95 5C (its trail byte is '\'), ヂ is 83 61 and ビ is 83 72 (their
// trail bytes are 'a' and 'r').
const std::string kHyou = "\x95\x5C";
const std::string kDi = "\x83\x61";
const std::string kBi = "\x83\x72";

TEST(ShiftJis, CutKeepsWholeCharactersWithinTheBound) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string kept;
  } cases[] = {
      {"abc", 2, "ab"},
      {"abc", 3, "abc"},
      {"a" + kHyou, 2, "a"},             // the pair would straddle the bound
      {"a" + kHyou, 3, "a" + kHyou},
      {kHyou + "b", 2, kHyou},
      {"ab\x82" "c", 3, "ab"},           // a lead byte is not kept without its trail
      {"ab\x82", 3, "ab\x82"},           // a text within the bound is kept as it is
      {kHyou + kHyou, 1, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(platform::sjis_cut(c.text, c.max)), c.kept) << c.text << " " << c.max;
  }
}

TEST(ShiftJis, TrailBytesAreThoseAfterALeadByte) {
  const std::string text = "a" + kHyou + "\\" + kDi;  // a 95 5C 5C 83 61
  const bool trail[] = {false, false, true, false, false, true};
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(platform::sjis_is_trail_byte(text, i), trail[i]) << i;
  }
}

std::string format(std::size_t max, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string out = platform::sjis_format(max, fmt, args);
  va_end(args);
  return out;
}

TEST(ShiftJis, FormatCutsTheResultAtACharacterBoundary) {
  EXPECT_EQ(format(10, "%d-%s", 42, "ok"), "42-ok");
  EXPECT_EQ(format(4, "%s%s", "abc", kHyou.c_str()), "abc");
  EXPECT_EQ(format(5, "%s%s", "abc", kHyou.c_str()), "abc" + kHyou);
  EXPECT_EQ(format(3, "%s", ""), "");
  EXPECT_EQ(format(3, nullptr), "");
}

TEST(ShiftJis, UpperCasingLeavesDoubleByteCharactersAlone) {
  EXPECT_EQ(platform::sjis_upper("bmp\\en.bmp"), "BMP\\EN.BMP");
  EXPECT_EQ(platform::sjis_upper("a" + kDi + "b" + kBi + "z"), "A" + kDi + "B" + kBi + "Z");
  // A lead byte at the very end has no pair to skip; the letter before it still changes.
  EXPECT_EQ(platform::sjis_upper("q\x83"), "Q\x83");
  EXPECT_EQ(platform::sjis_upper(""), "");
}

TEST(ShiftJis, BaseNameSkipsTrailBytesThatReadAsBackslash) {
  EXPECT_EQ(platform::sjis_base_name("BMP\\EN.BMP"), "EN.BMP");
  EXPECT_EQ(platform::sjis_base_name("a/b\\c.bmp"), "c.bmp");
  EXPECT_EQ(platform::sjis_base_name("a\\b/c.bmp"), "c.bmp");
  // 表 (95 5C) ends in a byte that reads as a backslash; it is part of the name.
  EXPECT_EQ(platform::sjis_base_name("dir\\" + kHyou + ".BMP"), kHyou + ".BMP");
  EXPECT_EQ(platform::sjis_base_name(kHyou + "x"), kHyou + "x");
  EXPECT_EQ(platform::sjis_base_name("dir\\"), "");
  EXPECT_EQ(platform::sjis_base_name("plain.bmp"), "plain.bmp");
}

TEST(ShiftJis, EqualIgnoringCaseComparesPairsExactly) {
  EXPECT_TRUE(platform::sjis_equal_nocase("Bmp\\En.bmp", "BMP\\en.BMP"));
  EXPECT_TRUE(platform::sjis_equal_nocase(kDi + "x", kDi + "X"));
  // ヂ (83 61) and ア (83 41) differ only in a trail byte that reads as 'a' / 'A'.
  EXPECT_FALSE(platform::sjis_equal_nocase(kDi, "\x83\x41"));
  EXPECT_FALSE(platform::sjis_equal_nocase("abc", "abcd"));
}

TEST(ShiftJis, NameCopiesStayWholeAndTerminated) {
  struct Case {
    std::string name;
    std::size_t size;
    std::string kept;
  } cases[] = {
      {"ab" + kHyou + "c", 6, "ab" + kHyou + "c"},
      {"ab" + kHyou + "c", 5, "ab" + kHyou},
      {"ab" + kHyou + "c", 4, "ab"},  // the pair would take the terminator's place
      {"abc", 1, ""},
  };
  for (const Case& c : cases) {
    char field[8];
    std::memset(field, 'x', sizeof field);
    platform::sjis_copy_name(field, c.size, c.name);
    EXPECT_EQ(std::string(field), c.kept) << c.name << " " << c.size;
    for (std::size_t i = c.kept.size(); i < c.size; ++i) EXPECT_EQ(field[i], '\0') << i;
    EXPECT_EQ(field[c.size], 'x') << "written past the field";
  }
}

}  // namespace
