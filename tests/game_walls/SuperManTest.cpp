// SuperMan's flight: the rise, the hover, the glide and the landing of the model still carried,
// and its wall break with sound and, for the player, a soft vibration.
#include "WallFixture.h"

#include "engine/platform/Haptics.h"
#include "game/powers/SuperMan.h"

using namespace wisp;

namespace {
class SuperManTest : public WallFixture {
protected:
    // The player's runner takes SuperMan now; the model's flight starts with it.
    SuperMan& TakeSuperMan(Character& c) {
        c.LockPortal(HeroType::SuperMan);
        c.SetHero(HeroType::SuperMan);
        return *c.hero->GetComponent<SuperMan>();
    }
    static float Height(const SuperMan& s) { return s.transform().localPosition().y; }
    static bool Landed(const SuperMan& s) { return s.thunderFx->activeSelf(); }
};
}  // namespace

TEST_F(SuperManTest, RisesHoversGlidesAndLandsTheRunnerAfterSixAndAHalfSeconds) {
    Start();
    Play();
    SuperMan& superMan = TakeSuperMan(runner());
    Hero& hero = *superMan.GetComponent<Hero>();
    EXPECT_EQ(superMan.character(), &runner());
    engine->Advance(0.6);
    EXPECT_NEAR(Height(superMan), 0.4f, 1e-4f);
    engine->Advance(0.8);  // 1.4 s
    EXPECT_NEAR(Height(superMan), 0.4f, 1e-4f);
    engine->Advance(2.6);  // 4.0 s: half way down, linearly
    EXPECT_NEAR(Height(superMan), 0.4f + (-0.75f - 0.4f) / 2, 0.03f);
    engine->Advance(2.4);  // 6.4 s
    EXPECT_TRUE(hero.fly);
    EXPECT_FALSE(Landed(superMan));
    engine->Advance(0.2);  // 6.6 s
    ASSERT_TRUE(Landed(superMan));
    EXPECT_EQ(superMan.transform().localPosition(), Vec3(0));
    // On the ground: a body resting there bobs by a few millimetres as its contact settles.
    EXPECT_NEAR(runner().transform().localPosition().y, 0, 5e-3f);
    EXPECT_FALSE(hero.fly);
    EXPECT_FALSE(hero.kinematic);
    EXPECT_FALSE(runner().rigidBody()->isKinematic());
    EXPECT_TRUE(runner().rigidBody()->useGravity());
    EXPECT_FLOAT_EQ(runner().characterSpeed, hero.specialSpeed);
    for (const Ref<Entity>& fx : superMan.speedFx) EXPECT_TRUE(fx->activeSelf());
}

TEST_F(SuperManTest, AModelNoLongerCarriedNeverLands) {
    Start();
    Play();
    // Lost during the glide.
    SuperMan& lost = TakeSuperMan(runner());
    engine->Advance(3.0);
    runner().HeroToGhost();
    engine->Advance(4.0);
    EXPECT_FALSE(Landed(lost));
    EXPECT_NE(lost.transform().localPosition(), Vec3(0));

    // Replaced by a new SuperMan during the glide: the first model's end does not land the second.
    Home();
    Play();
    SuperMan& first = TakeSuperMan(runner());
    engine->Advance(3.0);
    SuperMan& second = TakeSuperMan(runner());
    engine->Advance(4.0);  // the first model's glide ended 0.5 s ago
    EXPECT_FALSE(Landed(first));
    EXPECT_FALSE(Landed(second));
    EXPECT_TRUE(runner().hero->fly);
    engine->Advance(3.0);
    EXPECT_TRUE(Landed(second));
    EXPECT_FALSE(runner().hero->fly);
}

TEST_F(SuperManTest, ExplodeWallSoundsForAnyoneAndVibratesOnlyForThePlayer) {
    Start();
    Play();
    for (Character* c : {&rival(1), &runner()}) {
        SCOPED_TRACE(c->entity().name());
        haptics->Clear();
        SuperMan& superMan = TakeSuperMan(*c);
        engine->Step();
        Wall& wall = WallAhead(*c, "BigWall", 20);
        const size_t voices = LiveVoices("BreakRock");
        superMan.ExplodeWall(wall);
        engine->Step();
        EXPECT_TRUE(wall.exploded());
        EXPECT_GT(LiveVoices("BreakRock"), voices);
        const bool player = c == &runner();
        ASSERT_EQ(haptics->played().size(), player ? 1u : 0u);
        if (player) EXPECT_EQ(haptics->played()[0].preset, HapticPreset::SoftImpact);
        EXPECT_EQ(TraceCount("\"event\":\"wallBreak\",\"runner\":\"" + c->entity().name() + "\""), 1);
    }
}
