// A warm desktop frame (game, collection, batching, text, 2D and the GL calls) allocates
// nothing on the heap. Counted on this thread only: the software rasteriser's worker threads
// are the driver's business.
#include "WindowFixture.h"
#include "support/HeapCounter.h"

#include "engine/content/Template.h"
#include "game/run/Game.h"

using namespace wisp;

namespace {

constexpr int kFrames = 60;

class FrameAllocationTest : public WindowFixture {
protected:
    long CountFrames() {
        return test::CountAllocations([&] {
            for (int i = 0; i < kFrames; ++i) engine->Step();
        });
    }
    long CountDrawing() {
        return test::CountAllocations([&] {
            for (int i = 0; i < kFrames; ++i) render->Render();
        });
    }
};

TEST_F(FrameAllocationTest, TheDeveloperLevelRunsAndDrawsWithoutAllocating) {
    ASSERT_TRUE(SceneManager::LoadScene("Dev/RenderBench"));
    engine->RunFrames(120);  // glyphs rendered, buffers and caches grown
    long allocations = CountFrames();
    EXPECT_EQ(allocations, 0) << double(allocations) / kFrames << " allocations per frame";
}

// The game's own screens over the track, at Home and during a run. Only the drawing is counted
// here: the game's frame has its benchmark.
TEST_F(FrameAllocationTest, TheGameDrawsItsScreensWithoutAllocating) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CountDrawing(), 0) << "at Home";
    KSBehaviour::GAME->SetState(States::Playing);
    engine->RunFrames(120);
    EXPECT_EQ(CountDrawing(), 0) << "during a run";
}

}  // namespace
