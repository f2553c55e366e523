// kuDraw::Convert: the entries it writes (sizes, bare upper-case names, 15-bit pixels), appending
// and fresh packs, the files it leaves out, and the round trip of the BMP corpus through a pack.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pack_fixture.h"
#include "support/bmp_corpus.h"

namespace {

using gfx_test::get_pixel;
using pack_test::Bytes;
using pack_test::entry;
using pack_test::operator+;

class PackConvert : public pack_test::Packs {};

// The writer's rule, worked out by hand for colours of 8-bit channels (0x00RRGGBB), on a 32-bit
// display and on a 5-6-5 one, where the picture has lost its low bits before the writer sees it.
struct WriterCase {
  std::uint32_t rgb;
  std::uint16_t stored_8888, stored_565;
};
const WriterCase kWriterCases[] = {
    {0x000000, 0x0000, 0x0000},  // pure black stays 0
    {0x070707, 0x0001, 0x0001},  // every channel below 8: blue raised to 1 (5-6-5 keeps green 1)
    {0x000007, 0x0001, 0x0000},  // black once on 5-6-5
    {0x070000, 0x0001, 0x0000},
    {0xFFFFFF, 0x7FFF, 0x7FFF},
    {0xFF0000, 0x7C00, 0x7C00},
    {0x00FF00, 0x03E0, 0x03E0},
    {0x0000FF, 0x001F, 0x001F},
    {0x081018, 0x0443, 0x0443},  // 1, 2, 3
    {0x0F0800, 0x0420, 0x0420},  // 1, 1, 0: not raised, something is left
};

TEST_F(PackConvert, WriterStoresEachColourAsFifteenBitsAndNeverTurnsAColourIntoBlack) {
  for (const char* format : {"8888", "565"}) {
    SCOPED_TRACE(format);
    const bool full = std::string(format) == "8888";
    kuDraw::ReleaseScreen();
    kuDraw::ResetAll();
    screen(format);
    std::vector<std::uint32_t> row;
    for (const WriterCase& c : kWriterCases) row.push_back(c.rgb);
    write_bmp("colors.bmp", picture({row, row}));
    ASSERT_EQ(kuDraw::Convert("out.pak", "", 1), 1);
    EXPECT_TRUE(errors().empty());
    std::vector<std::uint16_t> want;
    for (int y = 0; y < 2; ++y)
      for (const WriterCase& c : kWriterCases) want.push_back(full ? c.stored_8888 : c.stored_565);
    const auto count = static_cast<unsigned>(std::size(kWriterCases));
    EXPECT_EQ(pack_test::read_bytes(dir_ + "out.pak"), entry(count, 2, "COLORS.BMP", want));
    // The picture was given back.
    EXPECT_EQ(claimed_records(), 0);
  }
}

TEST_F(PackConvert, EntriesAreNamedByTheBareUpperCaseFileName) {
  screen("8888");
  std::filesystem::create_directories(dir_ + "Pics");
  write_bmp("Pics/Mixed.bmp", picture({{0xFFFFFF}}));
  write_bmp("Pics/low.BMP", picture({{0xFF0000, 0x00FF00}}));
  write_bmp("Pics/notes.txt", picture({{0xFFFFFF}}));
  ASSERT_EQ(kuDraw::Convert("out.pak", "PICS", 1), 1);
  // Name order, as the directory search gives them.
  EXPECT_EQ(pack_test::read_bytes(dir_ + "out.pak"),
            entry(1, 1, "MIXED.BMP", {0x7FFF}) + entry(2, 1, "LOW.BMP", {0x7C00, 0x03E0}));
  kuDraw::SetPackFile("out.pak");
  EXPECT_EQ(kuDraw::LoadPack("low.bmp", 1), 4);
  EXPECT_TRUE(errors().empty());
}

TEST_F(PackConvert, AppendingStoresAPictureTwiceAndTheFirstCopyWins) {
  screen("8888");
  write_bmp("a.bmp", picture({{0xFF0000}}));
  ASSERT_EQ(kuDraw::Convert("out.pak", "", 1), 1);
  write_bmp("a.bmp", picture({{0x0000FF, 0x0000FF}}));
  ASSERT_EQ(kuDraw::Convert("out.pak", "", 0), 1);
  EXPECT_EQ(pack_test::read_bytes(dir_ + "out.pak"),
            entry(1, 1, "A.BMP", {0x7C00}) + entry(2, 1, "A.BMP", {0x001F, 0x001F}));
  kuDraw::SetPackFile("out.pak");
  const int n = kuDraw::LoadPack("a.bmp", 1);
  ASSERT_NE(n, 0);
  EXPECT_EQ(object(n).width(), 1);
  EXPECT_EQ(get_pixel(object(n), 0, 0), 0xF80000u);
  // A fresh pack holds the newer picture alone.
  ASSERT_EQ(kuDraw::Convert("out.pak", "", 1), 1);
  EXPECT_EQ(pack_test::read_bytes(dir_ + "out.pak"), entry(2, 1, "A.BMP", {0x001F, 0x001F}));
}

TEST_F(PackConvert, RefusedOnADisplayOfSixteenBits) {
  screen("565", 16);
  write_bmp("a.bmp", picture({{0xFF0000}}));
  write_pack("out.pak", entry(1, 1, "OLD.BMP", {1}));
  EXPECT_EQ(kuDraw::Convert("out.pak", "", 1), 0);
  EXPECT_EQ(errors(), std::vector<std::string>{"kuDraw::Convert : 画面をフルカラーにして下さい"});
  // Nothing was deleted or written.
  EXPECT_EQ(pack_test::read_bytes(dir_ + "out.pak"), entry(1, 1, "OLD.BMP", {1}));
}

TEST_F(PackConvert, AnEmptyFolderGivesNoPack) {
  screen("8888");
  std::filesystem::create_directories(dir_ + "EMPTY");
  EXPECT_EQ(kuDraw::Convert("out.pak", "EMPTY", 1), 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "out.pak"));
  EXPECT_TRUE(errors().empty());
}

