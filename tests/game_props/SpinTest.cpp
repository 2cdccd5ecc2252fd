// Spinning and swinging props: spins stack, stop on request, and the shipped bar and hammer
// move from the level's first frame.
#include "PropsFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tween.h"
#include "game/props/Rotate.h"
#include "game/props/Rotating.h"

using namespace wisp;

namespace {
class SpinTest : public PropsFixture {
protected:
    Rotate& Spinner(float x) {
        Entity& e = Spawn("Spinner", {x, 1, 10});
        Rotate* rotate = e.AddComponent<Rotate>();
        rotate->_axis = Axis::Y;
        rotate->_rotateRate = 2;
        return *rotate;
    }
    // Heading of the entity's local X axis in degrees, in (-180, 180].
    static float Yaw(const Component& c) {
        Vec3 right = c.transform().right();
        return glm::degrees(std::atan2(-right.z, right.x));
    }
};
}  // namespace

TEST_F(SpinTest, AStoppedSpinnerWaitsAndASecondStartSpinsItTwiceAsFar) {
    Start();
    Rotate& once = Spinner(-2);
    Rotate& twice = Spinner(2);
    engine->Advance(1);
    EXPECT_NEAR(Yaw(once), 0, 1e-3) << "without _onStartRotate it stays still";
    once.StartRotate();
    twice.StartRotate();
    twice.StartRotate();
    // A sixth of a second into a flash-eased turn of 2 s: a quarter of the way through its
    // first forward sweep.
    engine->Advance(1.0 / 6);
    const float a = Yaw(once), b = Yaw(twice);
    EXPECT_GT(std::abs(a), 45.0f);
    EXPECT_LT(std::abs(a), 135.0f);
    EXPECT_NEAR(std::remainder(b - 2 * a, 360.0f), 0, 2) << a << " " << b;

    twice.StopRotate();
    const float stopped = Yaw(twice);
    engine->Advance(0.5);
    EXPECT_NEAR(Yaw(twice), stopped, 1e-3);
    EXPECT_GT(std::abs(std::remainder(Yaw(once) - a, 360.0f)), 1.0f) << "the other spinner goes on";
}

TEST_F(SpinTest, AFlashEasedTurnSweepsForwardBackAndForwardInItsRate) {
    Start();
    Rotate& spinner = Spinner(0);
    spinner._axis = Axis::Z;
    spinner.StartRotate();
    // Three sweeps of 360 degrees per 2 s turn: every third of a second the spinner is either
    // upside down (mid-sweep) or upright (between sweeps).
    const Vec3 up0 = spinner.transform().up();
    for (int third = 1; third <= 6; ++third) {
        engine->Advance(1.0 / 3);
        SCOPED_TRACE(third);
        EXPECT_NEAR(glm::dot(spinner.transform().up(), up0), third % 2 ? -1 : 1, 0.01);
        EXPECT_NEAR(spinner.transform().forward().z, 1, 1e-3) << "it turns about world Z only";
    }
}

TEST_F(SpinTest, TheShippedBarSpinsAndTheHammerSwingsBetweenItsEnds) {
    Level(R"([{"kind": "spinningBar", "name": "Bar", "at": 10, "offset": 2.2},
              {"kind": "hammer", "name": "Hammer", "at": 20}])");
    Entity& arm = *Object("Bar").Find("Arm");
    Entity& pivot = *Object("Hammer").Find("Pivot");
    for (Entity* moving : {&arm, &pivot}) {
        EXPECT_TRUE(moving->CompareTag("Obstacle"));
        EXPECT_TRUE(moving->GetComponent<Collider>()->isTrigger());
        EXPECT_TRUE(moving->GetComponent<RigidBody>()->isKinematic());
    }
    const Vec3 armFrom = arm.transform().right();
    float low = 180, high = -180;
    for (int frame = 0; frame < 150; ++frame) {
        engine->Step();
        const float z = std::remainder(pivot.transform().localEulerAngles().z, 360.0f);
        low = std::min(low, z);
        high = std::max(high, z);
    }
    EXPECT_LT(glm::dot(arm.transform().right(), armFrom), 0.99f);
    EXPECT_NEAR(low, -55, 1.5);
    EXPECT_NEAR(high, 55, 1.5);
}
