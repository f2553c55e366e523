// Screenshots: the 24-bit BMP layout, row padding and order, channel widening, captures larger
// than the back buffer, and the file as ImageMagick reads it.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text_fixture.h"

namespace {

using text_test::TextTest;

// A file that can't be opened gives an empty vector, so the size checks in the tests fail before a
// byte is indexed.
std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian read without a bounds check; callers assert the file size first. The top byte is
// cast because bytes promote to int, where a shift by 24 could reach the sign bit.
std::uint32_t u32(const std::vector<unsigned char>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// Collects standard output until the command closes it. The exit status is dropped, and a pipe
// that can't be opened gives an empty string.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

class ScreenshotTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    open_display();
  }
};

TEST_F(ScreenshotTest, FullScreenFileLayout) {
  ASSERT_EQ(kuDraw::SaveScreen("shot.bmp", 800, 600), 1);
  auto d = read_file(dir_ + "shot.bmp");
  // 800 * 3 = 2400 bytes a row needs no padding, so the size is 2400 * 600 + 58.
  ASSERT_EQ(d.size(), 1440058u);
  EXPECT_EQ(d[0], 'B');
  EXPECT_EQ(d[1], 'M');
  // Pixels start at 58, not 54: four zero bytes follow the 14-byte and 40-byte headers. The two
  // 16-bit fields at 26 and 28 are checked separately below.
  const struct {
    std::size_t at;
    std::uint32_t value;
  } fields[] = {{2, 1440058}, {6, 0},    {10, 58},   {14, 40}, {18, 800}, {22, 600}, {34, 1440000},
                {38, 2834},   {42, 2834}, {46, 0},   {50, 0},  {54, 0}};
  for (const auto& f : fields) EXPECT_EQ(u32(d, f.at), f.value) << f.at;
  EXPECT_EQ(d[26] | d[27] << 8, 1);
  EXPECT_EQ(d[28] | d[29] << 8, 24);
  EXPECT_EQ(u32(d, 30), 0u);
}

TEST_F(ScreenshotTest, RowsArePaddedStoredBottomUpAndWidened) {
  // Top row: white, red (0xF800); bottom row: blue, green (both pure 5-6-5 channels).
  put(back(), 0, 0, 0xFFFF);
  put(back(), 1, 0, 0xF800);
  put(back(), 0, 1, 0x001F);
  put(back(), 1, 1, 0x07E0);
  ASSERT_EQ(kuDraw::SaveScreen("small.bmp", 2, 2), 1);
  auto d = read_file(dir_ + "small.bmp");
  // Two pixels take 6 bytes, padded to 8 so that a row ends on a multiple of four.
  ASSERT_EQ(d.size(), 58u + 8 * 2);
  const std::vector<unsigned char> pixels(d.begin() + 58, d.end());
  const std::vector<unsigned char> expected = {
      248, 0, 0, 0, 248, 0, 0, 0,      // bottom screen row first: blue, green (B, G, R bytes), padding
      248, 248, 248, 0, 0, 248, 0, 0,  // top row: white, red
  };
  EXPECT_EQ(pixels, expected);
}

TEST_F(ScreenshotTest, ThirtyTwoBitBackBuffer) {
  // SetUp has already opened a 5-6-5 display, so it is released and the core reset before another
  // format is opened.
  kuDraw::ReleaseScreen();
  kuDraw::ResetCore();
  open_display("8888");
  // Three different channel bytes reveal a swapped order, and they must arrive unchanged because
  // eight bits need no widening.
  put(back(), 0, 0, 0x00123456);
  ASSERT_EQ(kuDraw::SaveScreen("deep.bmp", 1, 1), 1);
  auto d = read_file(dir_ + "deep.bmp");
  ASSERT_EQ(d.size(), 58u + 4);
  EXPECT_EQ(d[58], 0x56);
  EXPECT_EQ(d[59], 0x34);
  EXPECT_EQ(d[60], 0x12);
}

