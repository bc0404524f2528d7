// Makes a real allocation fail: while a FailingAllocation is alive, the n-th
// call of the global operator new / new[] from its construction throws
// std::bad_alloc (the nothrow forms return null), as a program out of memory
// sees it. Every other call allocates as usual.
//
// The replacement operators live in failing_allocation.cpp, which the test
// program must link once. They count only while armed, so code outside the
// scope (gtest's own bookkeeping) is unaffected.
#pragma once

#include <functional>

class FailingAllocation {
public:
  // pre: n >= 1.
  explicit FailingAllocation(long n);
  ~FailingAllocation();  // disarms
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  // True once the n-th allocation has been refused.
  bool hasFired() const;
};

// Number of global allocations made by run (nothing fails).
long countAllocations(const std::function<void()>& run);
