// A warm desktop frame (game, collection, batching, text, 2D and the GL calls) allocates
// nothing on the heap. Counted on this thread only: the software rasteriser's worker threads
// are the driver's business.
#include "WindowFixture.h"
#include "support/HeapCounter.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "game/run/Game.h"
#include "kit/core/KSConfig.h"
#include "kit/core/KSManager.h"

#include <filesystem>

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
// here: the game's frame has its benchmark. The banner stays off: the local ad network writes
// its overlay's texts anew for every frame.
TEST_F(FrameAllocationTest, TheGameDrawsItsScreensWithoutAllocating) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "wisp_desktop_frame_allocations";
    std::filesystem::remove_all(folder);
    Preferences::Open(folder);
    Application::Install(std::make_unique<HeadlessApplication>(ApplicationOptions{}));
    AnalyticsSdk::Install(std::make_unique<LocalAnalyticsSdk>(folder / "analytics.jsonl"));
    Resources::Load<KSConfig>("KSConfigData")->AndroidBanner.clear();
    KSBootstrapper::ExecuteKSManager();
    engine->Step();
    ASSERT_TRUE(SceneManager::LoadScene("Scenes/Game"));
    engine->RunFrames(240);
    ASSERT_EQ(KSBehaviour::GAME->state(), States::Home);
    EXPECT_EQ(CountDrawing(), 0) << "at Home";

    KSBehaviour::GAME->SetState(States::Playing);
    engine->RunFrames(120);
    EXPECT_EQ(CountDrawing(), 0) << "during a run";

    engine->Quit();
    Preferences::Close();
    Resources::ClearCache();
    std::filesystem::remove_all(folder);
}

}  // namespace
