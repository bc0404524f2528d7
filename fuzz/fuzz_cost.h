// The cost of one fuzz input, bounded by its size: a file may cost time and
// memory in proportion to its bytes, plus a constant, and no more. An input
// past either bound aborts, which libFuzzer reports as a finding and keeps.
// - Memory: the heap's peak during the input above its size at the start, as
//   the sanitizer's allocator counts the bytes asked for.
// - Time: the processor time of the process from the start of the input to
//   its check, so that other programs on a loaded machine (the tests run the
//   targets side by side) do not push a sound input past its bound.
// The bounds set here: 100 bytes of heap per input byte plus 64 MB for any
// input, and 20 s per MB plus half a second. The program is held to at most
// 100 bytes of memory per file byte (or 256 MB for a small file) and 2 s per
// MB in a Release build; fuzz inputs are small (1 MB at most), so their
// memory is held to the tighter 64 MB base. The fuzz build (sanitizers,
// coverage, no optimisation) runs about ten times slower, and an input is
// loaded and saved up to three times, so the time bound is ten times the
// Release figure, plus half a second for any input: the seeds and the inputs
// the test runs keep take at most a few hundredths of a second each.
// FUZZ_COST_SCALE in the environment multiplies both bounds (a test shrinks
// them to see the limit fire on a sound input).
#pragma once

#include <sanitizer/allocator_interface.h>

#include <ctime>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

constexpr double fuzz_bytes_per_input_byte = 100.0;
constexpr double fuzz_bytes_base = 64.0 * 1024 * 1024;
constexpr double fuzz_seconds_per_input_byte = 20.0 / (1024 * 1024);
constexpr double fuzz_seconds_base = 0.5;

namespace fuzz_cost {
inline size_t current = 0, peak = 0;
inline void onMalloc(const volatile void*, size_t size) {
  current += size;
  if (current > peak) peak = current;
}
inline void onFree(const volatile void* p) {
  const size_t size = __sanitizer_get_allocated_size(const_cast<const void*>(p));
  current = size > current ? 0 : current - size;
}
}  // namespace fuzz_cost

// Bounds of an input of `size` bytes, from its making to check().
class FuzzCostLimit {
public:
  explicit FuzzCostLimit(size_t size)
      : size_(size),
        start_(cpuSeconds()) {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(fuzz_cost::onMalloc,
                                                                         fuzz_cost::onFree) != 0;
    (void)hooked;
    fuzz_cost::current = __sanitizer_get_current_allocated_bytes();
    fuzz_cost::peak = base_ = fuzz_cost::current;
  }
  ~FuzzCostLimit() { check(); }

  double memoryBound() const {
    return scale() * (fuzz_bytes_base + fuzz_bytes_per_input_byte * size_);
  }
  double timeBound() const {
    return scale() * (fuzz_seconds_base + fuzz_seconds_per_input_byte * size_);
  }

  // Aborts when the input has cost more than its bounds so far.
  void check() const {
    const double seconds = cpuSeconds() - start_;
    const double bytes = static_cast<double>(fuzz_cost::peak - base_);
    if (seconds <= timeBound() && bytes <= memoryBound()) return;
    std::fprintf(stderr,
                 "fuzz cost limit: an input of %zu bytes took %.2f s (bound %.2f s) and a heap "
                 "peak of %.0f bytes (bound %.0f)\n",
                 size_, seconds, timeBound(), bytes, memoryBound());
    std::abort();
  }

private:
  static double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
  }
  static double scale() {
    static const double factor = [] {
      const char* text = std::getenv("FUZZ_COST_SCALE");
      const double value = text ? std::atof(text) : 1.0;
      return value > 0.0 ? value : 1.0;
    }();
    return factor;
  }

  size_t size_;
  size_t base_ = 0;
  double start_ = 0.0;
};
