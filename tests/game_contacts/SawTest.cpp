// Saws and spikes on a built level: who shatters them, the upgraded heroes' moves, the
// fragments, and the set-up of spikes and sliding saws.
#include "ContactFixture.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/run/Cam.h"

using namespace wisp;

namespace {
// Runs possessed heroes into a saw on a straight track and tells from the renderers, colliders and
// trace whether it broke, and from the runner whether the hero survived. Guards such as a shield
// or giant size are set before the possession, invincibility after it because it belongs to the
// hero. Timed effects are checked by advancing the engine just short of and just past their
// moment. The last test starts no run and watches only how the level sets up its spikes and saws.
class SawTest : public ContactFixture {
protected:
    static std::string SawAhead() { return Straight(R"([{"kind": "saw", "name": "Saw", "at": 6}])"); }
    // Goes by the whole saw's renderer alone; colliders and fragments are checked separately where
    // they matter.
    static bool Shattered(const Saw& saw) { return !saw.mainSaw->GetComponent<MeshRenderer>()->enabled(); }
    // Hits of the saw's trigger seen in the trace.
    int Breaks() const { return TraceCount("\"event\":\"sawBreak\""); }
};
}  // namespace

TEST_F(SawTest, ProtectedHeroesShatterASawAndAnUnprotectedOneLosesItsForm) {
    enum class Guard { None, Shield, Giant, Invincible };
    for (Guard guard : {Guard::None, Guard::Shield, Guard::Giant, Guard::Invincible}) {
        SCOPED_TRACE(int(guard));
        StartOn(SawAhead());
        Play();
        // Both flags are written in every pass, so no more than one guard is on at a time.
        KSBehaviour::PLAYER->SetShield(guard == Guard::Shield);
        KSBehaviour::PLAYER->SetGiant(guard == Guard::Giant);
        Possess(HeroType::Flash);
        if (guard == Guard::Invincible) runner().hero->invincible = true;
        Ref<Hero> flash = runner().hero;
        Saw& saw = SawNamed("Saw");
        // Half a unit past the saw's centre the contact has been decided either way, so the same
        // wait serves the guarded and the unguarded passes.
        ASSERT_TRUE(StepUntil([&] { return runner().transform().position().z > saw.transform().position().z + 0.5f; }));

        if (guard == Guard::None) {
            EXPECT_FALSE(runner().hero) << "an unprotected hero loses its form";
            EXPECT_FALSE(Shattered(saw));
            EXPECT_TRUE(saw.GetComponent<Collider>()->enabled());
            EXPECT_EQ(Breaks(), 0);
            Fresh();
            // The unguarded pass ends here, as everything below expects a broken saw.
            continue;
        }
        EXPECT_EQ(runner().hero.Get(), flash.Get());
        EXPECT_TRUE(Shattered(saw));
        EXPECT_TRUE(saw.fracturedSaw->activeSelf());
        EXPECT_FALSE(saw.GetComponent<Collider>()->enabled());
        EXPECT_EQ(TraceCount("\"event\":\"sawBreak\",\"runner\":\"Ghost\",\"player\":true"), 1);
        EXPECT_EQ(LiveVoices("BreakMetal"), 1u);
        // The saw's rule goes first; a shield that shattered it is spent on it.
        EXPECT_FALSE(runner().hasShield);
        EXPECT_EQ(TraceCount("\"event\":\"shieldBreak\""), guard == Guard::Shield ? 1 : 0);
        ASSERT_EQ(saw.fractures.size(), 5u);
        for (const Ref<Entity>& fragment : saw.fractures) {
            // The pieces leave the saw for the trash entity, and their bodies must not be
            // kinematic or physics could not throw them.
            EXPECT_EQ(fragment->parent(), &game().trash->entity());
            EXPECT_FALSE(fragment->GetComponent<RigidBody>()->isKinematic());
        }
        // The fragments fly and come to rest on the track.
        engine->Advance(3);
        for (const Ref<Entity>& fragment : saw.fractures) {
            // A piece well below zero would have fallen through the track; the next check wants
            // each of them thrown forward, beyond the saw.
            EXPECT_GT(fragment->transform().position().y, -0.2f);
            EXPECT_GT(fragment->transform().position().z, saw.transform().position().z);
        }
        Fresh();
    }
}

TEST_F(SawTest, AnUpgradedHarleyQueenPunchesASawApartAndAShieldedOneBreaksItTwice) {
    for (bool shielded : {false, true}) {
        SCOPED_TRACE(shielded ? "shielded" : "plain");
        StartOn(SawAhead());
        Play();
        KSBehaviour::PLAYER->SetShield(shielded);
        Possess(HeroType::HarleyQueen);
        runner().UpgradeHero();
        Ref<Hero> harley = runner().hero;
        Saw& saw = SawNamed("Saw");
        // The mesh collider goes off before the punch lands. At this moment a plain Harley has
        // broken nothing, while the shield has already broken the saw once through its trigger.
        ASSERT_TRUE(StepUntil([&] { return !saw.meshCollider->enabled(); }));
        EXPECT_EQ(Breaks(), shielded ? 1 : 0);
        // Long enough for the punch, which follows after 0.05 s: the count goes from 0 to 1
        // without a shield and from 1 to 2 with one.
        engine->Advance(0.07);
        EXPECT_EQ(Breaks(), shielded ? 2 : 1);
        EXPECT_TRUE(Shattered(saw));
        EXPECT_EQ(LiveVoices("BreakMetal"), shielded ? 2u : 1u) << "0.05 s apart, past the 0.03 s key delta";
        EXPECT_TRUE(Tween::IsTweening(&KSBehaviour::CAM->ksCamera->transform())) << "the camera shakes";
        EXPECT_EQ(runner().hero.Get(), harley.Get());
        Fresh();
    }
}

