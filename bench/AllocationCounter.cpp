/*
 * Replaces global operator new and delete with malloc and free and adds to one atomic counter,
 * which callers read before and after the work they measure.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace bench {

std::atomic<int64_t>& allocationCount() {
    static std::atomic<int64_t> count{0};
    return count;
}

}  // namespace bench

// Every allocation of the benchmark program passes here and is counted.
void* operator new(std::size_t size) {
    bench::allocationCount().fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so zero bytes ask for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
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
