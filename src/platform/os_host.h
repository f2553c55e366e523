// Host facts shared by the backends: program directory, settings directory, time, disk, memory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os.h"

namespace platform::host {

// Directory of the running executable (/proc/self/exe) with a trailing '/'; the working directory
// when the link cannot be read.
std::string program_directory();
// $XDG_CONFIG_HOME, else $HOME/.config, with a trailing '/'.
std::string settings_directory();
LocalTime local_time();
// Free bytes available to this user on the file system holding dir; 0 when it cannot be read.
std::uint64_t disk_free_bytes(const std::string& dir);
// Memory available to programs (MemAvailable), or free RAM when the kernel does not report it.
std::uint64_t memory_free_bytes();
// Kernel release as major * 1000 + minor * 10 (6.1 gives 6010), the form of a modern system's code.
int os_version();
// Monotonic milliseconds since the process's first reading, wrapping at 2^32.
std::uint32_t monotonic_ms();
// Sleep; 0 only yields the processor.
void sleep_ms(std::uint32_t ms);
// Sleeps until margin_us microseconds before monotonic_ms() first reads `clock_ms` (measured on
// the same clock, to an absolute deadline, so a late wake-up is not added to the next sleep);
// returns at once when that moment has passed.
void sleep_until(std::uint32_t clock_ms, std::uint32_t margin_us);
// Timer slack of 1 us for fine sleeps, or the process default.
void set_fine_timer(bool on);
// Per-user directory for the instance lock and its socket, with a trailing '/'.
std::string runtime_directory();

}  // namespace platform::host
