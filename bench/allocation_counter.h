#pragma once

// Counts the program's heap allocations, for benchmarks that report allocations per frame.
// Include it in exactly one file of a benchmark program: it replaces the global allocation
// operators.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
/// Heap allocations made so far through operator new.
inline std::atomic<long> gAllocations{0};
inline long allocations() {
  return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench

// The replacements pair malloc with free; g++ 12, seeing them inlined, warns of a mismatch
// that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
