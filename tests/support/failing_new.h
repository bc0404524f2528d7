// Allocation failures on demand for the one test program that links
// failing_new.cpp, which replaces the global operator new and delete (on
// malloc and free, so that AddressSanitizer still watches every block).
#pragma once

namespace failingnew {

// The nth operator new from now (1: the next) throws std::bad_alloc, once;
// 0 disarms (and keeps what hasFailed says).
void failAllocation(int nth);
// The failure armed last has been thrown.
bool hasFailed();

}  // namespace failingnew
