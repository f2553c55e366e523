// The host's millisecond clock counts from the program's start, not from the machine's boot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os_host.h"

namespace {

// How long this process has run, from the kernel's own records (/proc/self/stat's start time
// against /proc/uptime), in milliseconds.
double process_age_ms() {
  std::ifstream uptime_file("/proc/uptime");
  double uptime_s = 0;
  uptime_file >> uptime_s;
  std::ifstream stat_file("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  // Fields after the command name (which may hold spaces) start after the last ')'.
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  // State is field 3; the start time is field 22.
  for (int i = 3; i < 22; ++i) rest >> field;
  unsigned long long start_ticks = 0;
  rest >> start_ticks;
  return (uptime_s - static_cast<double>(start_ticks) / ::sysconf(_SC_CLK_TCK)) * 1000.0;
}

TEST(HostClock, CountsFromTheProgramsStart) {
  std::uint32_t first = platform::host::monotonic_ms();
  double age = process_age_ms();
  // Within the process's age (plus the tick granularity of the kernel's start time): a clock from
  // boot reads the machine's uptime, far more than the age of a test process.
  EXPECT_LE(first, age + 1000.0) << "process age " << age << " ms";
  ::usleep(20000);
  std::uint32_t later = platform::host::monotonic_ms();
  EXPECT_GE(later - first, 20u);
  EXPECT_LT(later - first, 5000u);
}

}  // namespace

namespace {

// A deadline sleep wakes in the millisecond before the one it was given (its margin is less than
// a millisecond) or later, never sooner; a deadline already past returns without sleeping.
TEST(HostClock, SleepUntilWakesNoSoonerThanItsDeadline) {
  for (std::uint32_t ahead : {1u, 5u, 30u}) {
    const std::uint32_t target = platform::host::monotonic_ms() + ahead;
    platform::host::sleep_until(target, 200);
    EXPECT_GE(static_cast<std::int32_t>(platform::host::monotonic_ms() - (target - 1)), 0) << ahead;
  }
  const std::uint32_t now = platform::host::monotonic_ms();
  platform::host::sleep_until(now - 50, 200);
  platform::host::sleep_until(now, 0);
  // Nothing was slept: the clock has not moved on by a second (a past deadline taken for a future one sleeps for weeks).
  EXPECT_LT(platform::host::monotonic_ms() - now, 1000u);
}

}  // namespace
