// A run end to end on the real game scene: Home on the first frame, Play, the runners
// advance, drag steering by state, the finish line and the rival's win.
#include "RunFixture.h"

#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuWin.h"
#include "game/run/End.h"

using namespace wisp;

namespace {
// Plays whole runs through the menu, drags and teleports to the finish line, and checks what each
// state does to the runners, menus and level. Start builds the scene at Home, Play begins the run,
// and Home rebuilds the level, so a reference from runner() or map() must be fetched again after
// Home. Movement and turns take effect in physics steps of 0.02 s, while the tests step whole
// frames; the expected distances and angles follow from that.
class RunTest : public RunFixture {};
}  // namespace

TEST_F(RunTest, HomeOnTheFirstFrameThenPlayFromTheMenuAndEveryRunnerAdvances) {
    Start();
    EXPECT_EQ(game().map()->entity().parent(), &game().entity());
    EXPECT_EQ(runner().entity().parent(), &KSBehaviour::PLAYER->entity());
    EXPECT_TRUE(runner().isPlayer());
    EXPECT_TRUE(game().menuHome->IsDisplayed());
    EXPECT_EQ(StateEvents("Home"), 1);

    Vec3 start = runner().transform().position();
    Vec3 rivalStart = rival(1).transform().position();
    engine->Advance(0.5);
    EXPECT_NEAR(runner().transform().position().z, start.z, 1e-3f) << "nothing advances at Home";

    // The tap goes through the real button, and the step after it lets the game react before the
    // state is read.
    Tap(&game().menuHome->bPlay->entity());
    engine->Step();
    ASSERT_EQ(game().state(), States::Playing);
    EXPECT_TRUE(game().menuGame->IsDisplayed());
    EXPECT_FALSE(game().menuHome->IsDisplayed());

    engine->Advance(1.0);
    // 50 physics steps: the player at 0.05 x 1.2 per step, the rivals at their own speed (MEDIUM).
    EXPECT_NEAR(runner().transform().position().z - start.z, 3.0f, 0.15f);
    EXPECT_NEAR(rival(1).transform().position().z - rivalStart.z, 50 * RivalTemplateSpeed(), 0.15f);
    EXPECT_NEAR(runner().characterSpeed, 0.06f, 1e-6f);
    // The speed equals the template's, so the MEDIUM difficulty multiplies it by 1.
    EXPECT_NEAR(rival(2).characterSpeed, RivalTemplateSpeed(), 1e-6f);
}

TEST_F(RunTest, ADragTurnsTheRunnerOnlyWhilePlayingOrOnTheWinScreen) {
    Start();
    struct Case {
        States state;
        float turn;
    };
    // A 50 pixel drag turns the runner 5 degrees, 0.1 degree per pixel, in the two states that
    // accept steering.
    for (Case c : {Case{States::Home, 0}, Case{States::Playing, 5}, Case{States::WillWin, 0}, Case{States::Lose, 0},
                   Case{States::Win, 5}}) {
        SCOPED_TRACE(StateName(c.state));
        if (c.state == States::Home) Home();
        // The end states are entered from a run in progress. Playing needs no such step, because
        // the previous case ended at Home and SetState below starts the run.
        if (c.state != States::Home && c.state != States::Playing) Play();
        game().SetState(c.state);
        engine->Step();
        float before = Heading(runner());
        DragBy(50);
        // DeltaAngle compares the headings across the wrap at 180 degrees, and Heading reads the
        // pending rotation, so a turn counts before physics applies it.
        EXPECT_NEAR(math::DeltaAngle(before, Heading(runner())), c.turn, 0.01f);
        Home();
    }
}

TEST_F(RunTest, TurnsBetweenPhysicsStepsAddUp) {
    Start();
    Play();
    // At 120 frames per second most frames run no physics step: every drag must still count.
    float before = Heading(runner());
    // Ten turns of 0.5 degrees make 5, spread over 10/120 s, which holds only about four physics
    // steps. Keeping just the last turn before each step would give about 2 degrees.
    for (int i = 0; i < 10; ++i) {
        runner().Turn(0.5f);
        engine->Step(1.0 / 120.0);
    }
    EXPECT_NEAR(math::DeltaAngle(before, Heading(runner())), 5.0f, 0.01f);
    engine->Step(1.0 / 120.0);
    // Two turns inside one step compose; the opposite turn restores the heading.
    runner().Turn(5);
    runner().Turn(-5);
    engine->Advance(0.1);
    EXPECT_NEAR(math::DeltaAngle(before, Heading(runner())), 5.0f, 0.01f);
    // The earlier checks read the pending rotation; this one reads the transform, to show that
    // physics has applied the same 5 degrees.
    EXPECT_NEAR(math::DeltaAngle(before, glm::degrees(std::atan2(runner().transform().forward().x,
                                                                 runner().transform().forward().z))),
                5.0f, 0.01f);
}

