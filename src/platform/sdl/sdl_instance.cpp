// Single-instance lock over flock on a per-user file, with a datagram socket for raise requests.
#include "platform/sdl/sdl_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/os_host.h"

namespace platform::sdl {

namespace {

struct Instance {
  int lock_fd = -1;
  int socket_fd = -1;
  std::string socket_path;
};
Instance instance;

constexpr char kRaise[] = "raise";

// The key (Shift-JIS, any length) names the files through a 64-bit FNV-1a hash, which keeps the
// socket path within the address's length limit.
std::string key_name(std::string_view key) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[32];
  std::snprintf(text, sizeof text, "ku-%016llx", static_cast<unsigned long long>(h));
  return text;
}

bool make_address(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

void open_listener(const std::string& path) {
  sockaddr_un addr;
  if (!make_address(path, &addr)) return;
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // A socket file left by a copy that crashed is stale: the lock says nobody listens on it.
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return;
  }
  instance.socket_fd = fd;
  instance.socket_path = path;
}

// The graphical session the program shows on: its Wayland display, else its X display without
// the screen number (":0" and ":0.1" are one session). A copy on another display (a second seat,
// a nested session, a test's Xvfb) is another session and does not block this one.
std::string graphical_session() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland && *wayland) return std::string("wayland:") + wayland;
  const char* x11 = std::getenv("DISPLAY");
  if (!x11) return "";
  std::string display = x11;
  std::size_t colon = display.rfind(':');
  std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
  if (dot != std::string::npos) display.resize(dot);
  return "x11:" + display;
}

}  // namespace

InstancePaths instance_paths(std::string_view key_sjis) {
  std::string dir = host::runtime_directory();
  if (dir.empty()) return {};
  // The runtime directory is the user's; the key adds the session.
  std::string base = dir + key_name(std::string(key_sjis) + '\n' + graphical_session());
  return {base + ".lock", base + ".sock"};
}

InstanceLock acquire_instance(std::string_view key_sjis) {
  if (instance.lock_fd >= 0) return InstanceLock::Acquired;
  InstancePaths paths = instance_paths(key_sjis);
  if (paths.lock.empty()) return InstanceLock::Unavailable;
  int fd = ::open(paths.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return InstanceLock::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? InstanceLock::HeldByOther : InstanceLock::Unavailable;
  }
  instance.lock_fd = fd;
  open_listener(paths.socket);
  return InstanceLock::Acquired;
}

void release_instance() {
  if (instance.socket_fd >= 0) {
    ::close(instance.socket_fd);
    ::unlink(instance.socket_path.c_str());
  }
  // The lock file stays: removing it would let a third copy lock a fresh file while a second
  // one still holds the old one.
  if (instance.lock_fd >= 0) ::close(instance.lock_fd);
  instance = Instance{};
}

bool instance_held() { return instance.lock_fd >= 0; }

bool take_raise_request() {
  if (instance.socket_fd < 0) return false;
  bool asked = false;
  char buffer[16];
  while (true) {
    ssize_t n = ::recv(instance.socket_fd, buffer, sizeof buffer, 0);
    if (n < 0) break;
    if (n == static_cast<ssize_t>(sizeof kRaise - 1) && std::memcmp(buffer, kRaise, n) == 0)
      asked = true;
  }
  return asked;
}

namespace {

// Whether some copy holds the lock on this file now (probed without keeping it).
bool lock_held(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace

bool send_raise_request(std::string_view key_sjis) {
  InstancePaths paths = instance_paths(key_sjis);
  sockaddr_un addr;
  if (!make_address(paths.socket, &addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A holder that is still starting has the lock but no socket yet (or still the stale file of a
  // crashed copy, which refuses): ask again for a moment before giving up.
  bool sent = false;
  for (int attempt = 0; attempt < 50 && !sent; ++attempt) {
    if (attempt > 0) {
      if (!lock_held(paths.lock)) break;
      ::usleep(20000);
    }
    ssize_t n = ::sendto(fd, kRaise, sizeof kRaise - 1, MSG_DONTWAIT,
                         reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (n == static_cast<ssize_t>(sizeof kRaise - 1)) sent = true;
    // A full queue holds earlier requests that the holder has yet to read: it will come forward.
    else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) sent = true;
    else if (n >= 0 || (errno != ENOENT && errno != ECONNREFUSED)) break;
  }
  ::close(fd);
  return sent;
}

}  // namespace platform::sdl
