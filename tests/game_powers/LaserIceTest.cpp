// IceQueen's beam: off until the runner takes the form, its points and effects while on, the
// texture tiling that follows the beam's length a frame later, and off again when the form is
// lost or swapped.
#include "PowersFixture.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/powers/LaserIce.h"

#include <glm/glm.hpp>

using namespace wisp;

namespace {
class LaserIceTest : public PowersFixture {
protected:
    LaserIce& PossessIceQueen() {
        StartOn(Straight("[]"));
        return PossessPower<LaserIce>(HeroType::IceQueen);
    }
    static Vec2 Tiling(LaserIce& laser, const std::string& texture) {
        return laser.Laser->material()->GetTextureScale(texture);
    }
    static bool EffectsShown(const LaserIce& laser) {
        for (const Ref<ParticleEffect>& effect : laser.Effects)
            if (effect->entity().activeSelf()) return true;
        return laser.handFireEffect->entity().activeSelf();
    }
};
}  // namespace

TEST_F(LaserIceTest, OnlyTheTilingIsRefreshedUntilTheBeamIsSwitchedOn) {
    StartOn(Straight("[]"));
    // A model that no runner has taken: its beam stays off.
    Entity* model = Instantiate(*KSBehaviour::PLAYER->character->Heroes[size_t(HeroType::IceQueen)], &map().entity(),
                                Vec3(0, 0, 5), Quat(1, 0, 0, 0));
    LaserIce& laser = *model->GetComponent<LaserIce>();
    laser.Length = {3, 1, 2, 1};
    engine->RunFrames(2);
    EXPECT_EQ(Tiling(laser, "_MainTex"), Vec2(3, 1));
    EXPECT_EQ(Tiling(laser, "_Noise"), Vec2(2, 1));
    EXPECT_FALSE(laser.Laser->enabled());
    EXPECT_FALSE(laser.snow->activeSelf());
    EXPECT_EQ(laser.Laser->GetPosition(0), Vec3(0));
    EXPECT_EQ(laser.Laser->GetPosition(1), Vec3(0));
    ASSERT_FALSE(laser.Effects.empty());
    for (const Ref<ParticleEffect>& effect : laser.Effects) EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(laser.Length, Vec4(3, 1, 2, 1));
}

TEST_F(LaserIceTest, TheBeamRunsFromTheHandToTheTargetWithItsEffects) {
    LaserIce& laser = PossessIceQueen();
    EXPECT_TRUE(laser.laserActivated);
    EXPECT_TRUE(laser.Laser->enabled());
    EXPECT_TRUE(laser.snow->activeSelf());
    EXPECT_EQ(TraceCount("\"event\":\"beam\",\"runner\":\"Ghost\",\"player\":true,\"on\":true"), 1);
    Play();
    engine->RunFrames(10);
    EXPECT_LT(glm::length(laser.Laser->GetPosition(0) - laser.hand->position()), 1e-4f);
    EXPECT_LT(glm::length(laser.Laser->GetPosition(1) - laser.target->position()), 1e-4f);
    ASSERT_GE(laser.Effects.size(), 3u) << "frost, hand fire and snow";
    for (const Ref<ParticleEffect>& effect : laser.Effects) EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(laser.handFireEffect->isPlaying());
}

// The tiling follows the distance from the component to the target, not the beam from the
// hand, and shows on the frame after the one that measured it.
TEST_F(LaserIceTest, ABeamThreeUnitsLongWithATextureLengthOfTwoTilesSixOnTheNextFrame) {
    LaserIce& laser = PossessIceQueen();
    laser.MainTextureLength = 2;
    laser.NoiseTextureLength = 0.5f;
    // Off to the side away from the hand, so the beam itself is longer than 3.
    laser.target->SetPosition(laser.transform().position() + Vec3(-3, 0, 0));
    ASSERT_GT(std::abs(glm::length(laser.target->position() - laser.hand->position()) - 3), 0.05f);
    const float before = laser.Length.x;
    engine->Step();
    EXPECT_FLOAT_EQ(Tiling(laser, "_MainTex").x, before) << "measured now, applied next frame";
    EXPECT_FLOAT_EQ(laser.Length.x, 6);
    EXPECT_FLOAT_EQ(laser.Length.z, 1.5f);
    engine->Step();
    EXPECT_FLOAT_EQ(Tiling(laser, "_MainTex").x, 6);
    EXPECT_FLOAT_EQ(Tiling(laser, "_MainTex").y, 1);
    EXPECT_FLOAT_EQ(Tiling(laser, "_Noise").x, 1.5f);
    EXPECT_FLOAT_EQ(Tiling(laser, "_Noise").y, 1);
}

TEST_F(LaserIceTest, TheBeamGoesOffWhenTheFormIsLostOrSwapped) {
    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "swapped for Flash" : "lost");
        LaserIce& laser = PossessIceQueen();
        Ref<LaserIce> left = &laser;
        engine->RunFrames(3);
        if (swap) {
            runner().LockPortal(HeroType::Flash);
            runner().SetHero(HeroType::Flash);
        } else {
            runner().HeroToGhost();
        }
        engine->RunFrames(3);
        ASSERT_TRUE(left);
        EXPECT_EQ(left->entity().parent(), &game().trash->entity()) << "the model is left behind";
        EXPECT_FALSE(left->Laser->enabled());
        EXPECT_FALSE(EffectsShown(*left));
        EXPECT_EQ(TraceCount("\"event\":\"beam\",\"runner\":\"Ghost\",\"player\":true,\"on\":false"), 1);
        // The beam's points stay where they were left: the abandoned model draws nothing more.
        const Vec3 end = left->Laser->GetPosition(1);
        left->transform().SetPosition(left->transform().position() + Vec3(1, 0, 0));
        engine->Step();
        EXPECT_EQ(left->Laser->GetPosition(1), end);
        Fresh();
    }
}
