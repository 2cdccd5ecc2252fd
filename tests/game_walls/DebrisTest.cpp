// What becomes of the pieces a breaking wall or saw throws: they pass through one another, those
// beyond the edge fall out of sight and are switched off, those left on the track are frozen,
// and all stay in the scene.
#include "WallFixture.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "game/hazards/Debris.h"
#include "game/hazards/Saw.h"
#include "engine/render/Renderer.h"

using namespace wisp;

namespace {
class DebrisTest : public WallFixture {
protected:
    // A saw or spike template across the track `ahead` units in front of the runner.
    Saw& SawAhead(const std::string& kind, float ahead) {
        Vec3 at(0, 0, runner().transform().position().z + ahead);
        Entity* root = Instantiate(*Resources::Load<Template>("Tracks/Props/" + kind), &map().entity(), at,
                                   Quat(1, 0, 0, 0));
        root->transform().SetLocalScale({kTrackWidth / kWallWidth, 1, 1});
        return *root->GetComponentInChildren<Saw>();
    }
    static Debris& Of(const Ref<Entity>& piece) {
        Debris* debris = piece->GetComponent<Debris>();
        EXPECT_TRUE(debris) << piece->name() << " is no debris";
        return *debris;
    }
    // Settled either way: switched off out of sight, or frozen where it lies.
    static void ExpectSettled(const Ref<Entity>& piece) {
        ASSERT_TRUE(piece) << "still in the scene";
        EXPECT_TRUE(Of(piece).settled()) << piece->name();
        if (Sunk(*piece)) {
            EXPECT_LT(piece->transform().position().y, -5) << piece->name() << " is switched off in sight";
            EXPECT_FALSE(piece->GetComponent<RigidBody>()->enabled());
            EXPECT_FALSE(piece->GetComponent<Collider>()->enabled());
        } else {
            EXPECT_FALSE(piece->GetComponent<RigidBody>()->enabled()) << piece->name() << " still moves";
            EXPECT_TRUE(piece->GetComponent<Collider>()->enabled()) << piece->name() << " is part of the scenery";
        }
    }
    // Out of sight: nothing of it is drawn any more.
    static bool Sunk(const Entity& piece) {
        for (Renderer* renderer : piece.GetComponents<Renderer>())
            if (renderer->enabled()) return false;
        return true;
    }
};
}  // namespace

TEST_F(DebrisTest, ThrownPiecesMeetTheTrackAndStandingBricksButNotOneAnotherNorARunner) {
    Start();
    const int debris = Layers::NameToLayer("Debris");
    ASSERT_GE(debris, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(debris, debris));
    for (const char* layer : {"Default", "Ghost", "Hulk", "Swim"})
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(debris, Layers::NameToLayer(layer))) << layer;
    for (const char* layer : {"Ground", "Ignore Raycast"})
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(debris, Layers::NameToLayer(layer))) << layer;

    Wall& wall = WallAhead(runner(), "Wall", 8);
    const float surface = wall.transform().position().y;
    const int standing = wall.briks[0]->layer();
    // Knocked up from the top course, a brick comes back down onto the course below and is
    // frozen there once it rests, not at the top of its bounce.
    Entity& top = *wall.briks.back();
    const Vec3 from = top.transform().position();
    RigidBody& body = *top.GetComponent<RigidBody>();
    body.SetKinematic(false);
    body.SetVelocity({0, 2, 0});
    Of(wall.briks.back()).Release(surface);
    EXPECT_EQ(top.layer(), debris);
    EXPECT_EQ(wall.briks[0]->layer(), standing) << "the rest of the wall is untouched";
    engine->Advance(0.35);
    EXPECT_FALSE(Of(wall.briks.back()).settled());
    ASSERT_TRUE(RunUntil([&] { return Of(wall.briks.back()).settled(); }, 1.5));
    ExpectSettled(wall.briks.back());
    EXPECT_FALSE(Sunk(top));
    EXPECT_LT(glm::distance(top.transform().position(), from), 0.05f) << "it came back down onto the wall";
    // One still sliding along the track when its time is up is frozen where it is.
    Entity& bottom = *wall.briks[3];
    Of(wall.briks[3]).settleTime = 0.3f;
    bottom.GetComponent<RigidBody>()->SetKinematic(false);
    bottom.GetComponent<RigidBody>()->SetVelocity({0, 0, 4});
    const float z = bottom.transform().position().z;
    Of(wall.briks[3]).Release(surface);
    ASSERT_TRUE(RunUntil([&] { return Of(wall.briks[3]).settled(); }, 0.5));
    ExpectSettled(wall.briks[3]);
    EXPECT_GT(bottom.transform().position().z, z + 0.3f);
    // Frozen, they stay put.
    const Vec3 rest = top.transform().position(), slid = bottom.transform().position();
    engine->Advance(3);
    EXPECT_EQ(top.transform().position(), rest);
    EXPECT_EQ(bottom.transform().position(), slid);
}

