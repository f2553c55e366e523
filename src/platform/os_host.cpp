// Host facts over Linux system calls: /proc, statvfs, sysinfo, uname, clock_gettime, prctl.
#include "platform/os_host.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform::host {

std::string program_directory() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path;
  if (n > 0) {
    path.assign(buffer, static_cast<size_t>(n));
  } else if (::getcwd(buffer, sizeof buffer)) {
    path = std::string(buffer) + "/";
  } else {
    return "./";
  }
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string settings_directory() {
  std::string dir;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') {
    dir = xdg;
  } else {
    const char* home = std::getenv("HOME");
    dir = std::string(home && *home ? home : ".") + "/.config";
  }
  if (dir.back() != '/') dir.push_back('/');
  return dir;
}

LocalTime local_time() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  time_t seconds = ts.tv_sec;
  // localtime_r reads the time zone only once per process; tzset picks up a changed TZ.
  ::tzset();
  ::localtime_r(&seconds, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.weekday = tm.tm_wday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  return t;
}

std::uint64_t disk_free_bytes(const std::string& dir) {
  struct statvfs st;
  if (::statvfs(dir.empty() ? "." : dir.c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

std::uint64_t memory_free_bytes() {
  if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    unsigned long long kib = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, f)) {
      if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
        found = true;
        break;
      }
    }
    std::fclose(f);
    if (found) return static_cast<std::uint64_t>(kib) * 1024u;
  }
  struct sysinfo info;
  if (::sysinfo(&info) != 0) return 0;
  return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
}

int os_version() {
  struct utsname name;
  if (::uname(&name) != 0) return -1;
  int major = 0, minor = 0;
  if (std::sscanf(name.release, "%d.%d", &major, &minor) < 1) return -1;
  return major * 1000 + minor * 10;
}

namespace {
std::uint64_t boot_ns() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

// The millisecond on the monotonic clock at which monotonic_ms() read 0.
std::uint64_t start_ms() {
  static const std::uint64_t start = boot_ns() / 1000000u;
  return start;
}
}  // namespace

std::uint32_t monotonic_ms() {
  // Counted from the first reading, which the frame limiter takes before the entry point runs:
  // a clock counted from boot would pass the disarmed wait deadline (999999999) once the machine
  // has been up 11.6 days, and every disarmed slot would fire.
  const std::uint64_t start = start_ms();
  return static_cast<std::uint32_t>(boot_ns() / 1000000u - start);
}

void sleep_until(std::uint32_t clock_ms, std::uint32_t margin_us) {
  const std::uint64_t now_ns = boot_ns();
  const std::uint64_t now_ms = now_ns / 1000000u;
  // The deadline as a full 64-bit time: the 32-bit clock value lies at most 2^31 ms ahead.
  const std::uint32_t ahead_ms = clock_ms - static_cast<std::uint32_t>(now_ms - start_ms());
  if (static_cast<std::int32_t>(ahead_ms) <= 0) return;
  const std::uint64_t deadline_ns = (now_ms + ahead_ms) * 1000000u - std::uint64_t(margin_us) * 1000u;
  if (deadline_ns <= now_ns) return;
  timespec at{static_cast<time_t>(deadline_ns / 1000000000u),
              static_cast<long>(deadline_ns % 1000000000u)};
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

void sleep_ms(std::uint32_t ms) {
  if (ms == 0) {
    ::sched_yield();
    return;
  }
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // Signals cut a sleep short; sleep on for what is left.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void set_fine_timer(bool on) {
  // Linux has no process-wide timer period; the timer slack is what delays wake-ups. 0 restores
  // the thread's default slack.
  ::prctl(PR_SET_TIMERSLACK, on ? 1000UL : 0UL, 0UL, 0UL, 0UL);
}

std::string runtime_directory() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (xdg && *xdg == '/' && ::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
    std::string dir = xdg;
    if (dir.back() != '/') dir.push_back('/');
    return dir;
  }
  // Fallback: a private per-user directory under /tmp, refused if someone else owns it.
  std::string dir = "/tmp/ku-" + std::to_string(::getuid());
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return "";
  // Only its owner may reach it: a directory others can write lets them replace the socket (and
  // a umask can leave a new one unwritable to us).
  if ((st.st_mode & 07777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) return "";
  return dir + "/";
}

}  // namespace platform::host
