/*
 * Loads animator controllers from JSON and plays them on a small entity tree, checking states,
 * curves and clip events. The fixture writes one shared controller to disk, loads it and gives it
 * to an Animator on the Model entity. Tests then set parameters and step the engine, since
 * transitions, curves and events take effect as frames run. Components registered by method name
 * receive the events, and captured logs show which mistakes are reported and how often.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Reflection.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace wisp;
namespace fs = std::filesystem;

// Receives the run clip's footstep events.
class StepListener : public Component {
public:
    WISP_TYPE(StepListener, Component)
    int steps = 0;
    std::vector<int> effects;
    void footStep() { ++steps; }
    void StepEffect(int index) { effects.push_back(index); }
};
// Clip events carry their method as a string, so the names given here must match those in the
// controller JSON exactly.
WISP_REGISTER(StepListener, [](auto& t) {
    t.Method("footStep", &StepListener::footStep).Method("StepEffect", &StepListener::StepEffect);
})

// Writes its label to a shared log on each footstep, so tests see who received and in what order.
class StepLogger : public Component {
public:
    WISP_TYPE(StepLogger, Component)
    std::vector<std::string>* log = nullptr;
    std::string label;
    void footStep() { log->push_back(label); }
};
// StepEffect is not registered here, so although Run also fires it, each log entry stands for one
// footstep.
WISP_REGISTER(StepLogger, [](auto& t) { t.Method("footStep", &StepLogger::footStep); })

namespace {

// The tests depend on details of this text. Run comes first in the list while Idle is the default
// state, and Run's events stand out of time order so that sorting can be seen. Model has no child
// named Tail or Fin, and only Fin is marked optional. Paths are relative to the animator's entity,
// so "Body" means Model's child.
const char* const kController = R"({
  "parameters": [{"name": "Moving", "type": "bool"}, {"name": "Flying", "type": "bool", "default": true},
                 {"name": "Punching", "type": "trigger"}, {"name": "Dancing", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Run", "clip": {"length": 0.5, "loop": true,
      "events": [{"time": 0.3, "method": "StepEffect", "int": 2}, {"time": 0.1, "method": "footStep"}]}},
    {"name": "Idle", "clip": {"length": 1, "curves": [
      {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]},
      {"path": "Body", "property": "localEulerAngles.y", "wave": {"base": 90, "amplitude": 10, "cycles": 1}}]}},
    {"name": "Punch", "clip": {"length": 0.3, "loop": false, "events": [{"time": 0.3, "method": "footStep"}]}},
    {"name": "Dance", "clip": {"length": 1, "curves": [
      {"path": "Tail", "property": "localEulerAngles.y", "wave": {"amplitude": 10}},
      {"path": "Fin", "optional": true, "property": "localEulerAngles.z", "wave": {"amplitude": 10}}]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Run", "conditions": {"Moving": true}},
    {"from": "Run", "to": "Idle", "conditions": {"Moving": false}},
    {"from": "Any", "to": "Punch", "conditions": {"Punching": true}},
    {"from": "Punch", "to": "Idle", "exitTime": 1},
    {"from": "Any", "to": "Dance", "conditions": {"Dancing": true}}
  ]
})";

// WISPRUN_DATA_DIR must be set, as a path cannot be built from a null pointer. The temporary
// stream closes at the end of its statement, so the text is on disk before the path is returned.
// An existing file of the same name is overwritten.
fs::path WriteFile(const std::string& name, const std::string& text) {
    fs::path dir = fs::path(std::getenv("WISPRUN_DATA_DIR")) / "controllers";
    fs::create_directories(dir);
    std::ofstream(dir / name) << text;
    return dir / name;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        controller = AnimatorController::LoadFile(WriteFile("Character.controller.json", kController), error);
        ASSERT_TRUE(controller) << error;
        animator = model->AddComponent<Animator>();
        animator->controller = controller;
    }

    // Declared first because members are initialised in order: the engine must exist before the
    // entities below are created, and it is destroyed after the other members.
    Engine engine;
    Entity* player = Entity::Create("Player");
    // The animator sits on Model, which makes Body part of its subtree and Player, the parent,
    // not.
    Entity* model = Entity::Create("Model", player);
    Entity* body = Entity::Create("Body", model);
    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, LoaderReadsTheController) {
    EXPECT_EQ(controller->parameters.size(), 4u);
    EXPECT_EQ(controller->states.size(), 4u);
    // defaultState is an index into states, here 1, because Idle is second in the file.
    EXPECT_EQ(controller->states[size_t(controller->defaultState)].name, "Idle");
    // The default state is already reported before any Step.
    EXPECT_EQ(animator->currentState(), "Idle");
    const AnimationClip& run = controller->states[0].clip;
    ASSERT_EQ(run.events.size(), 2u);
    EXPECT_EQ(run.events[0].method, "footStep");  // sorted by time
    // The StepEffect event, listed first in the file at 0.3 s, now follows the footstep at 0.1 s
    // and keeps its argument 2.
    EXPECT_EQ(run.events[1].arg, 2);
}

TEST_F(AnimatorTest, ControllersLoadByResourcePathIntoTheAnimatorField) {
    const fs::path previous = Resources::Root();
    Resources::SetRoot(fs::path(std::getenv("WISPRUN_DATA_DIR")));
    auto loaded = Resources::Load<AnimatorController>("controllers/Character");
    // The root is put back before the first ASSERT, which would otherwise return early and leave
    // the changed root to later tests. The resource path omits ".controller.json", and the file it
    // finds is the one SetUp wrote.
    Resources::SetRoot(previous);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), "Character");

    const TypeInfo* info = TypeRegistry::Find("Animator");
    ASSERT_TRUE(info);
    const FieldInfo* field = info->FindField("controller");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->typeName, "asset");
}

// Each case breaks one rule and expects the message to point at the offending element by its path
// in the JSON, with list indices counted from 0. A syntax error has no such path and gives line
// and column instead: the first text ends after 12 characters, so its error is at column 13.
TEST(AnimatorControllerFile, BrokenContentIsReportedWithFileAndPlace) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"states": [)", "at line 1, column 13: invalid JSON"},
        {R"({"parameters": []})", "at /states: missing"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "at /transitions/0/to: no state named 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "conditions": {"Go": true}}]})",
         "at /transitions/0/conditions/Go: no parameter named 'Go'"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "Any", "to": "A", "conditions": {"T": false}}]})",
         "at /transitions/0/conditions/T: a trigger condition"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "needs conditions or an exit time"},
        {R"({"states": [{"name": "A", "clip": {"length": 0}}]})", "at /states/0/clip/length: must be above 0"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "position.w", "keys": [[0, 1]]}]}}]})",
         "at /states/0/clip/curves/0/property"},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": 2, "method": "x"}]}}]})",
         "at /states/0/clip/events/0/time: must lie within the clip"},
        {R"({"states": [{"name": "A", "colour": 1}]})", "at /states/0/colour: unknown field"},
        {R"({"parameters": [{"name": "P", "type": "float"}], "states": [{"name": "A"}]})", "at /parameters/0/type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        fs::path file = WriteFile("Broken.controller.json", c.json);
        // A new string for each case, so a message from the previous one cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(AnimatorController::LoadFile(file, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
}

TEST_F(AnimatorTest, BoolsAndTriggersReachTheController) {
    engine.Step();
    EXPECT_TRUE(animator->GetBool("Flying"));  // default from the asset
    EXPECT_FALSE(animator->GetBool("Moving"));

    animator->SetBool("Moving", true);
    // A parameter reads back at once, but the state changes only in the next Step.
    EXPECT_TRUE(animator->GetBool("Moving"));
    engine.Step();
    EXPECT_EQ(animator->currentState(), "Run");

    animator->SetTrigger("Punching");
    EXPECT_TRUE(animator->GetBool("Punching"));
    engine.Step();
    EXPECT_EQ(animator->currentState(), "Punch");
    EXPECT_FALSE(animator->GetBool("Punching"));  // used up by the transition
    // Punch lasts 0.3 s and its transition has exitTime 1, so it must play in full before leaving.
    engine.Advance(0.3);
    // The punch played out: back to Idle, and on to Run while Moving holds.
    engine.Step();
    EXPECT_EQ(animator->currentState(), "Run");

    animator->SetTrigger("Dancing");
    // Set and reset with no Step in between, the trigger is gone before a transition can use it.
    animator->ResetTrigger("Dancing");
    engine.RunFrames(3);
    EXPECT_EQ(animator->currentState(), "Run");

    animator->SetBool("Moving", false);
    engine.Step();
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, ClipEventsCallTheNamedMethodOnTheEntityAndItsChildren) {
    auto* onModel = model->AddComponent<StepListener>();
    auto* onBody = body->AddComponent<StepListener>();
    auto* onParent = player->AddComponent<StepListener>();
    // Hidden lies within the subtree but is inactive, so it must be passed over; the listener on
    // Player checks that events do not travel upwards.
    Entity* hidden = Entity::Create("Hidden", model);
    auto* onHidden = hidden->AddComponent<StepListener>();
    hidden->SetActive(false);

    animator->SetBool("Moving", true);
    // Footsteps fall at 0.1 and 0.6 s and StepEffect at 0.3 and 0.8 s, which gives two of each.
    engine.RunFrames(60);  // one second of Run: two loops of 0.5 s
    EXPECT_EQ(animator->currentState(), "Run");
    for (StepListener* l : {onModel, onBody}) {
        EXPECT_EQ(l->steps, 2);
        EXPECT_EQ(l->effects, (std::vector<int>{2, 2}));
    }
    EXPECT_EQ(onParent->steps, 0);
    EXPECT_EQ(onHidden->steps, 0);

    // A clip that does not loop fires its end event once: 0.3 s of Punch, then Idle.
    animator->SetTrigger("Punching");
    // 18 frames of 1/60 s make up the 0.3 s of Punch, and one more allows for the change of state.
    // The count matters: Moving still holds, so Idle would soon give way to Run again.
    engine.RunFrames(19);
    EXPECT_EQ(animator->currentState(), "Idle");
    // Two footsteps from Run and one from the end of Punch, whose event time equals the clip's
    // length.
    EXPECT_EQ(onModel->steps, 3);
}

// Each event goes to the receivers the subtree holds at that moment, in search order, however
// it changed since the previous one.
TEST_F(AnimatorTest, ClipEventsFollowChangesOfTheSubtreeBetweenEvents) {
    std::vector<std::string> log;
    const auto logger = [&](Entity* on, const std::string& label) {
        auto* l = on->AddComponent<StepLogger>();
        l->log = &log;
        l->label = label;
        return l;
    };
    Entity* arm = Entity::Create("Arm", body);
    Entity* outside = Entity::Create("Outside", player);
    logger(body, "body");
    StepLogger* onArm = logger(arm, "arm");
    logger(outside, "outside");
    animator->SetBool("Moving", true);
    // Frame by frame up to the first footstep of Run, 0.1 s in.
    const auto nextStep = [&] {
        log.clear();
        // Stops at the first frame that logs something. The limit of 60 frames covers two loops of
        // Run, so a lost event yields an empty log and a failed comparison instead of an endless
        // loop.
        for (int i = 0; i < 60 && log.empty(); ++i) engine.Step();
        return log;
    };
    EXPECT_EQ(nextStep(), (std::vector<std::string>{"body", "arm"}));

    logger(model, "model");                 // added to the animator's own entity
    outside->SetParent(arm);                // moved into the subtree
    // Parents come before their children: "outside" is last because it now hangs below Arm,
    // although its logger was added before the one on Model.
    EXPECT_EQ(nextStep(), (std::vector<std::string>{"model", "body", "arm", "outside"}));

    // The Outside entity stays active itself, but an inactive parent is enough to exclude it.
    arm->SetActive(false);                  // takes "outside" along
    EXPECT_EQ(nextStep(), (std::vector<std::string>{"model", "body"}));

    arm->SetActive(true);
    // Removes just the component. The Step lets the removal take effect while Arm remains, active
    // but without a receiver, and Outside then leaves the subtree.
    Destroy(onArm);
    engine.Step();
    outside->SetParent(player);
    EXPECT_EQ(nextStep(), (std::vector<std::string>{"model", "body"}));
}

TEST_F(AnimatorTest, CurvesMoveTransformsAndADisabledAnimatorFreezes) {
    // At 0.25 s the position is halfway between the keys (0, 0) and (0.5, 1), so y is 0.5. The
    // wave has done a quarter of its cycle and stands at its peak, 90 + 10 = 100 degrees.
    engine.Step(0.25);
    EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(body->transform().localEulerAngles().y, 100, 1e-3f);

    animator->SetEnabled(false);
    const double t = animator->stateTime();
    const Vec3 pose = body->transform().localPosition();
    // The parameter is stored even while the animator is disabled. The state does not react until
    // the animator is enabled again, when one Step moves it to Run.
    animator->SetBool("Moving", true);
    engine.Advance(1);
    EXPECT_EQ(animator->stateTime(), t);
    EXPECT_EQ(body->transform().localPosition(), pose);
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(animator->currentState(), "Run");
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedOnceAndIgnored) {
    LogCapture log;
    engine.Step();
    animator->SetBool("Swimming", true);
    animator->SetBool("Swimming", false);
    animator->SetTrigger("Swimming");
    EXPECT_FALSE(animator->GetBool("Swimming"));
    // The name exists but has the wrong type: the call is logged once and leaves the bool false.
    animator->SetTrigger("Moving");  // a bool, not a trigger
    animator->SetTrigger("Moving");
    engine.Step();
    EXPECT_EQ(log.Count("'Swimming'"), 1);
    EXPECT_EQ(log.Count("'Moving'"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Swimming' does not exist"));
    EXPECT_FALSE(animator->GetBool("Moving"));
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, AMissingPartIsReportedOnceAndAnOptionalOneNotAtAll) {
    LogCapture log;
    // Dance is entered twice, with Punch in between to leave it, so a report made on each entry
    // would be counted twice.
    for (int i = 0; i < 2; ++i) {
        animator->SetTrigger("Dancing");
        engine.Step();
        ASSERT_EQ(animator->currentState(), "Dance");
        animator->SetTrigger("Punching");
        engine.Step();
    }
    EXPECT_EQ(log.Count("no child 'Tail'"), 1);
    EXPECT_EQ(log.Count("'Fin'"), 0);
}

}  // namespace
