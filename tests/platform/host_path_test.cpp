// Engine file names resolved against a directory tree with mixed case and a 0x5C trail byte.
#include "platform/host_path.h"

#include "ku/headless.h"
#include "ku/system.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string u8s(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class HostPath : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ku-host-path-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = std::string(pattern) + "/";
    write("BMP/En.bmp", "en");
    write("BMP/Ya.BMP", "ya");
    // The host names Japanese files in UTF-8; "表" is 0x95 0x5C in the engine's names.
    write(u8s(u8"表/Data.TXT"), "data");
    write(u8s(u8"Sub/ア.bmp"), "a");
    write("Two/a.txt", "lower");
    write("Two/A.TXT", "upper");
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& relative, const std::string& text) {
    fs::path p = root_ + relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  std::string root_;
};

TEST_F(HostPath, ResolvesEachComponentIgnoringAsciiCase) {
  struct Case {
    std::string engine;
    std::string host;  // relative to the tree
  } cases[] = {
      {"BMP\\En.bmp", "BMP/En.bmp"},      // exact
      {"BMP\\en.BMP", "BMP/En.bmp"},
      {"bmp/ya.bmp", "BMP/Ya.BMP"},
      {"bmp\\\\YA.bmp", "BMP/Ya.BMP"},    // doubled separator
      {"表\\data.txt", u8s(u8"表/Data.TXT")},   // 0x95 0x5C is not a separator
      {"表/DATA.txt", u8s(u8"表/Data.TXT")},
      {"SUB\\ア.BMP", u8s(u8"Sub/ア.bmp")},
      {"two\\a.TXT", "Two/A.TXT"},        // two matches: the smallest name, every time
      {"two\\a.txt", "Two/a.txt"},        // the exact name wins
      {"BMP\\new.bmp", "BMP/new.bmp"},    // a file to be created keeps its name
      {"Nope\\X.bmp", "Nope/X.bmp"},
      {"Nope\\表.bmp", u8s(u8"Nope/表.bmp")},  // new names are UTF-8 on the host
      {"bmp\\", "BMP/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::host_path(root_ + c.engine), root_ + c.host) << c.engine;
}

TEST_F(HostPath, ProgramDirectoryOutsideShiftJisIsKeptAsTheHostPath) {
  // "这" is E8 BF 99 in UTF-8 and has no Shift-JIS form; read as Shift-JIS, 0x99 would be a lead
  // byte taking the '/' after it.
  const std::string program = root_ + u8s(u8"这") + "/";
  write(u8s(u8"这/BMP/En.bmp"), "en");
  kuHeadless::select();
  kuHeadless::set_program_directory(program);
  const std::string engine_dir = kuSystem::GetPath(0);
  EXPECT_EQ(engine_dir, platform::host_to_engine_text(program));
  EXPECT_EQ(platform::host_path(engine_dir + "bmp\\en.BMP"), program + "BMP/En.bmp");
  std::FILE* f = platform::open_file(engine_dir + "BMP\\En.bmp", "rb");
  EXPECT_NE(f, nullptr);
  if (f) std::fclose(f);
  kuHeadless::reset();
}

TEST_F(HostPath, TrailBytesThatAreLettersAreNotFolded) {
  // "ア" is 0x83 0x41; 0x83 0x61 is "ヂ". Folding the trail 'A' to 'a' would find the wrong file.
  write(u8s(u8"Kana/ヂ.bmp"), "di");
  EXPECT_EQ(platform::host_path(root_ + "kana\\ア.bmp"), root_ + u8s(u8"Kana/ア.bmp"));
  EXPECT_EQ(platform::host_path(root_ + "kana\\ヂ.BMP"), root_ + u8s(u8"Kana/ヂ.bmp"));
}

TEST_F(HostPath, RelativeNamesResolveInTheWorkingDirectoryAndOpen) {
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(root_.c_str()), 0);
  std::string host = platform::host_path("bmp\\EN.BMP");
  std::FILE* f = platform::open_file("bmp\\EN.BMP", "rt");
  char text[8] = {};
  if (f) {
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, f), 2u);
    std::fclose(f);
  }
  std::FILE* created = platform::open_file("Nope.txt", "wt");
  if (created) std::fclose(created);
  ASSERT_EQ(::chdir(previous), 0);

  EXPECT_EQ(host, "BMP/En.bmp");
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(text, "en");
  EXPECT_NE(created, nullptr);
  EXPECT_TRUE(fs::exists(root_ + "Nope.txt"));
}

TEST(HostPathEdges, EmptyAndBrokenNamesDoNotCrash) {
  EXPECT_EQ(platform::host_path(""), "");
  EXPECT_EQ(platform::host_path("\\"), "/");
  // A lead byte at the very end has no trail; it stays a byte of its own.
  EXPECT_EQ(platform::host_path("/nonexistent-ku-dir\\x\x82"), "/nonexistent-ku-dir/x\x82");
}

}  // namespace
