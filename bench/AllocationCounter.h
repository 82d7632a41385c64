#pragma once
// Counts heap allocations made through operator new in this program (the counting
// replacement lives in AllocationCounter.cpp).

#include <atomic>
#include <cstdint>

namespace bench {

std::atomic<int64_t>& allocationCount();

}  // namespace bench
