// A run is decided once: the finish line, a rival, a fall, the rewarded skip and Back cannot
// give two outcomes or two level advances, whatever order they come in.
#include "RunFixture.h"

#include "game/run/End.h"

using namespace wisp;

namespace {
// Provokes competing outcomes in a headless run and checks that the first one accepted stands. The
// tests move a runner to the line or off the track, or call ApplyOutcome, then step the virtual
// clock past the moment a second outcome would show. The verdict comes from the game state, the
// level counter, adaptativeZone and the state entries in the trace.
class OutcomeRaceTest : public RunFixture {
protected:
    void StepUntilNot(States state, double seconds = 3) {
        // The deadline uses the virtual clock, so a state that never changes fails the caller's
        // next check instead of hanging the test.
        const double until = engine->time().time + seconds;
        while (game().state() == state && engine->time().time < until) engine->Step();
    }
};
}  // namespace

TEST_F(OutcomeRaceTest, BackDuringWillWinAbandonsTheLevel) {
    Start();
    Play();
    const int levelBefore = level();
    JumpToFinish(runner());
    StepUntilNot(States::Playing);
    ASSERT_EQ(game().state(), States::WillWin);
    engine->Advance(0.5);
    game().SetSpecialLevelId(-1);  // the in-run Back button
    Home();
    // Win follows WillWin by about one second and 0.5 s have passed, so this runs well beyond the
    // moment the abandoned win was due.
    engine->Advance(1.5);
    EXPECT_EQ(game().state(), States::Home);
    EXPECT_EQ(level(), levelBefore);
    EXPECT_EQ(game().adaptativeZone, 0);
    EXPECT_EQ(StateEvents("Win"), 0);
}

TEST_F(OutcomeRaceTest, ARivalAfterThePlayerOnASpecialLevelChangesNothing) {
    Start();
    // The id is set before Home because Home builds the level anew; PinTrack leaves the developer
    // track as the sole special map, at index 0.
    game().SetSpecialLevelId(0);
    Home();
    Play();
    engine->Advance(1.2);  // a special level holds the runner for its first second
    const int levelBefore = level();
    JumpToFinish(runner());
    engine->Advance(0.3);
    ASSERT_TRUE(map().end()->playerCrossed());
    ASSERT_EQ(game().state(), States::Playing) << "a special level waits 1.5 s before WillWin";
    JumpToFinish(rival(1));
    // About 0.8 s have passed since the player's jump, still inside the 1.5 s wait, so a loss
    // caused by the rival would show here.
    engine->Advance(0.5);
    EXPECT_EQ(game().state(), States::Playing);
    StepUntilNot(States::Playing);
    EXPECT_EQ(game().state(), States::WillWin);
    StepUntilNot(States::WillWin);
    EXPECT_EQ(game().state(), States::Win);
    EXPECT_EQ(StateEvents("Lose"), 0);
    EXPECT_EQ(level(), levelBefore) << "a special level does not advance the counter";
    EXPECT_EQ(game().specialLevelId(), -1);
}

TEST_F(OutcomeRaceTest, TheSkipInsideTheWindowWinsOnce) {
    Start();
    game().SetSpecialLevelId(0);
    Home();
    Play();
    engine->Advance(1.2);
    JumpToFinish(runner());
    engine->Advance(0.3);
    ASSERT_TRUE(map().end()->playerCrossed());
    ASSERT_EQ(game().state(), States::Playing);
    EXPECT_TRUE(game().ApplyOutcome(States::Win));  // the rewarded skip, in the 1.5 s window
    // This outlasts the 1.5 s wait, so a late WillWin or a second Win would appear in the trace
    // counts.
    engine->Advance(3);
    EXPECT_EQ(game().state(), States::Win);
    EXPECT_EQ(StateEvents("Win"), 1);
    EXPECT_EQ(StateEvents("WillWin"), 0);
    EXPECT_EQ(game().adaptativeZone, 1);
}

TEST_F(OutcomeRaceTest, OutcomesApplyOnlyFromPlaying) {
    Start();
    struct Case {
        States from, outcome;
        bool applies;
    };
    for (Case c : {Case{States::Home, States::Lose, false}, Case{States::Playing, States::Lose, true},
                   Case{States::Playing, States::Win, true}, Case{States::Playing, States::WillWin, true},
                   Case{States::WillWin, States::Lose, false}, Case{States::Win, States::Lose, false},
                   Case{States::Lose, States::Win, false}}) {
        SCOPED_TRACE(std::string(StateName(c.from)) + " -> " + StateName(c.outcome));
        Home();
        if (c.from != States::Home) Play();
        // SetState enters WillWin, Win or Lose directly, which leaves ApplyOutcome as the one call
        // under test.
        if (c.from != States::Home && c.from != States::Playing) game().SetState(c.from);
        EXPECT_EQ(game().ApplyOutcome(c.outcome), c.applies);
        EXPECT_EQ(game().state(), c.applies ? c.outcome : c.from);
    }
}

TEST_F(OutcomeRaceTest, AFallAfterTheRivalWonLosesOnlyOnce) {
    Start();
    Play();
    JumpToFinish(rival(1));
    StepUntilNot(States::Playing);
    ASSERT_EQ(game().state(), States::Lose);
    // The stopped runner is dropped into the fall zone under the track.
    runner().transform().SetPosition({0, -2, 10});
    engine->Advance(0.5);
    EXPECT_EQ(TraceCount("\"event\":\"fall\""), 1);
    EXPECT_EQ(StateEvents("Lose"), 1);
    // A single loss moves the zone from 0 to -1; a second one counted for the fall would show
    // here.
    EXPECT_EQ(game().adaptativeZone, -1);
}

TEST_F(OutcomeRaceTest, FallingOffTheTrackLosesTheRun) {
    Start();
    Play();
    runner().Turn(90);  // straight at the right edge
    engine->Advance(3);
    EXPECT_EQ(game().state(), States::Lose);
    EXPECT_EQ(runner().entity().parent(), &game().trash->entity());
    EXPECT_EQ(TraceCount("\"event\":\"fall\""), 1);
}
