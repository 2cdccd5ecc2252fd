// The game's base component: registry fill, delayed callbacks, teardown hook, screen scale,
// keyboard wrapper, the full-screen ad question.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Device.h"
#include "game/characters/Player.h"
#include "game/progression/DataManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Cam.h"
#include "game/run/Game.h"
#include "game/run/Shortcut.h"
#include "kit/core/KSManager.h"
#include "support/KitFixture.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

// Each test gets its own engine, and with it an empty registry. MakeSingletons() only lays out the
// scene; the registry is filled when a component is created on an active entity, which the tests
// do with a Shortcut.
class KSBehaviourTest : public testing::Test {
protected:
    // The five singletons under one inactive root: none of them wakes.
    Entity* MakeSingletons() {
        Entity* root = Entity::Create("Singletons");
        // The root goes inactive before its children exist, so every singleton is added under an
        // inactive parent.
        root->SetActive(false);
        Entity::Create("Game", root)->AddComponent<Game>();
        Entity::Create("Data", root)->AddComponent<DataManager>();
        // Two singletons sit one level deeper, so a search limited to the root's direct children
        // would miss them.
        Entity* nested = Entity::Create("Nested", root);
        Entity::Create("Resources", nested)->AddComponent<ResourcesManager>();
        Entity::Create("Player", nested)->AddComponent<Player>();
        Entity::Create("Cam", root)->AddComponent<Cam>();
        return root;
    }
    Engine engine;
};

// Counts its teardown calls in the test's own variable, because the component itself is gone by
// the time the count is read.
class Teardown : public KSBehaviour {
public:
    // Must be set before teardown: the hook writes through it without a null check.
    int* calls = nullptr;
    void OnTeardownNotQuitting() override { ++*calls; }
};

}  // namespace

TEST_F(KSBehaviourTest, FirstComponentFillsRegistryFromInactiveRoot) {
    Entity::Create("Before");
    MakeSingletons();
    // Creating the singletons under the inactive root does not fill the registry; the Shortcut on
    // an active entity does.
    EXPECT_FALSE(KSBehaviour::IsInit());
    Entity::Create("Shortcut")->AddComponent<Shortcut>();
    EXPECT_TRUE(KSBehaviour::IsInit());
    EXPECT_EQ(KSBehaviour::GAME->name(), "Game");
    EXPECT_EQ(KSBehaviour::PLAYER->name(), "Player");
    EXPECT_FALSE(KSBehaviour::KSMANAGER);  // no hub yet: stays empty, IsInit does not care
}

TEST_F(KSBehaviourTest, IsInitNeedsAllFiveAndIgnoresTheHub) {
    Entity* root = MakeSingletons();
    KSBootstrapper::ExecuteKSManager();  // the real hub from content
    ASSERT_TRUE(KSManager::instance);
    Entity* cam = root->Find("Cam");
    // Destroyed at once rather than at the end of a frame, so that the Shortcut created next, with
    // no step between, can no longer find it.
    DestroyImmediate(cam);
    Entity::Create("Shortcut")->AddComponent<Shortcut>();
    EXPECT_TRUE(KSBehaviour::KSMANAGER);
    // The hub's slot is filled and four of the five singletons exist, yet the missing Cam alone
    // keeps IsInit() false.
    EXPECT_FALSE(KSBehaviour::IsInit());
    // A destroyed singleton empties its slot; the next creation step finds a replacement.
    Entity::Create("NewCam")->AddComponent<Cam>();  // Cam is a KSBehaviour: its own creation step searches
    EXPECT_TRUE(KSBehaviour::IsInit());
    EXPECT_EQ(KSBehaviour::CAM->name(), "NewCam");
}

