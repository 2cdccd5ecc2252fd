// SilverSurfer's board: the rhythm of the pieces it lays one unit ahead under the trash, the
// countdown that a long frame takes below zero, the N key, and nothing while an ad shows.
#include "PowersFixture.h"

#include "engine/core/Time.h"
#include "game/powers/Surfer.h"

#include <glm/glm.hpp>

using namespace wisp;

namespace {
class SurferTest : public PowersFixture {
protected:
    // The runner stands at the spawn while the level waits at Home.
    Surfer& PossessSurfer() {
        StartOn(Straight("[]"));
        return PossessPower<Surfer>(HeroType::SilverSurfer);
    }
    size_t Pieces() const { return InTrash("BoardPiece").size(); }
};

class SurferAdTest : public PowersAdFixture {};
}  // namespace

TEST_F(SurferTest, PiecesAreLaidFlatOneUnitAheadUnderTheTrashUntilTheLevelIsRebuilt) {
    Surfer& surfer = PossessSurfer();
    EXPECT_TRUE(surfer.activated);
    // A zero countdown makes the very next step lay a piece, so no waiting is needed. The frame
    // that lays it also puts `cd` back to the full `cdReset`, with no frame time taken off.
    surfer.cd = 0;
    const size_t before = Pieces();
    engine->Step();
    ASSERT_EQ(Pieces(), before + 1);
    EXPECT_FLOAT_EQ(surfer.cd, surfer.cdReset);
    Entity& piece = *InTrash("BoardPiece").back();
    const Vec3 ahead = surfer.transform().position() + surfer.transform().forward();
    EXPECT_LT(glm::length(piece.transform().position() - ahead), 1e-4f);
    // Turning forward (0, 0, 1) by +90 degrees about x gives (0, -1, 0), so adding up (0, 1, 0)
    // must leave almost nothing.
    EXPECT_LT(glm::length(piece.transform().forward() + math::Up()), 1e-4f) << "rotated +90 about x: flat";
    EXPECT_EQ(TraceCount("\"event\":\"boardPiece\",\"runner\":\"Ghost\",\"player\":true"), 1);
    Home();
    EXPECT_EQ(Pieces(), 0u);
}

TEST_F(SurferTest, WithNoIntervalAPieceIsLaidEveryFrame) {
    Surfer& surfer = PossessSurfer();
    surfer.cd = 0;
    // With `cdReset` at 0 the reset leaves `cd` at 0 as well, so the following frame finds the
    // countdown already over.
    surfer.cdReset = 0;
    const size_t before = Pieces();
    for (size_t frame = 1; frame <= 5; ++frame) {
        engine->Step();
        EXPECT_EQ(Pieces(), before + frame);
        EXPECT_EQ(surfer.cd, 0);
    }
}

TEST_F(SurferTest, AFrameLongerThanTheCountdownLaysThePieceOnTheNextFrame) {
    Surfer& surfer = PossessSurfer();
    surfer.cd = 0.1f;
    surfer.cdReset = 1;
    const size_t before = Pieces();
    // The countdown is still above zero when this frame begins, so the frame only subtracts: 0.1 -
    // 0.3 = -0.2, not clamped. The next frame finds it spent, lays one piece and restarts from 1,
    // dropping the 0.2 overshoot.
    engine->Step(0.3);
    EXPECT_FLOAT_EQ(surfer.cd, 0.1f - 0.3f);
    EXPECT_EQ(Pieces(), before);
    engine->Step();
    EXPECT_EQ(Pieces(), before + 1);
    EXPECT_FLOAT_EQ(surfer.cd, 1);
    // Then one piece a second.
    engine->Advance(0.95);
    EXPECT_EQ(Pieces(), before + 1);
    engine->Advance(0.1);
    EXPECT_EQ(Pieces(), before + 2);
}

TEST_F(SurferTest, TheNKeyLaysAPieceAtOnceEvenWhenTheBoardRests) {
    Surfer& surfer = PossessSurfer();
    surfer.activated = false;
    surfer.cd = 0;
    const size_t before = Pieces();
    // PressKey runs two frames, so exactly one more piece shows that N acts once per press and
    // that the spent countdown lays nothing while `activated` is false.
    PressKey(Key::N);
    EXPECT_EQ(Pieces(), before + 1);
    engine->Advance(2);
    EXPECT_EQ(Pieces(), before + 1) << "a resting board lays nothing on its own";
    EXPECT_EQ(surfer.cd, 0) << "and its countdown waits";
}

TEST_F(SurferAdTest, NothingIsLaidWhileAFullScreenAdShows) {
    StartOn(ContactFixture::Straight("[]"));
    // Waiting for the ads comes before the possession, so that none of that time runs the board's
    // countdown.
    RunUntilAdsReady();
    Surfer& surfer = PossessPower<Surfer>(HeroType::SilverSurfer);
    surfer.cd = 0.5f;
    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    Frame();
    ASSERT_TRUE(KSBehaviour::IsInterstitialOrRewardedVisible());
    const size_t before = InTrash("BoardPiece").size();
    PressKey(Key::N);
    // Half a second would use up the whole 0.5 countdown if it ran behind the ad.
    Run(0.5);
    EXPECT_EQ(InTrash("BoardPiece").size(), before);
    EXPECT_FLOAT_EQ(surfer.cd, 0.5f) << "the countdown pauses";
    CloseAdWhenPossible();
    PressKey(Key::N);
    EXPECT_EQ(InTrash("BoardPiece").size(), before + 1);
}