TEST_F(PackConvert, NamesThatAnEntryCannotHoldAndHugePicturesAreLeftOutWithALogLine) {
  screen("8888");
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.BMP";
  const std::string longer = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1.BMP";
  write_bmp(thirty, picture({{0xFFFFFF}}));
  write_bmp(longer, picture({{0xFFFFFF}}));
  // 65535 pixels wide is the widest an entry holds; one more is left out.
  write_bmp("wide.bmp", picture({std::vector<std::uint32_t>(65535, 0x00FF00)}));
  write_bmp("wider.bmp", picture({std::vector<std::uint32_t>(65536, 0x00FF00)}));
  ASSERT_EQ(kuDraw::Convert("out.pak", "", 1), 1);
  EXPECT_TRUE(errors().empty());
  const Bytes pack = pack_test::read_bytes(dir_ + "out.pak");
  const Bytes want = entry(1, 1, thirty, {0x7FFF}) +
                     entry(65535, 1, "WIDE.BMP", std::vector<std::uint16_t>(65535, 0x03E0));
  EXPECT_EQ(pack.size(), want.size());
  EXPECT_TRUE(pack == want);
  const std::string log = debug_log();
  EXPECT_NE(log.find("kuDraw::Convert : " + longer + " : "), std::string::npos) << log;
  EXPECT_NE(log.find("kuDraw::Convert : WIDER.BMP : 65536 x 1 "), std::string::npos) << log;
  EXPECT_EQ(log.find("WIDE.BMP"), std::string::npos) << log;
  EXPECT_EQ(claimed_records(), 0);
}

int progress_calls = 0;
std::vector<std::string> progress_files;
void record_progress(int done, int total, const char* file) {
  ++progress_calls;
  EXPECT_EQ(done, progress_calls);
  EXPECT_EQ(total, 2);
  progress_files.push_back(file);
}

TEST_F(PackConvert, ProgressIsToldAfterEachFile) {
  screen("8888");
  write_bmp("b.bmp", picture({{0xFFFFFF}}));
  write_bmp("a.bmp", picture({{0xFFFFFF}}));
  progress_calls = 0;
  progress_files.clear();
  kuDraw::SetConvertProgress(record_progress);
  ASSERT_EQ(kuDraw::Convert("out.pak", "", 1), 1);
  EXPECT_EQ(progress_files, (std::vector<std::string>{"A.BMP", "B.BMP"}));
}

// Every BMP variant of the corpus, converted and loaded back, gives the pixels kuDraw::LoadObject
// gives, each channel cut to its top five bits (and a colour that would become black kept blue).
std::uint32_t truncated(const platform::PixelFormat& f, std::uint32_t p) {
  if (f.bits == 32) {
    const std::uint32_t t = p & 0xF8F8F8;
    return (p & 0xFFFFFF) != 0 && t == 0 ? 0x000008 : t;
  }
  if (f == platform::PixelFormat::rgb565()) {
    const std::uint32_t t = p & 0xFFDF;  // green's lowest of six bits goes
    return p != 0 && t == 0 ? 0x0001 : t;
  }
  return p;  // 5-5-5 holds five bits already
}

TEST_F(PackConvert, TheBmpCorpusRoundTripsThroughAPack) {
  if (!bmp_corpus::have_convert()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  std::filesystem::create_directories(dir_ + "CORPUS");
  bmp_corpus::write_source(dir_);
  int number = 0;
  for (const bmp_corpus::Variant& v : bmp_corpus::kVariants) {
    std::string failure;
    ASSERT_TRUE(bmp_corpus::write_variant(
        v, dir_, dir_ + "CORPUS/v" + std::to_string(number++) + ".bmp", &failure))
        << v.name << ": " << failure;
  }
  for (const char* format : {"8888", "565", "555"}) {
    SCOPED_TRACE(format);
    kuDraw::ReleaseScreen();
    kuDraw::ResetAll();
    screen(format);
    ASSERT_EQ(kuDraw::Convert("corpus.pak", "CORPUS", 1), 1);
    kuDraw::SetPackFile("corpus.pak");
    for (int i = 0; i < number; ++i) {
      SCOPED_TRACE(bmp_corpus::kVariants[i].name);
      const std::string name = "v" + std::to_string(i) + ".bmp";
      const int from_file = kuDraw::LoadObject(("CORPUS\\" + name).c_str(), 1);
      const int from_pack = kuDraw::LoadPack(name.c_str(), 1);
      ASSERT_NE(from_file, 0);
      ASSERT_NE(from_pack, 0);
      const platform::Surface& bmp = object(from_file);
      ASSERT_EQ(object(from_pack).width(), bmp.width());
      ASSERT_EQ(object(from_pack).height(), bmp.height());
      EXPECT_TRUE(gfx_test::pixels_are(object(from_pack), [&](int x, int y) {
        return truncated(bmp.format(), get_pixel(bmp, x, y));
      }));
      kuDraw::ReleaseObject(from_file);
      kuDraw::ReleaseObject(from_pack);
    }
    EXPECT_TRUE(errors().empty());
  }
}

}  // namespace
