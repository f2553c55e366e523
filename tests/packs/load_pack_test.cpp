// kuDraw::LoadPack, kuDraw::SwapPack and the reload of pack objects: finding entries by name,
// expanding 15-bit pixels into each display format, and the reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack_fixture.h"

namespace {

using gfx_test::get_pixel;
using pack_test::Bytes;
using pack_test::entry;
using pack_test::operator+;

class LoadPack : public pack_test::Packs {};

// Six pixels for a picture 3 wide and 2 high, row by row. Each value holds five bits of red, green
// and blue from bit 10 down, so 0x0421 is a 1 in each channel.
const std::vector<std::uint16_t> kFirstPixels = {0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x0001, 0x0421};
const std::vector<std::uint16_t> kSecondPixels = {0x0001, 0x7FFF, 0x4210, 0x0000};

// The second entry starts after 4 bytes of sizes, 10 of name and 12 of pixels, at byte 26. A wrong
// step over the first entry would therefore miss it.
Bytes two_entries() {
  return entry(3, 2, "FIRST.BMP", kFirstPixels) + entry(2, 2, "SECOND.BMP", kSecondPixels);
}

TEST_F(LoadPack, SecondEntryFoundByItsLowerCaseNameAfterTheFirstsPixels) {
  screen("565");
  write_pack("pics.pak", two_entries());
  kuDraw::SetPackFile("pics.pak");
  const int n = kuDraw::LoadPack("second.bmp", 1);
  // Object 4 is the first number given out while the table is empty. Other tests here count on it
  // too.
  ASSERT_EQ(n, 4);
  EXPECT_TRUE(errors().empty());
  // 0x0001 -> 0x0001, 0x7FFF -> 0xFFDF, 0x4210 (16, 16, 16) -> 0x8410, 0x0000 -> 0x0000.
  const std::uint32_t want[4] = {0x0001, 0xFFDF, 0x8410, 0x0000};
  EXPECT_TRUE(gfx_test::pixels_are(object(n), [&](int x, int y) { return want[y * 2 + x]; }));
  const kuDraw::SpriteRecord& r = kuDraw::sprites.records[n];
  EXPECT_STREQ(r.name, "SECOND.BMP");
  EXPECT_EQ(r.from_pack, 1);
  EXPECT_EQ(r.reload_mode, 2);
  EXPECT_EQ(r.width, 2);
  EXPECT_EQ(r.height, 2);
  // The scratch object is given back: only the picture holds a record.
  EXPECT_EQ(claimed_records(), 1);
}

// The expansion in every display format the engine sets up: each 5-bit channel goes to the top
// of its channel.
struct FormatCase {
  const char* format;
  std::uint16_t stored;
  std::uint32_t screen;
};
// The bits below the five stored ones stay 0: on 8888 a channel of 31 becomes 0xF8 and a channel
// of 1 becomes 8. The 555 row with 0x8001 shows that the unused top bit is dropped and does not
// reach the screen value.
const FormatCase kFormatCases[] = {
    {"565", 0x7FFF, 0xFFDF},      {"565", 0x0001, 0x0001},     {"565", 0x7C00, 0xF800},
    {"565", 0x03E0, 0x07C0},      {"565", 0x001F, 0x001F},     {"565", 0x0421, 0x0841},
    {"555", 0x7FFF, 0x7FFF},      {"555", 0x0421, 0x0421},     {"555", 0x8001, 0x0001},
    {"8888", 0x7FFF, 0xF8F8F8},   {"8888", 0x0001, 0x000008},  {"8888", 0x7C00, 0xF80000},
    {"8888", 0x03E0, 0x00F800},   {"8888", 0x0421, 0x080808},  {"8888", 0x0000, 0x000000},
};

TEST_F(LoadPack, EachFormatPlacesTheFiveBitChannelsAtTheTopOfItsChannels) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(std::string(c.format) + " stored " + std::to_string(c.stored));
    // The last case's screen and objects have to go before a screen of another format is set up.
    // In the first round there is nothing to release yet.
    kuDraw::ReleaseScreen();
    kuDraw::ResetAll();
    screen(c.format);
    write_pack("one.pak", entry(1, 1, "P.BMP", {c.stored}));
    kuDraw::SetPackFile("one.pak");
    const int n = kuDraw::LoadPack("p.bmp", 1);
    ASSERT_NE(n, 0);
    EXPECT_EQ(get_pixel(object(n), 0, 0), c.screen);
  }
}

TEST_F(LoadPack, MissingNameReportsAndClaimsNothing) {
  screen("565");
  write_pack("pics.pak", two_entries());
  kuDraw::SetPackFile("pics.pak");
  EXPECT_EQ(kuDraw::LoadPack("third.bmp", 1), 0);
  // Object 5 was never created, so this also shows that a failed swap does not claim the number it
  // was given.
  EXPECT_EQ(kuDraw::SwapPack("third.bmp", 5, 1), 0);
  EXPECT_EQ(errors(), (std::vector<std::string>{"kuDraw::LoadPack : BMPファイルを読み込めません",
                                                "kuDraw::SwapPack : BMPファイルを読み込めません"}));
  EXPECT_EQ(claimed_records(), 0);
}

