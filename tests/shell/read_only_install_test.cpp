// An installed program's directory is read-only: the log and the integer files go to the user's
// data directory, under the program's folder name, and the program directory stays untouched.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ku/draw.h"
#include "shell_fixture.h"

namespace {

using shell_test::TempDir;

bool write_proc(const char* file, const std::string& text) {
  std::ofstream f(file);
  f << text;
  f.close();
  return static_cast<bool>(f);
}

// In this (forked, single-threaded) process only: dir becomes a read-only mount, as a package's
// directory under /usr is for a user (root included, for whom permissions would not do).
bool make_read_only(const std::string& dir) {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  if (!write_proc("/proc/self/setgroups", "deny") ||
      !write_proc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !write_proc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return false;
  if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  return mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

constexpr int kUnsupported = 77;

// Runs body in a child whose program directory (also its working directory) is read-only; the
// child's exit status: 0 passed, kUnsupported when no read-only mount can be made here.
int run_read_only(const std::string& program_dir, int (*body)(const std::string&)) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!make_read_only(program_dir)) _exit(kUnsupported);
    if (chdir(program_dir.c_str()) != 0) _exit(3);
    _exit(body(program_dir));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

#define CHILD_CHECK(cond)                                                       \
  do {                                                                          \
    if (!(cond)) {                                                              \
      std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond);          \
      return 1;                                                                 \
    }                                                                           \
  } while (0)

class ReadOnlyInstall : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    program_ = std::filesystem::path(games_.path()) / "picopoko";
    std::filesystem::create_directories(program_);
    kuHeadless::set_program_directory(program_.string() + "/");
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  TempDir games_, data_;
  std::filesystem::path program_;
};

TEST_F(ReadOnlyInstall, LogAndIntegerFilesGoToTheUsersDataDirectory) {
  static std::string data_home;
  data_home = data_.path().string();
  const int status = run_read_only(program_.string(), [](const std::string& program) {
    const std::string mirror = data_home + "/picopoko/";
    // The data directory mirrors the program's folder.
    CHILD_CHECK(kuSystem::GetPath(0) == program + "/");
    CHILD_CHECK(kuSystem::GetPath(1) == mirror);
    // The folder is made at the first write.
    kuSystem::WriteInt("score.txt", 4321);
    CHILD_CHECK(read_file(mirror + "score.txt") == "4321");
    CHILD_CHECK(kuSystem::ReadInt("score.txt") == 4321);
    // The working directory is the read-only program directory: the log goes beside the scores.
    CHILD_CHECK(kuSystem::Log("frame %d", 7) == 1);
    CHILD_CHECK(kuSystem::Log("end") == 1);
    CHILD_CHECK(read_file(mirror + "DEBUG.TXT") == "frame 7\nend\n");
    CHILD_CHECK(!std::filesystem::exists(program + "/DEBUG.TXT"));
    CHILD_CHECK(kuHeadless::message_boxes().empty());
    return 0;
  });
  if (status == kUnsupported) GTEST_SKIP() << "no user namespace for a read-only mount here";
  EXPECT_EQ(status, 0);
}

TEST_F(ReadOnlyInstall, ScreenshotsGoToTheUsersDataDirectory) {
  static std::string data_home;
  data_home = data_.path().string();
  const int status = run_read_only(program_.string(), [](const std::string& program) {
    CHILD_CHECK(kuDraw::Screen(64, 48, 1) == 1);
    CHILD_CHECK(kuDraw::SaveScreen("shot.bmp", 4, 4) == 1);
    // 58 header bytes and 4 rows of 12 bytes.
    CHILD_CHECK(std::filesystem::file_size(data_home + "/picopoko/shot.bmp") == 58u + 48u);
    CHILD_CHECK(!std::filesystem::exists(program + "/shot.bmp"));
    kuDraw::ReleaseScreen();
    return 0;
  });
  if (status == kUnsupported) GTEST_SKIP() << "no user namespace for a read-only mount here";
  EXPECT_EQ(status, 0);
}

TEST_F(ReadOnlyInstall, AWritableProgramDirectoryKeepsItsFiles) {
  EXPECT_EQ(kuSystem::GetPath(1), program_.string() + "/");
  kuSystem::WriteInt("score.txt", 12);
  EXPECT_EQ(read_file(program_.string() + "/score.txt"), "12");
  ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
  EXPECT_EQ(kuDraw::SaveScreen("shot.bmp", 4, 4), 1);
  EXPECT_TRUE(std::filesystem::exists(program_ / "shot.bmp"));
  kuDraw::ReleaseScreen();
  EXPECT_FALSE(std::filesystem::exists(data_.path() / "picopoko"));
}

}  // namespace
