// Runs the art tool itself: the same sources give the same files, and faulty sources are refused
// with a message that names the place, before anything is written.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the art generator as a separate process, on the real assets or on a damaged copy, and
// judges it by its exit status, its output and the files it leaves. The fixture gives each test a
// scratch directory, run_artgen returns status and messages as a ToolRun, and the tests then look
// at the disk. Good sources must reproduce the build's files byte for byte; a source with one text
// replaced must be refused.
struct ToolRun {
  int status = -1;
  std::string messages;
};

ToolRun run_artgen(const fs::path& assets, const fs::path& out) {
  // The shell opens the log before the tool starts, when the output directory does not exist yet,
  // so the log lies beside it.
  const fs::path log = out.string() + ".log";
  const std::string cmd = std::string("'") + ARTGEN_PROGRAM + "' '" + assets.string() + "' '" + out.string() + "' > '" +
                          log.string() + "' 2>&1";
  ToolRun r;
  int raw = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code; -1 stands for a failed call or an
  // abnormal end.
  r.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
  std::ifstream f(log);
  r.messages.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return r;
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class ArtgenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("artgen_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // A parameterised test's name contains a slash, so the path can need more than one new level.
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

}  // namespace

TEST_F(ArtgenRun, SameSourcesGiveTheSameFiles) {
  ToolRun r = run_artgen(fs::path(KU_SOURCE_DIR) / "assets", dir_ / "out");
  ASSERT_EQ(r.status, 0) << r.messages;
  const fs::path built = KU_BINARY_DIR;
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "out" / "BMP")) {
    const fs::path name = entry.path().filename();
    EXPECT_TRUE(slurp(entry.path()) == slurp(built / "BMP" / name)) << name << " differs from the build's copy";
    ++compared;
  }
  // The loop walks only the new output, so a picture the tool no longer writes shows up only in
  // this count.
  EXPECT_EQ(compared, 20);
  EXPECT_TRUE(slurp(dir_ / "out" / "map_data.txt") == slurp(built / "map_data.txt"));
}

struct BadSource {
  const char* label;
  const char* file;      // under assets/
  const char* find;      // text replaced in that file
  const char* replace;
  const char* message;   // expected in the tool's output
};

void PrintTo(const BadSource& b, std::ostream* os) { *os << b.label; }

class ArtgenBadSource : public ArtgenRun, public ::testing::WithParamInterface<BadSource> {};

TEST_P(ArtgenBadSource, IsRefusedWithAClearMessageAndNothingWritten) {
  const BadSource& b = GetParam();
  const fs::path assets = dir_ / "assets";
  fs::copy(fs::path(KU_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  std::string text = slurp(assets / b.file);
  auto at = text.find(b.find);
  ASSERT_NE(at, std::string::npos) << b.find << " not found in " << b.file;
  text.replace(at, std::string(b.find).size(), b.replace);
  // The temporary stream closes at the end of this statement, so the edit is on disk before the
  // tool starts.
  std::ofstream(assets / b.file, std::ios::binary) << text;

  ToolRun r = run_artgen(assets, dir_ / "out");
  EXPECT_NE(r.status, 0);
  // A status of -1 also passes the check above; the message proves that the tool refused for the
  // expected reason.
  EXPECT_NE(r.messages.find(b.message), std::string::npos) << r.messages;
  EXPECT_FALSE(fs::exists(dir_ / "out" / "map_data.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "BMP" / "princess.bmp"));
}

// The leading newline in a search text ties it to the start of a line: "\nlayout\nw" turns the
// first character of the first layout row into '?'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArtgenBadSource,
    ::testing::Values(
        BadSource{"unknown_layout_character", "world/rooms/room_3_3.txt", "\nlayout\nw", "\nlayout\n?",
                  "room_3_3.txt:4: '?' is not in the legend"},
        BadSource{"short_layout_row", "world/rooms/room_1_1.txt", "\nlayout\n", "\nlayout\n..\n", "layout rows must be 24 characters"},
        BadSource{"object_outside_the_world", "world/rooms/room_5_5.txt", "object sign 14 10", "object sign 23.5 10",
                  "leaves the world or overlaps another object"},
        BadSource{"unknown_object", "world/rooms/room_0_0.txt", "object fountain", "object fountainn", "unknown object fountainn"},
        BadSource{"bad_palette_entry", "palette.txt", "ink         222034", "ink         22203", "expected 'name rrggbb'"},
        BadSource{"grid_outside_its_legend", "grids/effects.txt", "....owso....", "....owZo....", "uses 'Z' outside the legend"}),
    [](const auto& info) { return std::string(info.param.label); });