TEST_F(LoadPack, NoPackOrAMissingFileReportsThatNoPackIsNamed) {
  screen("565");
  EXPECT_EQ(kuDraw::LoadPack("first.bmp", 1), 0);
  // Naming a file that does not exist ends in the same report as naming none, for LoadPack and
  // SwapPack alike.
  kuDraw::SetPackFile("absent.pak");
  EXPECT_EQ(kuDraw::LoadPack("first.bmp", 1), 0);
  EXPECT_EQ(kuDraw::SwapPack("first.bmp", 4, 1), 0);
  EXPECT_EQ(errors(),
            (std::vector<std::string>{"kuDraw::LoadPack : パックファイル名が指定されていません",
                                      "kuDraw::LoadPack : パックファイル名が指定されていません",
                                      "kuDraw::SwapPack : パックファイル名が指定されていません"}));
  EXPECT_EQ(claimed_records(), 0);
}

TEST_F(LoadPack, PackNameIsTakenBesideTheProgram) {
  screen("565");
  std::filesystem::create_directories(dir_ + "DATA");
  write_pack("DATA/pics.pak", two_entries());
  // The name differs from the file on disk in its letter case and uses a backslash, yet it must
  // lead to DATA/pics.pak.
  kuDraw::SetPackFile("data\\PICS.PAK");
  EXPECT_EQ(kuDraw::LoadPack("FIRST.BMP", 1), 4);
  EXPECT_TRUE(errors().empty());
}

TEST_F(LoadPack, NamesOfThirtyCharactersLoadAndLongerOnesAreRefused) {
  screen("565");
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.BMP";
  ASSERT_EQ(thirty.size(), 30u);
  write_pack("pics.pak", entry(1, 1, thirty, {0x7FFF}));
  kuDraw::SetPackFile("pics.pak");
  EXPECT_EQ(kuDraw::LoadPack(thirty.c_str(), 1), 4);
  const std::string longer = "X" + thirty;
  EXPECT_EQ(kuDraw::LoadPack(longer.c_str(), 1), 0);
  // Object 4 holds the picture loaded above. The refusal must come before that object is touched,
  // which the checks on the count and the old name confirm.
  EXPECT_EQ(kuDraw::SwapPack(longer.c_str(), 4, 1), 0);
  EXPECT_EQ(errors(),
            (std::vector<std::string>{"kuDraw::LoadPack : ファイル名またはリソース名が長すぎます",
                                      "kuDraw::SwapPack : ファイル名またはリソース名が長すぎます"}));
  EXPECT_EQ(claimed_records(), 1);
  EXPECT_STREQ(kuDraw::sprites.records[4].name, thirty.c_str());
}

// The expansion needs a scratch object beside the picture: with one free record left the picture
// cannot be expanded, and its record is given back.
TEST_F(LoadPack, FullTableLeavesNoHalfLoadedPicture) {
  screen("565");
  write_pack("pics.pak", two_entries());
  kuDraw::SetPackFile("pics.pak");
  // Fills all but the last loadable record. The picture can claim that one, but no record is left
  // for the scratch object.
  for (int i = kuDraw::kFirstLoadable; i < kuDraw::kObjectCount - 1; ++i)
    ASSERT_EQ(kuDraw::CreateObject(1, 1, 1), i);
  EXPECT_EQ(kuDraw::LoadPack("first.bmp", 1), 0);
  EXPECT_EQ(errors(),
            std::vector<std::string>{"kuDraw::CreateObject : オブジェクト数が多過ぎます"});
  EXPECT_EQ(claimed_records(), kuDraw::kObjectCount - kuDraw::kFirstLoadable - 1);
  // An empty name marks the last record as given back.
  EXPECT_EQ(kuDraw::sprites.records[kuDraw::kObjectCount - 1].name[0], '\0');
  // With one more record free it loads into the first of the two.
  kuDraw::ReleaseObject(100);
  EXPECT_EQ(kuDraw::LoadPack("first.bmp", 1), 100);
  EXPECT_STREQ(kuDraw::sprites.records[100].name, "FIRST.BMP");
}

