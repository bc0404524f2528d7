// Global operator new and delete on malloc and free, with one armed failure
// (failing_new.h). Every form that could pair with another allocator is
// replaced, so that blocks are always freed by the allocator that made them.
#include "support/failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> countdown{0};
std::atomic<bool> failed{false};

void* allocate(std::size_t size) {
  int left = countdown.load();
  while (left > 0 && !countdown.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 1) {
    failed = true;
    throw std::bad_alloc();
  }
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void* allocateQuietly(std::size_t size) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

namespace failingnew {

void failAllocation(int nth) {
  if (nth > 0) failed = false;
  countdown = nth;
}

bool hasFailed() { return failed; }

}  // namespace failingnew

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateQuietly(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocateQuietly(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