TEST_F(SawTest, AnInvincibleUpgradedHulkShattersASawAndChargesForASecond) {
    StartOn(SawAhead());
    Play();
    Possess(HeroType::Hulk);
    runner().UpgradeHero();
    Hero& hulk = *runner().hero;
    // Without this the saw could cost Hulk his form before the charge is seen.
    hulk.invincible = true;
    Saw& saw = SawNamed("Saw");
    ASSERT_TRUE(StepUntil([&] { return Shattered(saw); }));
    EXPECT_FLOAT_EQ(runner().characterSpeed, hulk.speed * 2.5f);
    // The two advances bracket the end of the charge: still 2.5 times the speed at 0.95 s, back to
    // the plain speed at 1.05 s.
    engine->Advance(0.95);
    EXPECT_FLOAT_EQ(runner().characterSpeed, hulk.speed * 2.5f);
    engine->Advance(0.1);
    EXPECT_FLOAT_EQ(runner().characterSpeed, hulk.speed);
}

TEST_F(SawTest, AnUpgradedFlashTeleportsPastASawUnharmed) {
    StartOn(SawAhead());
    Play();
    Possess(HeroType::Flash);
    runner().UpgradeHero();
    Ref<Hero> flash = runner().hero;
    Saw& saw = SawNamed("Saw");
    const float sawZ = saw.transform().position().z;
    // Invincibility switching on marks the teleport. Stopping in that very step lets the landing
    // place, 0.2 past the saw's centre, be checked to 0.01 before the runner moves on.
    ASSERT_TRUE(StepUntil([&] { return flash->invincible; }));
    EXPECT_NEAR(runner().transform().position().z, sawZ + 0.2f, 0.01f);
    EXPECT_NEAR(runner().transform().position().x, saw.transform().position().x, 0.01f);
    EXPECT_EQ(TraceCount("\"event\":\"teleport\",\"runner\":\"Ghost\",\"player\":true,\"saw\":\"Saw\""), 1);
    // Half a second later the hero must still be there and the saw whole: the teleport avoids the
    // contact instead of winning it.
    engine->Advance(0.5);
    EXPECT_EQ(runner().hero.Get(), flash.Get());
    EXPECT_FALSE(Shattered(saw));
}

TEST_F(SawTest, SpikesShowReplacedSawsHideAndSlidingSawsGoBackAndForth) {
    StartOn(Straight(R"([{"kind": "spikes", "name": "Spikes", "at": 30},
                         {"kind": "saw", "name": "Replaced", "at": 34, "overrides": {"Saw": {"replaceBySpikes": true}}},
                         {"kind": "slidingSaw", "name": "Sliding", "at": 40}])"));
    EXPECT_TRUE(map().entity().Find("Objects/Spikes")->activeInHierarchy());
    EXPECT_FALSE(map().entity().Find("Objects/Replaced")->activeSelf());

    // Across the track and back: from 1.8 left of the middle to 1.8 right, 1.2 s a leg.
    const Saw& saw = SawNamed("Sliding");
    const Transform& middle = saw.entity().parent()->transform();
    // Projecting on the parent's right axis gives the signed distance across the track whichever
    // way the piece faces: -1.8 at the left end, 0 in the middle, 1.8 at the destination.
    auto lateral = [&] { return glm::dot(saw.transform().position() - middle.position(), middle.right()); };
    EXPECT_NEAR(glm::dot(saw.destination->position() - middle.position(), middle.right()), 1.8f, 1e-4f);
    float lowest = 0, highest = 0, highestAt = 0, lowestAfter = 0;
    // Two legs of 1.2 s take 2.4 s, so 2.6 s covers the way out and back.
    for (float t = 0; t < 2.6f; t += 1.0f / 60) {
        engine->Step();
        const float x = lateral();
        // The maximum stops growing when the saw turns, so the last time stored here is the length
        // of the first leg.
        if (x > highest) {
            highest = x;
            highestAt = t;
        }
        if (t > highestAt + 0.1f) lowestAfter = std::min(lowestAfter, x);
        lowest = std::min(lowest, x);
    }
    EXPECT_NEAR(highest, 1.8f, 0.05f);
    EXPECT_NEAR(highestAt, 1.2f, 0.1f);
    EXPECT_NEAR(lowest, -1.8f, 0.05f);
    EXPECT_NEAR(lowestAfter, -1.8f, 0.1f) << "and back again";
}