TEST_F(LoadPack, KeyRuleIsAppliedToThePicture) {
  screen("565");
  write_pack("pics.pak", two_entries());
  kuDraw::SetPackFile("pics.pak");
  kuDraw::SetCornerKey();
  const int corner = kuDraw::LoadPack("first.bmp", 1);
  ASSERT_NE(corner, 0);
  EXPECT_EQ(object(corner).color_key(), 0xFFDFu);  // the expanded top-left pixel 0x7FFF
  // The record keeps -1 for the corner rule, while the surface holds the colour found in the
  // picture.
  EXPECT_EQ(kuDraw::sprites.records[corner].color_key, -1);
  // The key has red in its low byte, the other way round from the pack's pixels. On the 5-6-5
  // surface it becomes 0xF800, and the record keeps the value as it was passed in.
  kuDraw::SetColorKey(0x0000FF);  // red
  const int red = kuDraw::LoadPack("first.bmp", 1);
  ASSERT_NE(red, 0);
  EXPECT_EQ(object(red).color_key(), 0xF800u);
  EXPECT_EQ(kuDraw::sprites.records[red].color_key, 0x0000FF);
}

TEST_F(LoadPack, SwapPackOnObjectSevenKeepsTheNumberWithTheNewSize) {
  screen("565");
  write_pack("pics.pak", two_entries());
  kuDraw::SetPackFile("pics.pak");
  // Makes object 7 a live one of 10 by 10, so the swap has to replace a surface and not merely
  // fill an unused number.
  for (int i = 4; i <= 7; ++i) ASSERT_EQ(kuDraw::CreateObject(10, 10, 1), i);
  EXPECT_EQ(kuDraw::SwapPack("First.bmp", 7, 1), 7);
  EXPECT_TRUE(errors().empty());
  const kuDraw::SpriteRecord& r = kuDraw::sprites.records[7];
  EXPECT_EQ(r.width, 3);
  EXPECT_EQ(r.height, 2);
  EXPECT_EQ(object(7).width(), 3);
  EXPECT_EQ(object(7).height(), 2);
  EXPECT_STREQ(r.name, "FIRST.BMP");
  EXPECT_EQ(r.from_pack, 1);
  // 0x7FFF, 0x7C00, 0x03E0 / 0x001F, 0x0001, 0x0421 on 5-6-5.
  const std::uint32_t want[6] = {0xFFDF, 0xF800, 0x07C0, 0x001F, 0x0001, 0x0841};
  EXPECT_TRUE(gfx_test::pixels_are(object(7), [&](int x, int y) { return want[y * 3 + x]; }));
  // The other objects are untouched and the scratch object is gone.
  EXPECT_EQ(object(6).width(), 10);
  EXPECT_EQ(claimed_records(), 4);
  // The last argument decides where the surface lives: 1 gives System here, and 2 gives Display in
  // the reload test below.
  EXPECT_EQ(object(7).placement(), platform::Placement::System);
}

TEST_F(LoadPack, SwapPackOutsideTheTableIsRefused) {
  screen("565");
  write_pack("pics.pak", two_entries());
  kuDraw::SetPackFile("pics.pak");
  EXPECT_EQ(kuDraw::SwapPack("first.bmp", -1, 1), 0);
  EXPECT_EQ(kuDraw::SwapPack("first.bmp", kuDraw::kObjectCount, 1), 0);
  EXPECT_EQ(errors(), (std::vector<std::string>{"kuDraw::SwapPack : オブジェクト番号が範囲外です",
                                                "kuDraw::SwapPack : オブジェクト番号が範囲外です"}));
  EXPECT_EQ(claimed_records(), 0);
  // The last number of the table is inside it.
  EXPECT_EQ(kuDraw::SwapPack("first.bmp", kuDraw::kObjectCount - 1, 1), kuDraw::kObjectCount - 1);
}

TEST_F(LoadPack, PackObjectIsReloadedAfterItsSurfaceIsLost) {
  screen("565");
  write_pack("pics.pak", two_entries());
  kuDraw::SetPackFile("pics.pak");
  kuDraw::SetColorKey(0x0000FF);
  const int n = kuDraw::LoadPack("second.bmp", 2);
  ASSERT_EQ(n, 4);
  ASSERT_EQ(object(n).placement(), platform::Placement::Display);
  // The current key is changed before the loss. The reload can therefore only get red back from
  // the picture's own record, which the two key checks at the end depend on.
  kuDraw::SetColorKey(0);
  object(n).mark_lost();
  // The first blit that meets the loss restores every object.
  kuDraw::Blit(0, 0, n, 0, 0, 2, 2);
  ASSERT_FALSE(object(n).is_lost());
  const std::uint32_t want[4] = {0x0001, 0xFFDF, 0x8410, 0x0000};
  EXPECT_TRUE(gfx_test::pixels_are(object(n), [&](int x, int y) { return want[y * 2 + x]; }));
  const kuDraw::SpriteRecord& r = kuDraw::sprites.records[n];
  EXPECT_STREQ(r.name, "SECOND.BMP");
  EXPECT_EQ(r.from_pack, 1);
  EXPECT_EQ(r.color_key, 0x0000FF);
  EXPECT_EQ(object(n).color_key(), 0xF800u);
  // The reload expands the pixels again and must leave no extra record behind, just as the first
  // load did.
  EXPECT_EQ(claimed_records(), 1);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
