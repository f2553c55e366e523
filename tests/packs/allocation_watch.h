// The largest single allocation made while a test watches (operator new and its array and
// no-throw forms are replaced in this test program), so a size that a pack announces but does not
// hold shows up even where allocating it would succeed.
#pragma once

#include <atomic>
#include <cstddef>

namespace pack_test {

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
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;
  std::size_t largest() const { return largest_allocation.load(); }
};

}  // namespace pack_test
