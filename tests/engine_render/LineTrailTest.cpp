/*
 * Checks the points kept by line and trail renderers, and the colours of a trail. A line holds the
 * positions it is given, while a trail lays its own as its entity moves between engine steps and
 * drops them with age. The trail's start and end colours are read from and written to the ends of
 * its gradient.
 */
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

using namespace wisp;

TEST(LineRenderer, PositionsResizeAndConvertFromLocalSpace) {
    Engine engine;
    Entity* beam = Entity::Create("beam");
    beam->transform().SetPosition({0, 0, 5});
    auto* line = beam->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 2, 3});
    line->SetPosition(5, {9, 9, 9}); // out of range: ignored
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), Vec3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(1), Vec3(0));
    EXPECT_EQ(line->WorldPosition(0), Vec3(1, 2, 3));
    // World space is the default, so the entity's z of 5 had no effect above; in local space it is
    // added, 3 + 5 = 8.
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPosition(0), Vec3(1, 2, 8));
    line->SetPositionCount(1);
    EXPECT_EQ(line->positions, std::vector<Vec3>{Vec3(1, 2, 3)});
}

TEST(TrailRenderer, LaysPointsWhileEmittingAndDropsThemWhenOld) {
    Engine engine;
    Entity* missile = Entity::Create("missile");
    auto* trail = missile->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;

    // The first frame lays a point at z 0.2, then 0.8, 1.4 and 2.0 follow, each 0.6 apart. The ten
    // frames last 0.2 s in all, less than the 0.5 s lifetime, so none has expired yet.
    for (int i = 1; i <= 10; ++i) {
        missile->transform().SetPosition({0, 0, 0.2f * float(i)});
        engine.Step(0.02);
    }
    // Moving 0.2 per frame with 0.5 spacing: a point every third frame.
    ASSERT_EQ(trail->positionCount(), 4);
    EXPECT_NEAR(trail->points().front().position.z, 0.2f, 1e-5f);
    for (size_t i = 1; i < trail->points().size(); ++i)
        EXPECT_GE(glm::distance(trail->points()[i].position, trail->points()[i - 1].position), 0.5f);

    trail->emitting = false;
    // This jump is far beyond the spacing, so only the emitting flag keeps a fifth point from
    // being laid.
    missile->transform().SetPosition({0, 0, 10});
    engine.Step(0.02);
    EXPECT_EQ(trail->positionCount(), 4);
    engine.Advance(0.6);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(TrailRenderer, StartAndEndColourAreTheGradientEnds) {
    Engine engine;
    auto* trail = Entity::Create("t")->AddComponent<TrailRenderer>();
    trail->SetStartColor({1, 0, 0, 0.5f});
    trail->SetEndColor({0, 0, 1, 0});
    EXPECT_EQ(trail->startColor(), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(trail->colorGradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.25f));

    Gradient fire;
    fire.SetKeys({{{1, 1, 1}, 0}, {{0.094f, 1, 0.937f}, 0.174f}, {{0, 0.188f, 255}, 0.535f}, {{0, 0, 0}, 1}},
                 {{1, 0}, {1, 0.535f}, {0, 1}});
    trail->colorGradient = fire;
    EXPECT_EQ(trail->startColor(), Color(1, 1, 1, 1));
    Color third = trail->colorGradient.Evaluate(0.535f); // values above 1 are kept
    EXPECT_NEAR(third.g, 0.188f, 1e-5f);
    EXPECT_NEAR(third.b, 255.0f, 1e-3f);
    // Only the first key takes the new colour; the gradient keeps its four colour keys.
    trail->SetStartColor(colors::Green);
    EXPECT_EQ(trail->colorGradient.colorKeys().size(), 4u);
    EXPECT_EQ(trail->startColor(), colors::Green);
}
