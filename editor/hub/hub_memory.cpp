// The memory reserve: address space mapped with no access, so that it costs
// neither memory nor swap, only a share of a limited address space
// (RLIMIT_AS), which it hands back when a command runs out of memory.
#include <sys/mman.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstddef>

#include "editor/hub.h"

namespace {

void* reserve = nullptr;
bool lost = false;  // given up for a command, not had back since

}  // namespace

void keepMemoryReserve() {
  if (reserve) return;
  void* block = mmap(nullptr, memory_reserve_bytes, PROT_NONE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (block == MAP_FAILED) return;
  reserve = block;
  lost = false;
}

bool memoryReserveLost() { return lost; }

void releaseMemoryReserve() {
  if (reserve) {
    munmap(reserve, memory_reserve_bytes);
    lost = true;
  }
  reserve = nullptr;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}
