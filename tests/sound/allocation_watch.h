// The largest single allocation made while a test watches (operator new is replaced in this test
// program), so a hostile size that would make a reader allocate what a file does not hold shows up
// even where the allocation would succeed.
#pragma once

#include <atomic>
#include <cstddef>

namespace sound_test {

extern std::atomic<std::size_t> largest_allocation;
extern std::atomic<bool> watching_allocations;

// Watches the allocations made during its life.
class AllocationWatch {
 public:
  AllocationWatch() {
    largest_allocation = 0;
    watching_allocations = true;
  }
  ~AllocationWatch() { watching_allocations = false; }
  std::size_t largest() const { return largest_allocation.load(); }
};

}  // namespace sound_test
