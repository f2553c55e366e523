// Shared test helper: a fresh directory under the system's temporary directory, removed at the end.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ku_test_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr) << "no temporary directory";
    // Without one the test runs in the temporary directory itself, which is never removed.
    path_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
    owned_ = made != nullptr;
  }
  ~TempDir() {
    std::error_code ignored;
    if (owned_) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The directory with a trailing separator.
  std::string dir() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
  bool owned_ = false;
};

}  // namespace test_support