TEST_F(ScreenshotTest, CaptureLargerThanTheBackBufferReadsOnlyInsideIt) {
  fill(back(), 0xFFFF);
  ASSERT_EQ(kuDraw::SaveScreen("large.bmp", 1000, 700), 1);
  auto d = read_file(dir_ + "large.bmp");
  ASSERT_EQ(d.size(), 58u + 3000u * 700);
  EXPECT_EQ(u32(d, 18), 1000u);
  EXPECT_EQ(u32(d, 22), 700u);
  // Gives the blue byte of a screen pixel. Rows are stored bottom-up, so screen row 0 is file row
  // 699; 1000 * 3 is already a multiple of four.
  auto at = [&](int x, int screen_y) { return d[58 + static_cast<std::size_t>(699 - screen_y) * 3000 + 3 * x]; };
  EXPECT_EQ(at(0, 0), 248);
  // The last pixel inside the back buffer; its neighbours at x = 800 and y = 600 are past the edge
  // and come out black.
  EXPECT_EQ(at(799, 599), 248);
  EXPECT_EQ(at(800, 0), 0);
  EXPECT_EQ(at(0, 600), 0);
  EXPECT_EQ(at(999, 699), 0);
}

TEST_F(ScreenshotTest, LockFailureWritesNothingAndAnUnwritableFileIsSkipped) {
  back().mark_lost();
  EXPECT_EQ(kuDraw::SaveScreen("lost.bmp", 8, 8), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "lost.bmp"));
  back().restore();
  // The result 1 reports a successful capture even though no file could be opened. Only the lock
  // failure above gives 0.
  EXPECT_EQ(kuDraw::SaveScreen("no_such_dir/x.bmp", 8, 8), 1);
  EXPECT_EQ(kuDraw::SaveScreen("neg.bmp", -5, 3), 1);
  // A negative width leaves no pixel rows, just the 58 bytes of headers.
  EXPECT_EQ(read_file(dir_ + "neg.bmp").size(), 58u);
}

// A capture whose file would pass 2 GiB (58 + S x H bytes) is refused with an error before
// anything is locked or written; up to the limit the size is accepted.
TEST_F(ScreenshotTest, SizesWhoseFileWouldPassTwoGibibytesAreRefusedAndReported) {
  struct Case {
    const char* name;
    int w, h;
  } refused[] = {
      {"max_by_max.bmp", INT_MAX, INT_MAX},
      {"wide.bmp", INT_MAX, 1},
      {"tall.bmp", 1, INT_MAX},  // 4 bytes a row
      // S = 2400: 2400 x 894785 = 2147484000, just past 2^31.
      {"just_past.bmp", 800, 894785},
      // S = 2147483592 = 2^31 - 56 in one row: the pixels fit, the 58 header bytes do not.
      {"header_past.bmp", 715827864, 1},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    kuHeadless::clear_message_boxes();
    EXPECT_EQ(kuDraw::SaveScreen(c.name, c.w, c.h), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ + c.name));
    ASSERT_EQ(kuHeadless::message_boxes().size(), 1u);
    EXPECT_NE(kuHeadless::message_boxes()[0].text_utf8.find("kuDraw::SaveScreen"), std::string::npos);
  }
  // The back buffer was never left locked.
  kuHeadless::clear_message_boxes();
  EXPECT_EQ(kuDraw::SaveScreen("small.bmp", 4, 4), 1);
  EXPECT_EQ(read_file(dir_ + "small.bmp").size(), 58u + 12u * 4u);
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

TEST_F(ScreenshotTest, ImageMagickReadsTheFile) {
  // The chain prints "yes" only when both tools are found.
  if (run("command -v identify >/dev/null 2>&1 && command -v convert >/dev/null 2>&1 && echo yes").find("yes") ==
      std::string::npos)
    GTEST_SKIP() << "ImageMagick is not installed";
  fill(back(), 0);
  // The right and bottom edges are exclusive: x = 2 is white and x = 3 stays black. The red pixel
  // in the opposite corner would expose a flipped picture.
  kuDraw::WhiteRect(0, 0, 3, 1);
  put(back(), 4, 4, 0xF800);
  ASSERT_EQ(kuDraw::SaveScreen("magick.bmp", 5, 5), 1);
  std::string file = dir_ + "magick.bmp";
  // ImageMagick names the format BMP or BMP3 (the version 3 header).
  EXPECT_EQ(run("identify -format '%w %h %m' '" + file + "'").rfind("5 5 BMP", 0), 0u);
  std::string txt = run("convert '" + file + "' txt:-");
  EXPECT_NE(txt.find("0,0: (248,248,248)"), std::string::npos) << txt;
  EXPECT_NE(txt.find("2,0: (248,248,248)"), std::string::npos) << txt;
  EXPECT_NE(txt.find("3,0: (0,0,0)"), std::string::npos) << txt;
  EXPECT_NE(txt.find("4,4: (248,0,0)"), std::string::npos) << txt;
}

}  // namespace
