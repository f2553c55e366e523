// Directory search over host folders, names handed back in Shift-JIS.
#include "platform/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/sjis.h"
#include "platform/host_path.h"

namespace platform {

namespace {

// Lists the regular files of a host folder whose names match an extension. Matching and stat work
// on the host's own name bytes, and a name is converted to Shift-JIS only once it has passed both.
bool ends_with_nocase(std::string_view name, std::string_view tail) {
  if (name.size() < tail.size()) return false;
  name.remove_prefix(name.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char a = name[i], b = tail[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> find_files(std::string_view engine_dir, std::string_view extension) {
  std::string dir = host_path(engine_dir);
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (!ends_with_nocase(name, extension)) continue;
    struct stat st;
    // readdir gives bare names, so stat needs the folder in front. With an empty folder the bare
    // name resolves against the current directory, the same one opened as ".".
    std::string full = (dir.empty() || dir.back() == '/') ? dir + std::string(name) : dir + "/" + std::string(name);
    if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(utf8_to_sjis(name));
  }
  ::closedir(d);
  // Compares the converted bytes, so the order follows Shift-JIS codes.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