TEST_F(KSBehaviourTest, DelayedCallbacks) {
    Shortcut* s = Entity::Create("s")->AddComponent<Shortcut>();
    int zero = 0, scaled = 0, real = 0;
    s->InvokeCallback(0, [&] { ++zero; });
    // A delay of zero still means the next frame: the callback must not run inside InvokeCallback
    // itself.
    EXPECT_EQ(zero, 0);
    engine.Step();
    EXPECT_EQ(zero, 1);

    // With time scale 0 only real time passes. The trailing true makes the second callback count
    // real time, so it fires after 1 s while the other one waits.
    Time::SetTimeScale(0);
    s->InvokeCallback(1, [&] { ++scaled; });
    s->InvokeCallback(
        1, [&] { ++real; }, true);
    engine.Advance(1.05);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    Time::SetTimeScale(1);
    // None of the scaled delay elapsed while time stood still, so the callback needs its full
    // second now.
    engine.Advance(1.05);
    EXPECT_EQ(scaled, 1);
}

TEST_F(KSBehaviourTest, CallbackOfDestroyedComponentNeverRuns) {
    Shortcut* s = Entity::Create("s")->AddComponent<Shortcut>();
    int fired = 0;
    s->InvokeCallback(0.5f, [&] { ++fired; });
    engine.Advance(0.2);
    // Destroyed 0.2 s into a delay of 0.5 s; the second that follows goes well past the moment the
    // callback was due.
    Destroy(&s->entity());
    engine.Advance(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(KSBehaviourTest, TeardownHookRunsDuringPlayButNotAtQuit) {
    int calls = 0;
    auto make = [&] {
        // The component is built before it is attached, so its counter pointer is set before the
        // engine ever sees it.
        auto t = std::make_unique<Teardown>();
        t->calls = &calls;
        return Entity::Create("t")->AddComponent(std::move(t));
    };
    Destroy(&make()->entity());
    // Destroy() takes effect with the frame, so the hook has run only after this step.
    engine.Step();
    EXPECT_EQ(calls, 1);
    // A second instance is left alive for Quit() to tear down; the shared count staying at 1 shows
    // that its hook was skipped.
    make();
    engine.Quit();
    EXPECT_EQ(calls, 1);
}

TEST_F(KSBehaviourTest, ScreenScale) {
    Device::Get().SetScreenSize(1248, 2688);
    EXPECT_FLOAT_EQ(KSBehaviour::ScreenScaleW(), 1.0f);
    EXPECT_FLOAT_EQ(KSBehaviour::ScreenScaleH(), 1.0f);
    // The scale is the screen size over 1248 x 2688, each axis on its own: 1080 / 1248 = 0.865 and
    // 1920 / 2688 = 0.714.
    Device::Get().SetScreenSize(1080, 1920);
    EXPECT_NEAR(KSBehaviour::ScreenScaleW(), 0.865f, 0.001f);
    EXPECT_NEAR(KSBehaviour::ScreenScaleH(), 0.714f, 0.001f);
}

TEST_F(KSBehaviourTest, KeyboardReportsOnlyConfirmedText) {
    Shortcut* s = Entity::Create("s")->AddComponent<Shortcut>();
    std::vector<std::string> results;
    auto open = [&] {
        s->OpenKeyboard([&](const std::string& t) { results.push_back(t); }, "", KeyboardType::Default, false, false,
                        false, false, "name", 10);
        engine.Step();
        return InputSystem::Get().keyboard();
    };
    auto kb = open();
    ASSERT_TRUE(kb);
    kb->Type("abc");
    // Cancelling drops the text already typed, so "abc" must never reach the callback.
    kb->Cancel();
    engine.RunFrames(2);
    EXPECT_TRUE(results.empty());
    kb = open();
    // Confirming is what triggers the report, even with nothing typed. The single entry also shows
    // that the cancelled keyboard did not report late.
    kb->Confirm();
    engine.RunFrames(2);
    EXPECT_EQ(results, std::vector<std::string>{""});
}

TEST_F(KSBehaviourTest, ReopenedKeyboardReportsOnce) {
    Shortcut* s = Entity::Create("s")->AddComponent<Shortcut>();
    std::vector<std::string> results;
    auto open = [&](const std::string& tag) {
        // The tag is captured by value because the callback outlives this call; results is a local
        // of the test and can be held by reference.
        s->OpenKeyboard([&results, tag](const std::string& t) { results.push_back(tag + t); }, "",
                        KeyboardType::Default, false, false, false, false, "", 0);
        return InputSystem::Get().keyboard();
    };
    // The handle is kept so that the first keyboard's status can still be read after the second
    // has replaced it.
    auto first = open("first:");
    engine.Step();
    auto second = open("second:");  // the first loses the focus
    engine.Step();
    EXPECT_EQ(first->status(), KeyboardStatus::LostFocus);
    second->Type("ok");
    second->Confirm();
    // Extra frames give a repeated report, or one from the first keyboard, time to show up in the
    // list.
    engine.RunFrames(3);
    EXPECT_EQ(results, std::vector<std::string>{"second:ok"});
}

// The registry belongs to one engine: a new one starts empty and fills from its own scene.
TEST(KSBehaviourRegistryTest, ClearedWhenTheEngineShutsDown) {
    auto fill = [] {
        Entity* root = Entity::Create("Scene");
        Entity::Create("Game", root)->AddComponent<Game>();
        Entity::Create("Data", root)->AddComponent<DataManager>();
        Entity::Create("Resources", root)->AddComponent<ResourcesManager>();
        Entity::Create("Player", root)->AddComponent<Player>();
        Entity::Create("Cam", root)->AddComponent<Cam>();
        // The hub has to exist before the Shortcut is created, since that creation is what looks
        // for the registry's entries; otherwise KSMANAGER would stay empty.
        KSBootstrapper::ExecuteKSManager();
        Entity::Create("Shortcut")->AddComponent<Shortcut>();
    };
    // Compares all six slots with an empty reference, including the hub, which IsInit() does not
    // cover.
    auto empty = [] {
        return KSBehaviour::GAME == Ref<Game>() && KSBehaviour::DATAMANAGER == Ref<DataManager>() &&
               KSBehaviour::RESOURCESMANAGER == Ref<ResourcesManager>() && KSBehaviour::PLAYER == Ref<Player>() &&
               KSBehaviour::CAM == Ref<Cam>() && KSBehaviour::KSMANAGER == Ref<KSManager>();
    };
    {
        Engine first;
        fill();
        ASSERT_TRUE(KSBehaviour::IsInit());
        ASSERT_TRUE(KSBehaviour::KSMANAGER);
        // The registry must be empty right after Quit(), while the engine object itself still
        // exists.
        first.Quit();
        EXPECT_TRUE(empty());
    }
    {
        Engine second;
        fill();
        EXPECT_TRUE(KSBehaviour::IsInit());
        // The slot must hold the second engine's hub, not a reference left over from the first.
        EXPECT_EQ(KSBehaviour::KSMANAGER.Get(), KSManager::instance.Get());
    }  // destroyed without quitting
    EXPECT_TRUE(empty());
}

// Game code asks the base class, which answers with or without the kit.
class KSBehaviourAdTest : public KitFixture {
protected:
    // Set in the constructor so that it is in force before the test calls Start().
    KSBehaviourAdTest() { UseQuickAds(); }
};

TEST_F(KSBehaviourAdTest, FullScreenAdOnScreen) {
    {
        // This engine lives in its own scope, so it is gone before Start() sets up the kit.
        Engine noKit;
        EXPECT_FALSE(KSBehaviour::IsInterstitialOrRewardedVisible());
    }
    Start();
    RunUntilAdsReady();
    // An ad that is loaded and ready does not count as visible; only one being shown does.
    EXPECT_FALSE(KSBehaviour::IsInterstitialOrRewardedVisible());
    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    Frame();
    EXPECT_TRUE(KSBehaviour::IsInterstitialOrRewardedVisible());
    CloseAdWhenPossible();
    EXPECT_FALSE(KSBehaviour::IsInterstitialOrRewardedVisible());
    DestroyImmediate(ads);  // a hub without its ads manager
    EXPECT_FALSE(KSBehaviour::IsInterstitialOrRewardedVisible());
}
