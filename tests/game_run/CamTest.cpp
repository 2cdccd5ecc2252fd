// The follow camera: the framing of each form, the Giant bonus, and the rig's smooth turn.
#include "RunFixture.h"

#include "engine/render/Camera.h"
#include "game/bonuses/BonusManager.h"

using namespace wisp;

namespace {
// The helpers go through KSBehaviour::CAM on each call and dereference it, so a test has to call
// Start() first. Framing is read as the lens camera's local position, while turning is read on
// lookAtPlayer.
class CamTest : public RunFixture {
protected:
    Cam& cam() const { return *KSBehaviour::CAM; }
    Transform& camera() const { return cam().ksCamera->transform(); }
    float fov() const { return cam().ksCamera->fieldOfView; }
    static void ExpectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
};
}  // namespace

TEST_F(CamTest, ResetMovesToTheGhostFramingInHalfASecondAndTheLensInTwo) {
    Start();
    engine->Advance(2);  // the lens tween of the first level has ended
    // Position and lens are put off the ghost framing by hand, so both tweens have a distance to
    // cover.
    camera().SetLocalPosition({0, 3, -4});
    cam().ksCamera->fieldOfView = 60;
    cam().Reset(&runner());
    // Halfway through the move the height must still be above its target of 1.0; a camera that
    // snapped would already be there. At 0.55 s the move is over, but the lens, on its way from 60
    // to 90, must still be below 89.
    engine->Advance(0.25);
    EXPECT_GT(camera().localPosition().y, 1.01f);
    engine->Advance(0.3);
    ExpectNear(camera().localPosition(), {0, 1.0f, -1.28f});
    EXPECT_LT(fov(), 89.0f);
    engine->Advance(1.5);
    EXPECT_NEAR(fov(), 90, 1e-3f);
    EXPECT_FLOAT_EQ(cam().rotationSpeed, 2) << "the rig lags behind the runner 0.25 s after a reset";
}

TEST_F(CamTest, EachFormHasItsFramingAndTheGiantBonusEnlargesIt) {
    Start();
    struct Case {
        HeroType hero;
        SpecialState special;
        bool giant;
        Vec3 offset;
        float fov;
    };
    // Giant scales the offset by 1.5 and leaves the field of view alone: Flash goes from (1.0,
    // -1.25) to (1.5, -1.875), the diving SharkMan from (0.8, -1.7) to (1.2, -2.55).
    for (Case c : {Case{HeroType::Flash, SpecialState::None, false, {0, 1.0f, -1.25f}, 110},
                   Case{HeroType::Flash, SpecialState::None, true, {0, 1.5f, -1.875f}, 110},
                   Case{HeroType::Hulk, SpecialState::None, false, {0, 1.35f, -1.8f}, 90},
                   Case{HeroType::SharkMan, SpecialState::Dive, false, {0, 0.8f, -1.7f}, 90},
                   Case{HeroType::SharkMan, SpecialState::Dive, true, {0, 1.2f, -2.55f}, 90},
                   Case{HeroType::Electro, SpecialState::None, false, {0, 1.0f, -1.28f}, 90}}) {
        SCOPED_TRACE(int(c.hero));
        // Bonuses outlive a row, so without this reset the Giant of the second row would still
        // enlarge Hulk's framing in the third.
        game().bonusManager->ResetBonuses();
        if (c.giant) game().bonusManager->SetBonus(Bonus::Giant);
        cam().SetCamera(c.hero, false, c.special);
        engine->Advance(2.1);
        ExpectNear(cam().offSet(), c.offset);
        ExpectNear(camera().localPosition(), c.offset);
        EXPECT_NEAR(fov(), c.fov, 1e-3f);
    }
}

TEST_F(CamTest, TheRigTurnsTheShortWayAtItsSpeed) {
    Start();
    // The rig gets its speed of 2 only 0.25 s after a reset, and the expected angle below depends
    // on that speed.
    engine->Advance(0.3);
    ASSERT_FLOAT_EQ(cam().rotationSpeed, 2);
    cam().lookAtPlayer->SetRotation(math::Euler(0, 10, 0));
    // A kinematic body keeps physics from changing the heading set on the next line.
    runner().rigidBody()->SetKinematic(true);
    runner().transform().SetRotation(math::Euler(0, 350, 0));
    // The step is given explicitly because the share turned is speed times frame time, 2 * 0.016 =
    // 0.032. From 10 to 350 degrees the short way is -20, which gives 9.36; the long way of +340
    // would give 20.88.
    engine->Step(0.016);
    Vec3 f = cam().lookAtPlayer->forward();
    // 3.2 % of the -20 degree gap in a frame of 0.016 s.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 10 - 0.64f, 0.01f);
    EXPECT_NEAR(cam().lookAtPlayer->position().y, 0, 1e-6f) << "the rig stays on the ground plane";
    EXPECT_NEAR(camera().localEulerAngles().x, cam().X_ANGLE, 1e-3f);
}
