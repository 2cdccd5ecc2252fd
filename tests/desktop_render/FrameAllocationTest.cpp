// A warm desktop frame (game, collection, batching, text, 2D and the GL calls) allocates
// nothing on the heap. Counted on this thread only: the software rasteriser's worker threads
// are the driver's business.
#include "WindowFixture.h"

#include "engine/content/Template.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
}  // namespace

// The counting allocator pairs malloc with free by design; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (t_counting) ++t_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace wisp;

namespace {

class FrameAllocationTest : public WindowFixture {
protected:
    // Allocations made by `frames` frames on this thread.
    long CountFrames(int frames) {
        t_allocations = 0;
        t_counting = true;
        for (int i = 0; i < frames; ++i) engine->Step();
        t_counting = false;
        return t_allocations;
    }
};

TEST_F(FrameAllocationTest, TheDeveloperLevelDrawsWithoutAllocating) {
    ASSERT_TRUE(SceneManager::LoadScene("Dev/RenderBench"));
    engine->RunFrames(120);  // glyphs rendered, buffers and caches grown
    constexpr int kFrames = 120;
    long allocations = CountFrames(kFrames);
    EXPECT_EQ(allocations, 0) << double(allocations) / kFrames << " allocations per frame";
}

}  // namespace
