#pragma once
// Counts the heap allocations (global operator new) that a piece of work makes on the calling
// thread; other threads (a software rasteriser's workers, say) are not counted. It replaces the
// program's operator new: include it in exactly one source file of a test or benchmark program.
#include <cstdlib>
#include <new>

namespace wisp::test {

inline thread_local bool heapCounting = false;
inline thread_local long heapAllocations = 0;

// Allocations made by `work()` on this thread.
template <class F>
long CountAllocations(F&& work) {
    heapAllocations = 0;
    heapCounting = true;
    work();
    heapCounting = false;
    return heapAllocations;
}

inline void* CountedAllocation(std::size_t size) noexcept {
    if (heapCounting) ++heapAllocations;
    return std::malloc(size ? size : 1);
}

}  // namespace wisp::test

// The counting allocator pairs malloc with free by design; GCC cannot see that through inlining.
// Every plain form is replaced, so no allocation made by one allocator is freed by another (a
// sanitizer's operator new with our free, say).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (void* p = wisp::test::CountedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = wisp::test::CountedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return wisp::test::CountedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return wisp::test::CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
