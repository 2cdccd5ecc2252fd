// The character animator's operations on the runners' controller, the scripted attack of a
// SAVE level, and the runners at the win.
#include "RunFixture.h"

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "game/animation/CharacterAnimator.h"

using namespace wisp;

namespace {
// Attacker() hangs its entity under the current map, so it can be called only once Start() has
// built a level.
class CharacterAnimatorTest : public RunFixture {
protected:
    // A scripted attacker standing on the level, with the body it throws.
    CharacterAnimator& Attacker() {
        Entity* e = Entity::Create("Attacker", &map().entity());
        auto* animator = e->AddComponent<Animator>();
        // The attacker gets the same controller asset name the runners' operations are tested on,
        // and its two references are set by hand before any frame runs, so Attack() finds both an
        // animator and a body to throw.
        animator->controller = Resources::Load<AnimatorController>("Animations/Runner");
        auto* body = Entity::Create("Victim", e)->AddComponent<RigidBody>();
        auto* attacker = e->AddComponent<CharacterAnimator>();
        attacker->characterAnimator = animator;
        attacker->rbPunch = body;
        return *attacker;
    }
};
}  // namespace

TEST_F(CharacterAnimatorTest, OperationsSetTheControllersParameters) {
    Start();
    CharacterAnimator& a = *runner().animator;
    Animator& controller = *a.characterAnimator;
    a.RunAnim();
    // The second call guards against a toggle: Moving has to stay set when the runner is already
    // running.
    a.RunAnim();
    EXPECT_TRUE(controller.GetBool("Moving"));
    a.IdleAnim();
    EXPECT_FALSE(controller.GetBool("Moving"));
    a.Dive();
    EXPECT_TRUE(controller.GetBool("Swimming"));
    // Jump has to clear the Swimming flag that Dive set, so the order of these two calls matters.
    a.Jump();
    EXPECT_FALSE(controller.GetBool("Swimming"));
    a.Dash();
    EXPECT_TRUE(controller.GetBool("Dash"));
    // Parameters read back at once, but the controller changes state only when a frame runs, hence
    // a step before each look at currentState().
    engine->Step();
    EXPECT_EQ(controller.currentState(), "Dash");
    a.DieAnim();
    engine->Step();
    EXPECT_EQ(controller.currentState(), "Die");
}

TEST_F(CharacterAnimatorTest, TheAttackStopsThePlayerAtOnceAndLosesTheRunATenthLater) {
    Start();
    Play();
    CharacterAnimator& attacker = Attacker();
    // The run gets going first, so that isMoving() turning false right after Attack() is the
    // attack's doing; no frame runs between the two.
    engine->Advance(0.2);
    attacker.Attack();
    EXPECT_FALSE(runner().isMoving());
    // The two waits bracket the delay of a tenth: at 0.05 s the game still plays, at 0.15 s it is
    // lost.
    engine->Advance(0.05);
    EXPECT_EQ(game().state(), States::Playing);
    engine->Advance(0.1);
    EXPECT_EQ(game().state(), States::Lose);
    EXPECT_GT(attacker.rbPunch->velocity().y, 0) << "the victim is thrown up";
}

TEST_F(CharacterAnimatorTest, AnAttackAfterTheRunWasDecidedChangesNothing) {
    Start();
    Play();
    CharacterAnimator& attacker = Attacker();
    // Finishing first leads to WillWin, where the outcome is decided but the Win state has not
    // been entered yet. The attack falls into that gap.
    JumpToFinish(runner());
    engine->Advance(0.1);
    ASSERT_EQ(game().state(), States::WillWin);
    attacker.Attack();
    // Long enough for the attack's delayed loss to come due and for WillWin to become Win.
    engine->Advance(1.5);
    EXPECT_EQ(game().state(), States::Win);
    // The final state alone would not show a Lose that was passed through on the way, so the
    // traced state changes are counted too.
    EXPECT_EQ(StateEvents("Lose"), 0);
}

TEST_F(CharacterAnimatorTest, AtTheWinEveryRunnerStopsAndTurnsToTheViewer) {
    Start();
    Play();
    engine->Advance(0.5);
    ASSERT_TRUE(game().ApplyOutcome(States::Win));
    // Rivals steer back toward their waypoint in the next physics step; the turn is at once.
    Vec3 viewer = KSBehaviour::CAM->ksCamera->transform().position();
    for (Character* c : {&runner(), &rival(1), &rival(2)}) {
        EXPECT_FALSE(c->isMoving());
        Vec3 toViewer = viewer - c->transform().position();
        // Runners turn on the ground plane only, so the camera's height is dropped; left in, it
        // would add a tilt to the measured angle.
        toViewer.y = 0;
        EXPECT_NEAR(math::Angle(c->transform().forward(), toViewer), 0, 0.5f) << c->entity().name();
        // The pending rotation is checked beside the transform, since the two are held separately
        // and must agree on the new heading.
        EXPECT_NEAR(math::Angle(c->PendingRotation() * math::Forward(), toViewer), 0, 0.5f) << c->entity().name();
    }
    // isMoving() being false does not prove that the body rests, so the runner's drift over the
    // next half second is measured as well.
    Vec3 at = runner().transform().position();
    engine->Advance(0.5);
    EXPECT_NEAR(glm::distance(runner().transform().position(), at), 0, 0.01f);
}