TEST_F(DebrisTest, BricksThrownOffTheEdgeFallOnOutOfThePhysicsAndAreSwitchedOffUnderTheSea) {
    Start();
    Wall& wall = WallAhead(runner(), "Wall", 8);
    const Vec3 centre = wall.transform().position();
    wall.Explode();
    // Each brick in turn drops beneath the track and falls on by itself, as it was going.
    ASSERT_TRUE(RunUntil([&] { return !wall.briks[0]->GetComponent<RigidBody>()->enabled(); }, 1));
    const Entity& brick = *wall.briks[0];
    EXPECT_FALSE(Sunk(brick));
    EXPECT_FALSE(brick.GetComponent<Collider>()->enabled());
    Vec3 before = brick.transform().position();
    Vec3 step(0);
    for (int frame = 0; frame < 6; ++frame) {
        engine->Step();
        const Vec3 moved = brick.transform().position() - before;
        before = brick.transform().position();
        EXPECT_LT(moved.x, -0.1f) << "still flying outwards";
        EXPECT_LT(moved.y, step.y) << "falling faster and faster";
        step = moved;
    }
    engine->Advance(3);
    for (const Ref<Entity>& piece : wall.briks) {
        ExpectSettled(piece);
        EXPECT_TRUE(Sunk(*piece)) << piece->name() << ": every brick of a burst wall leaves the track";
        EXPECT_GT(glm::distance(piece->transform().position(), centre), 2) << "it sank where it fell";
    }
    EXPECT_EQ(KinematicBricks(wall), 0);
}

TEST_F(DebrisTest, EveryShippedHazardsPiecesAreSettledAFewSecondsAfterTheBreak) {
    Start();
    std::vector<Wall*> walls;
    float ahead = 3;
    std::vector<Saw*> saws;
    for (const char* kind : {"Saw", "SlidingSaw", "Spikes"}) saws.push_back(&SawAhead(kind, ahead += 3));
    for (const char* kind : {"Wall", "BigWall", "IronManWall"}) walls.push_back(&WallAhead(runner(), kind, ahead += 6));
    Collider& breaker = *runner().GetComponentInChildren<Collider>();
    for (Wall* wall : walls) wall->Explode();
    for (Saw* saw : saws) saw->Explode(breaker);
    for (Wall* wall : walls)
        for (const Ref<Entity>& piece : wall->briks) EXPECT_TRUE(Of(piece).released()) << piece->name();
    for (Saw* saw : saws)
        for (const Ref<Entity>& piece : saw->fractures) EXPECT_TRUE(Of(piece).released()) << piece->name();
    engine->Advance(4);
    for (Wall* wall : walls) {
        SCOPED_TRACE(wall->entity().parent()->name());
        for (const Ref<Entity>& piece : wall->briks) ExpectSettled(piece);
    }
    int onTrack = 0;
    for (Saw* saw : saws) {
        SCOPED_TRACE(saw->entity().name());
        for (const Ref<Entity>& piece : saw->fractures) {
            ExpectSettled(piece);
            EXPECT_EQ(piece->parent(), &game().trash->entity());
            onTrack += !Sunk(*piece);
        }
    }
    EXPECT_GT(onTrack, 0) << "fragments came to rest on the track";
}

TEST_F(DebrisTest, APieceKnockedLooseWhereItStoodFallsFromTheGroundBeneathItAndAHeldOneStaysHeld) {
    Start();
    Wall& iron = WallAhead(runner(), "IronManWall", 6);
    Wall& wall = WallAhead(runner(), "Wall", 12);
    // A blast on a standing wall leaves its bricks to the wall.
    Of(wall.briks[0]).Release();
    EXPECT_FALSE(Of(wall.briks[0]).released());
    EXPECT_TRUE(wall.briks[0]->GetComponent<RigidBody>()->isKinematic());
    // The loose bricks of IronMan's wall: one pushed over the edge sinks under the sea.
    const Ref<Entity>& brick = iron.briks.back();
    brick->GetComponent<RigidBody>()->SetVelocity({6, 3, 0});
    Of(brick).Release();
    ASSERT_TRUE(Of(brick).released());
    ASSERT_TRUE(RunUntil([&] { return Of(brick).settled(); }, 4));
    ExpectSettled(brick);
    EXPECT_TRUE(Sunk(*brick));
}
