// Directory search over the host's directory listing, with names mapped back to Shift-JIS.
#include "platform/file_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/encoding.h"
#include "platform/host_path.h"

namespace platform {

namespace {

bool ends_with_nocase(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  std::string_view tail = name.substr(name.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char a = tail[i], b = suffix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

bool has_high_byte(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

std::vector<std::string> find_files(std::string_view engine_dir, std::string_view suffix) {
  std::vector<std::string> found;
  std::string dir = engine_dir.empty() ? std::string(".") : host_path(engine_dir);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return found;
  while (dirent* e = ::readdir(d)) {
    std::string_view host_name = e->d_name;
    if (host_name == "." || host_name == "..") continue;
    // The engine sees Shift-JIS names; a host name that does not convert cleanly is left out,
    // since no engine path could name it again.
    std::string name(host_name);
    if (has_high_byte(host_name)) {
      name = utf8_to_sjis(host_name);
      if (sjis_to_utf8(name) != host_name) continue;
    }
    if (!ends_with_nocase(name, suffix)) continue;
    struct stat st;
    const std::string full = (dir.back() == '/' ? dir : dir + "/") + e->d_name;
    if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    found.push_back(std::move(name));
  }
  ::closedir(d);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace platform
