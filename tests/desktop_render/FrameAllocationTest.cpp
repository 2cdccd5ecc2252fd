// A warm desktop frame (game, collection, batching, text, 2D and the GL calls) allocates
// nothing on the heap. Counted on this thread only: the software rasteriser's worker threads
// are the driver's business.
#include "WindowFixture.h"
#include "support/HeapCounter.h"

#include "engine/content/Template.h"

using namespace wisp;

namespace {

class FrameAllocationTest : public WindowFixture {};

TEST_F(FrameAllocationTest, TheDeveloperLevelDrawsWithoutAllocating) {
    ASSERT_TRUE(SceneManager::LoadScene("Dev/RenderBench"));
    engine->RunFrames(120);  // glyphs rendered, buffers and caches grown
    constexpr int kFrames = 120;
    long allocations = test::CountAllocations([&] {
        for (int i = 0; i < kFrames; ++i) engine->Step();
    });
    EXPECT_EQ(allocations, 0) << double(allocations) / kFrames << " allocations per frame";
}

}  // namespace
