// Replacements of the global allocation functions for this test program: every form goes through
// malloc and free (so the sanitizers see one pair throughout) and notes its size while watched.
// Surfaces are allocated with the no-throw array form, so that one is replaced too.
#include "allocation_watch.h"

#include <cstdlib>
#include <new>

namespace pack_test {
std::atomic<std::size_t> largest_allocation{0};
std::atomic<bool> watching_allocations{false};
}  // namespace pack_test

namespace {

void* watched_malloc(std::size_t size) {
  if (pack_test::watching_allocations.load(std::memory_order_relaxed) &&
      size > pack_test::largest_allocation.load())
    pack_test::largest_allocation.store(size);
  return std::malloc(size ? size : 1);
}

}  // namespace

// The replacements pair malloc with free throughout; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (void* p = watched_malloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return watched_malloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return watched_malloc(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
