// The program directory, its mirror under the data directory, and the data-directory file.
#include <cstdio>
#include <cstring>
#include <string>

#include "ku/system.h"
#include "platform/host_path.h"
#include "platform/os.h"
#include "platform/sjis.h"
#include "shell/shell_internal.h"

namespace kuSystem {

namespace {

struct Paths {
  std::string data_dir;     // empty when not set
  std::string path_buffer;  // the text GetPath returns, overwritten by each call
  std::string folder;       // the program's folder name with its separator, from the last mirror
};
Paths paths;

std::string engine_text(const std::string& host) { return platform::host_to_engine_text(host); }

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The directory the program's folder is mirrored under: the one loaded from the data-directory
// file, else, when the program's own directory is read-only (an installed game), the user's
// data directory, so settings and saves still have a place.
std::string data_directory_for(const std::string& program_dir) {
  if (!paths.data_dir.empty()) return paths.data_dir;
  if (platform::directory_writable(program_dir)) return {};
  return engine_text(platform::user_data_directory());
}

}  // namespace

const char* GetPath(int use_data_dir);

namespace detail {
void reset_paths() { paths = Paths{}; }

bool make_user_data_folder() {
  if (!paths.data_dir.empty() || platform::directory_writable(platform::os().program_directory()))
    return false;
  // The folder itself; folders that callers name below it are theirs to have.
  return platform::make_parent_directories(platform::host_path(std::string(GetPath(1)) + "."));
}
}  // namespace detail

const char* GetPath(int use_data_dir) {
  // The program directory, with its trailing separator.
  std::string dir = platform::os().program_directory();
  paths.path_buffer = engine_text(dir);
  const std::string data_dir = use_data_dir != 0 ? data_directory_for(dir) : std::string();
  if (!data_dir.empty()) {
    // Mirror the program's own folder under the data directory: the folder name runs from the
    // separator before the last one. A program in the root has none and keeps the last name.
    if (dir.size() >= 2) {
      std::size_t prev = dir.find_last_of('/', dir.size() - 2);
      if (prev != std::string::npos) paths.folder = engine_text(dir.substr(prev + 1));
    }
    paths.path_buffer = data_dir + "/" + paths.folder;
  }
  return paths.path_buffer.c_str();
}

void LoadDataDir(const char* file_name) {
  std::string path = engine_text(platform::os().settings_directory()) + (file_name ? file_name : "");
  paths.data_dir.clear();
  std::FILE* file = platform::open_file(path, "rt");
  if (file == nullptr) return;
  char line[kPathBuffer] = {};
  bool got = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  if (!got) return;
  std::string dir(line, std::strlen(line));
  // One line end (a text file written elsewhere may end its lines with "\r\n").
  if (!dir.empty() && dir.back() == '\n') dir.pop_back();
  if (!dir.empty() && dir.back() == '\r') dir.pop_back();
  // Then one trailing separator, unless it is the second byte of a double-byte character.
  if (dir.size() > 1 && is_separator(dir.back()) && !platform::sjis_is_trail_byte(dir, dir.size() - 1)) {
    dir.pop_back();
  }
  paths.data_dir = dir;
}

}  // namespace kuSystem
