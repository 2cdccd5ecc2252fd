/*
 * Checks how a camera maps world points to the viewport and which camera is picked as the main
 * one. Each test gets its own engine and one untagged camera, moves or turns it or changes its
 * lens, then projects points whose result can be worked out by hand.
 */
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {
struct Cameras : testing::Test {
    // The engine is declared first, so it is already built when the camera's entity is created.
    Engine engine;
    Camera* camera = Entity::Create("camera")->AddComponent<Camera>();
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
}
} // namespace

TEST_F(Cameras, PointStraightAheadMapsToTheCentre) {
    camera->transform().SetPosition({1, 2, -10});
    ExpectNear(camera->WorldToViewportPoint({1, 2, 0}), {0.5f, 0.5f, 10});

    // y up, x right, z forward, left-handed.
    Vec3 right = camera->WorldToViewportPoint({2, 2, 0});
    Vec3 up = camera->WorldToViewportPoint({1, 3, 0});
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-4f);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_LT(camera->WorldToViewportPoint({1, 2, -20}).z, 0); // behind
}

TEST_F(Cameras, FieldOfViewAndNearFarShapeTheProjection) {
    camera->fieldOfView = 90;
    camera->aspect = 1;
    // With 90 degrees the top edge of the view at distance d is d above the axis.
    ExpectNear(camera->WorldToViewportPoint({0, 5, 5}), {0.5f, 1, 5});
    // Aspect 1 makes the view as wide as it is high, so 5 to the left at distance 5 is exactly the
    // left edge.
    ExpectNear(camera->WorldToViewportPoint({-5, 0, 5}), {0, 0.5f, 5});

    Mat4 p = camera->projectionMatrix();
    auto depth = [&p](float z) {
        Vec4 clip = p * Vec4(0, 0, z, 1);
        return clip.z / clip.w;
    };
    // Depth after the divide by w runs from -1 at the near plane to 1 at the far plane.
    EXPECT_NEAR(depth(camera->nearClipPlane), -1, 1e-4f);
    EXPECT_NEAR(depth(camera->farClipPlane), 1, 1e-3f);
}

TEST_F(Cameras, TurnedCameraLooksAlongItsForward) {
    camera->transform().SetEulerAngles({0, 90, 0}); // positive yaw turns clockwise seen from above: to +x
    ExpectNear(camera->WorldToViewportPoint({4, 0, 0}), {0.5f, 0.5f, 4});
    camera->transform().SetEulerAngles({90, 0, 0}); // pitched down
    ExpectNear(camera->WorldToViewportPoint({0, -3, 0}), {0.5f, 0.5f, 3});
}

TEST_F(Cameras, MainPrefersTheTaggedCamera) {
    EXPECT_EQ(Camera::main(), camera);
    Entity* tagged = Entity::Create("main");
    tagged->SetTag("MainCamera");
    auto* mainCamera = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), mainCamera);
    // An inactive tagged camera no longer counts, so the untagged one is main again.
    tagged->SetActive(false);
    EXPECT_EQ(Camera::main(), camera);
}
