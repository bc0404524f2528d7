// Replacement global allocation functions for FailingAllocation: plain malloc
// and free (so the sanitizers still see every block and catch a double free),
// with a countdown that refuses one allocation while armed.
#include "support/failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Atomic: a thread of the program under test may allocate at any time.
std::atomic<long> countdown{0};  // 0: disarmed; else allocations left until the one that fails
std::atomic<bool> fired{false};
std::atomic<bool> counting{false};
std::atomic<long> counted{0};

// True when this allocation is the one to refuse.
bool refuseThisOne() {
  if (counting) ++counted;
  if (countdown.load() <= 0) return false;
  if (--countdown != 0) return false;
  fired = true;
  return true;
}

void* allocate(std::size_t size) {
  if (refuseThisOne()) throw std::bad_alloc();
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void* allocateNoThrow(std::size_t size) noexcept {
  if (refuseThisOne()) return nullptr;
  return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  if (refuseThisOne()) throw std::bad_alloc();
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = ((size ? size : 1) + a - 1) / a * a;
  void* p = std::aligned_alloc(a, rounded);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

FailingAllocation::FailingAllocation(long n) {
  fired = false;
  countdown = n < 1 ? 1 : n;
}

FailingAllocation::~FailingAllocation() { countdown = 0; }

bool FailingAllocation::hasFired() const { return fired; }

long countAllocations(const std::function<void()>& run) {
  counted = 0;
  counting = true;
  run();
  counting = false;
  return counted;
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
