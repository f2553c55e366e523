// Engine file names to host paths: both separators, Shift-JIS pairs, case-insensitive components.
#include "platform/host_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <optional>
#include <vector>

#include "platform/os.h"
#include "platform/sjis.h"

namespace platform {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Components of an engine name. A Shift-JIS lead byte takes the next byte with it, so a trail
// byte 0x5C ('\', as in "表") stays inside its component.
std::vector<std::string> split_components(std::string_view path, bool* trailing) {
  std::vector<std::string> parts;
  *trailing = false;
  std::string current;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (is_sjis_lead(c) && i + 1 < path.size()) {
      current.push_back(path[i]);
      current.push_back(path[++i]);
      *trailing = false;
    } else if (is_separator(path[i])) {
      *trailing = true;
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(path[i]);
      *trailing = false;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool has_high_byte(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return true;
  return false;
}

// Equal ignoring the case of ASCII letters, for host (UTF-8) names.
bool ascii_equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The name of the entry in `dir` that matches the engine component, or none. Among several
// matches the smallest name wins, so the choice does not depend on the directory's order.
std::optional<std::string> find_entry(const std::string& dir, const std::string& component) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    bool match = ascii_equal_nocase(name, component);
    if (!match && has_high_byte(name)) match = sjis_equal_nocase(utf8_to_sjis(name), component);
    if (match && (!best || name < *best)) best = std::string(name);
  }
  ::closedir(d);
  return best;
}

// The host name for a component that matches nothing: its UTF-8 form when it is clean Shift-JIS,
// else its bytes as they are.
std::string new_name(const std::string& component) {
  if (!has_high_byte(component)) return component;
  std::string utf8 = sjis_to_utf8(component);
  if (utf8_to_sjis(utf8) == component) return utf8;
  return component;
}

// The engine's own part of a name, resolved component by component below the host path `base`.
std::string resolve_below(std::string base, std::string_view engine_path) {
  std::string result = std::move(base);
  bool trailing = false;
  std::vector<std::string> components = split_components(engine_path, &trailing);
  bool resolving = true;
  for (const std::string& component : components) {
    if (resolving && component != "." && component != "..") {
      std::string exact = join(result, component);
      if (exists(exact)) {
        result = std::move(exact);
        continue;
      }
      if (has_high_byte(component)) {
        std::string utf8 = join(result, sjis_to_utf8(component));
        if (exists(utf8)) {
          result = std::move(utf8);
          continue;
        }
      }
      if (auto found = find_entry(result, component)) {
        result = join(result, *found);
        continue;
      }
      // Nothing below a missing directory can exist; keep the rest as written.
      resolving = false;
    }
    result = join(result, resolving ? component : new_name(component));
  }
  if (trailing && !result.empty() && result.back() != '/') result.push_back('/');
  return result;
}

}  // namespace

std::string host_path(std::string_view engine_path) {
  // Names start with the program directory as the engine got it (GetPath). That prefix is a host
  // path already: read as Shift-JIS, a UTF-8 byte such as 0x99 (in "这") would take the next '/'
  // for its trail byte. It is kept as it is and only the engine's part after it is mapped.
  std::string program_host = os().program_directory();
  std::string program_engine = host_to_engine_text(program_host);
  if (!program_engine.empty() && engine_path.substr(0, program_engine.size()) == program_engine)
    return resolve_below(program_host, engine_path.substr(program_engine.size()));
  bool absolute = !engine_path.empty() && is_separator(engine_path.front());
  return resolve_below(absolute ? "/" : "", engine_path);
}

bool make_directories(std::string_view engine_dir) {
  std::string path = host_path(engine_dir);
  if (path.empty() || path.back() != '/') path.push_back('/');
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    std::string dir = path.substr(0, at);
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool replace_file(std::string_view engine_path, std::string_view bytes) {
  std::string path = host_path(engine_path);
  std::string temp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private; a settings file gets the usual permissions.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ok = ok && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

std::FILE* open_file(std::string_view engine_path, const char* mode) {
  std::string host_mode;
  for (const char* p = mode; p && *p; ++p)
    if (*p != 't') host_mode.push_back(*p);
  return std::fopen(host_path(engine_path).c_str(), host_mode.c_str());
}

bool directory_writable(const std::string& host_dir) {
  if (::access(host_dir.empty() ? "." : host_dir.c_str(), W_OK | X_OK) == 0) return true;
  // Only a refusal says so; a directory that does not exist (yet) is not known to be read-only.
  return errno != EROFS && errno != EACCES && errno != EPERM;
}

std::string user_data_directory() {
  // The base directory specification: an XDG_DATA_HOME that is not absolute is to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share";
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return std::string(pw->pw_dir) + "/.local/share";
  return {};
}

bool make_parent_directories(const std::string& host_file) {
  const std::size_t slash = host_file.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  std::error_code error;
  std::filesystem::create_directories(host_file.substr(0, slash), error);
  return !error;
}

}  // namespace platform
