// Pan gesture through the input system: states, per-update deltas, threshold, lifetime.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/input/GestureHub.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PanGestureRecognizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace wisp;

namespace {

struct Update {
    GestureState state;
    float dx, dy;
};

class PanTest : public testing::Test {
protected:
    void SetUp() override {
        pan->stateUpdated.Add([this](GestureRecognizer& r) {
            auto& p = static_cast<PanGestureRecognizer&>(r);
            updates.push_back({p.state(), p.deltaX(), p.deltaY()});
        });
        GestureHub::Get().Add(pan, nullptr);  // lives with the engine
    }
    // Presses at (x, y), moves by (dx, dy) per frame for `frames` frames, releases.
    void Drag(float x, float y, float dx, float dy, int frames) {
        InputSystem::InjectPointerDown(x, y);
        engine.Step();
        for (int i = 1; i <= frames; ++i) {
            InputSystem::InjectPointerMove(x + dx * float(i), y + dy * float(i));
            engine.Step();
        }
        InputSystem::InjectPointerUp(x + dx * float(frames), y + dy * float(frames));
        engine.Step();
    }
    std::vector<GestureState> States() const {
        std::vector<GestureState> s;
        for (const Update& u : updates) s.push_back(u.state);
        return s;
    }
    float SumX(GestureState only) const {
        float sum = 0;
        for (const Update& u : updates)
            if (u.state == only) sum += u.dx;
        return sum;
    }

    Engine engine;
    std::shared_ptr<PanGestureRecognizer> pan = std::make_shared<PanGestureRecognizer>();
    std::vector<Update> updates;
};

using S = GestureState;

TEST_F(PanTest, FiftyPixelDragReportsItsWholeMovementInOrder) {
    Drag(100, 500, 10, 0, 5);
    EXPECT_EQ(States(), (std::vector<S>{S::Began, S::Executing, S::Executing, S::Executing, S::Executing, S::Executing,
                                        S::Ended}));
    EXPECT_FLOAT_EQ(SumX(S::Executing), 50);
    EXPECT_FLOAT_EQ(updates.front().dx, 0);  // Began carries no movement
    for (const Update& u : updates) EXPECT_FLOAT_EQ(u.dy, 0);
    EXPECT_EQ(pan->state(), S::Possible);  // ready for the next press
}

TEST_F(PanTest, MovesWithinOneFrameAreOneUpdate) {
    InputSystem::InjectPointerDown(0, 0);
    engine.Step();
    InputSystem::InjectPointerMove(5, 2);
    InputSystem::InjectPointerMove(12, -3);
    InputSystem::InjectPointerMove(20, 4);
    engine.Step();
    ASSERT_EQ(States(), (std::vector<S>{S::Began, S::Executing}));
    EXPECT_FLOAT_EQ(updates[1].dx, 20);
    EXPECT_FLOAT_EQ(updates[1].dy, 4);
}

TEST_F(PanTest, PressAndReleaseInOneFrameStillReportsTheMovement) {
    InputSystem::InjectPointerDown(0, 0);
    InputSystem::InjectPointerMove(30, 0);
    InputSystem::InjectPointerUp(50, 0);
    engine.Step();
    EXPECT_EQ(States(), (std::vector<S>{S::Began, S::Executing, S::Ended}));
    EXPECT_FLOAT_EQ(SumX(S::Executing), 50);
}

TEST_F(PanTest, ThresholdHoldsBackTheStartButNotTheMovement) {
    pan->threshold = 25;
    Drag(0, 0, 10, 0, 2);  // 20 px: never begins
    EXPECT_EQ(States(), (std::vector<S>{S::Failed}));
    updates.clear();
    Drag(0, 0, 10, 0, 4);  // begins at 30 px with everything moved so far
    EXPECT_EQ(States(), (std::vector<S>{S::Began, S::Executing, S::Executing, S::Ended}));
    EXPECT_FLOAT_EQ(updates[1].dx, 30);
    EXPECT_FLOAT_EQ(SumX(S::Executing), 40);
}

TEST_F(PanTest, TapWithoutMovementFails) {
    Drag(10, 10, 0, 0, 3);
    EXPECT_EQ(States(), (std::vector<S>{S::Failed}));
}

TEST_F(PanTest, FocusLossEndsARunningPan) {
    InputSystem::InjectPointerDown(0, 0);
    InputSystem::InjectPointerMove(10, 0);
    engine.Step();
    InputSystem::InjectFocusLost();
    InputSystem::InjectPointerMove(90, 0);  // pointer no longer held: not a drag
    engine.Step();
    EXPECT_EQ(States(), (std::vector<S>{S::Began, S::Executing, S::Ended}));
    EXPECT_FLOAT_EQ(SumX(S::Executing), 10);
}

// A component that steers with its own recognizer, as the player does.
class Steering : public Component {
public:
    std::shared_ptr<PanGestureRecognizer> pan = std::make_shared<PanGestureRecognizer>();
    int calls = 0;
    void Awake() override {
        pan->stateUpdated.Add(this, &Steering::OnPan);
        GestureHub::Get().Add(pan, this);
    }
    void OnPan(GestureRecognizer&) { ++calls; }
};

TEST_F(PanTest, RecognizerOfATornDownOwnerIsDropped) {
    Steering* first = Entity::Create("runner")->AddComponent<Steering>();
    GestureHub::Get().Add(first->pan, first);  // once only
    EXPECT_EQ(GestureHub::Get().count(), 2u);

    // Torn down in the middle of a drag, while its recognizer is still held elsewhere.
    std::shared_ptr<PanGestureRecognizer> kept = first->pan;
    InputSystem::InjectPointerDown(0, 0);
    engine.Step();
    InputSystem::InjectPointerMove(10, 0);
    engine.Step();
    EXPECT_EQ(first->calls, 2);  // Began, Executing
    DestroyImmediate(&first->entity());
    InputSystem::InjectPointerMove(20, 0);
    engine.Step();
    EXPECT_EQ(kept->state(), S::Executing);  // no longer fed
    InputSystem::InjectPointerUp(20, 0);
    engine.Step();
    EXPECT_EQ(GestureHub::Get().count(), 1u);
    EXPECT_EQ(States().back(), S::Ended);  // the engine-wide one still runs

    // The next level's runner steers as before.
    Steering* next = Entity::Create("runner")->AddComponent<Steering>();
    Drag(0, 0, 10, 0, 2);
    EXPECT_EQ(next->calls, 4);
}

}  // namespace