TEST_F(RunTest, PlayerFirstGivesWillWinThenWinOneSecondLater) {
    Start();
    Play();
    const int levelBefore = level();
    JumpToFinish(runner());
    End& end = *map().end();
    // The frame limit ends the loop if the crossing is never noticed, and the assertion below then
    // fails.
    for (int i = 0; i < 30 && game().state() == States::Playing; ++i) engine->Step();
    ASSERT_EQ(game().state(), States::WillWin);
    EXPECT_TRUE(end.playerCrossed());
    EXPECT_FALSE(runner().isMoving());
    EXPECT_EQ(runner().entity().parent(), &game().trash->entity());
    // The rivals go to the trash too, although neither has finished, so entering Home can clear
    // all three runners together.
    EXPECT_EQ(rival(1).entity().parent(), &game().trash->entity());
    EXPECT_EQ(rival(2).entity().parent(), &game().trash->entity());
    EXPECT_TRUE(end.confetti.at(0)->isPlaying());

    const double willWinAt = engine->time().time;
    while (game().state() == States::WillWin && engine->time().time < willWinAt + 2) engine->Step();
    EXPECT_EQ(game().state(), States::Win);
    EXPECT_NEAR(engine->time().time - willWinAt, 1.0, 0.05);
    EXPECT_EQ(level(), levelBefore + 1);
    EXPECT_EQ(game().adaptativeZone, 1);
    EXPECT_TRUE(game().menuWin->IsDisplayed());

    // A rival arriving afterwards changes nothing.
    JumpToFinish(rival(1));
    // The rival is already in the trash, yet moving it to the line must still not turn the win
    // into a loss.
    engine->Advance(0.5);
    EXPECT_EQ(game().state(), States::Win);
    EXPECT_EQ(StateEvents("Lose"), 0);
}

TEST_F(RunTest, RivalFirstLosesTheRun) {
    Start();
    Play();
    JumpToFinish(rival(2));
    for (int i = 0; i < 30 && game().state() == States::Playing; ++i) engine->Step();
    ASSERT_EQ(game().state(), States::Lose);
    EXPECT_FALSE(runner().isMoving());
    EXPECT_EQ(runner().entity().parent(), &game().trash->entity());
    EXPECT_EQ(game().adaptativeZone, -1);
    EXPECT_TRUE(game().menuLose->IsDisplayed());
    Vec3 stopped = runner().transform().position();
    engine->Advance(1);
    EXPECT_NEAR(glm::distance(runner().transform().position(), stopped), 0, 0.01f);

    // The player reaching the line after the rival wins nothing.
    JumpToFinish(runner());
    // On a normal level Win comes about one second after WillWin, so two seconds would reveal a
    // wrongly accepted crossing.
    engine->Advance(2);
    EXPECT_EQ(game().state(), States::Lose);
    EXPECT_EQ(StateEvents("Win"), 0);
}

TEST_F(RunTest, EnteringHomeRebuildsTheLevelWithOnePlayerRunner) {
    Start();
    Play();
    // The old map is kept as a plain pointer and compared by address only, since Home destroys the
    // entity. The runner is held in a Ref, which tests false once its entity is gone.
    Entity* oldMap = &map().entity();
    Ref<Entity> oldRunner = &runner().entity();
    JumpToFinish(runner());
    // The runner covers 0.06 units per physics step, so the 0.5 units to the line take about nine
    // steps, or 0.18 s.
    engine->Advance(0.2);
    ASSERT_EQ(runner().entity().parent(), &game().trash->entity());
    Home();
    EXPECT_FALSE(oldRunner);
    EXPECT_NE(&map().entity(), oldMap);
    EXPECT_EQ(game().trash->entity().children().size(), 0u);
    EXPECT_EQ(KSBehaviour::PLAYER->entity().children().size(), 1u);
    // Writing the current state again does nothing.
    Entity* built = &map().entity();
    game().SetState(States::Home);
    engine->Step();
    EXPECT_EQ(&map().entity(), built);
    // One entry comes from Start and one from Home(); the repeated SetState adds none.
    EXPECT_EQ(StateEvents("Home"), 2);
}
