// Passengers of the shipped cart: held still while they ride, thrown off as loose ragdolls
// into the level by the cart's animation, sideways by where the cart stands, once.
#include "PropsFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/props/AnimatorManager.h"
#include "game/props/RagdollActivation.h"

using namespace wisp;

namespace {
class RagdollTest : public PropsFixture {
protected:
    static constexpr const char* kCart = R"([{"kind": "passengerCart", "name": "Cart", "at": 12}])";
    AnimatorManager& Seat(const std::string& seat) const {
        return *Object("Cart").Find("Cart/" + seat)->GetComponent<AnimatorManager>();
    }
    // Riders thrown into the level.
    std::vector<Entity*> Loose() const { return Named(map().entity(), "Rider"); }
    static bool Riding(const Entity& rider) {
        const RigidBody& body = *rider.GetComponent<RigidBody>();
        return body.isKinematic() && !body.useGravity() && !rider.GetComponent<Collider>()->enabled();
    }
};
}  // namespace

TEST_F(RagdollTest, TheCartsBumpThrowsItsRidersOffOnce) {
    Level(kCart);
    for (const char* seat : {"SeatL", "SeatR"}) {
        Entity* rider = Seat(seat).entity().Find("Rider");
        ASSERT_TRUE(rider) << seat;
        EXPECT_TRUE(Riding(*rider));
    }
    EXPECT_TRUE(Loose().empty());

    ASSERT_TRUE(StepUntil([&] { return !Loose().empty(); }, 1.5));
    EXPECT_EQ(PropEvents("AnimatorManager"), 2);
    EXPECT_EQ(Loose().size(), 2u);
    engine->Step();
    for (const char* seat : {"SeatL", "SeatR"}) EXPECT_FALSE(Seat(seat).entity().Find("Rider")) << seat;
    const float cartX = Object("Cart").transform().position().x;
    for (Entity* rider : Loose()) {
        const RigidBody& body = *rider->GetComponent<RigidBody>();
        EXPECT_FALSE(body.isKinematic());
        EXPECT_TRUE(body.useGravity());
        EXPECT_TRUE(rider->GetComponent<Collider>()->enabled());
        // The cart bumps at its right end: both riders sit right of its centre.
        ASSERT_GT(rider->transform().position().x, cartX);
        EXPECT_LE(body.velocity().x, -5 + 0.1f);
        EXPECT_GE(body.velocity().x, -9 - 0.1f);
        EXPECT_LE(std::abs(body.velocity().z), 15.1f);
    }
    // The next bumps find empty seats.
    engine->Advance(4.5);
    EXPECT_EQ(PropEvents("AnimatorManager"), 2);
    EXPECT_EQ(Loose().size(), 2u);
}

TEST_F(RagdollTest, ARiderFliesAwayFromTheSideTheCarrierStandsOnOrPositiveWithoutOne) {
    // At the level's start the cart is centred: the left rider sits left of the carrier, the
    // right one right of it.
    struct Case {
        const char* seat;
        bool carried;
        float sign;
    } cases[] = {{"SeatL", true, 1}, {"SeatR", true, -1}, {"SeatR", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seat) + (c.carried ? " carried" : " alone"));
        Level(kCart);
        AnimatorManager& seat = Seat(c.seat);
        if (!c.carried) seat.entity().SetParent(&map().entity());
        RagdollActivation* rag = seat.GetComponentInChildren<RagdollActivation>();
        seat.ActivatePassengerRagdoll(rag);
        engine->Advance(0.05);  // the next physics steps apply the throw
        ASSERT_EQ(Loose().size(), 1u);
        const float vx = Loose().front()->GetComponent<RigidBody>()->velocity().x * c.sign;
        EXPECT_GE(vx, 5 - 0.1f);
        EXPECT_LE(vx, 9 + 0.1f);
        // An empty seat has nothing to throw.
        seat.ActivatePassengerRagdoll();
        engine->Step();
        EXPECT_EQ(Loose().size(), 1u);
        EXPECT_EQ(PropEvents("AnimatorManager"), 1);
        Fresh();
    }
}
