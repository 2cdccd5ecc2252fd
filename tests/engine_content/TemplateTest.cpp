// Templates: loading, instantiation with reference remapping, shared assets, broken content.
#include "ContentFixture.h"

#include "engine/content/ContentChecker.h"
#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <fstream>
#include <functional>

using namespace wisp;

namespace {

// A component with one field of each kind the tests need: numbers, text, a vector, references to
// an entity and to a component, a list of references and a shared asset.
class Pointer : public Component {
public:
    WISP_TYPE(Pointer, Component)
    float speed = 1;
    int count = 0;
    std::string label;
    Vec3 offset{0};
    Ref<Entity> target;
    Ref<Pointer> partner;
    std::vector<Ref<Entity>> waypoints;
    std::shared_ptr<TextAsset> note;
    // Not listed in WISP_FIELDS, so content cannot set it. It holds what count was when Awake ran,
    // and -1 means that Awake has not run.
    int awokeWithCount = -1;
    void Awake() override { awokeWithCount = count; }
};
// Only the fields named here can be set from JSON and are carried over when an entity is copied.
WISP_FIELDS(Pointer, speed, count, label, offset, target, partner, waypoints, note)

const char* kRunner = R"({
  "name": "Runner", "tag": "Player", "layer": "Ghost", "position": [1, 2, 3],
  "components": [{"type": "Pointer", "speed": 2.5, "count": 3, "target": "@Model/Head",
                  "partner": "@Model", "waypoints": ["@", "@Model/Head"], "note": "Notes/hello"}],
  "children": [
    {"name": "Model", "components": [{"type": "Pointer", "label": "inner"}],
     "children": [{"name": "Head", "active": false}]}
  ]
})";

// Starts each test with a content folder holding one text asset and the Runner template that
// refers to it.
class TemplateTest : public ContentFixture {
protected:
    // The base part comes first because it creates the folder and points Resources at it; Write
    // depends on that folder.
    void SetUp() override {
        ContentFixture::SetUp();
        Write("Notes/hello.txt", "hi");
        Write("Prefabs/Runner.template.json", kRunner);
    }
    // Built before SetUp and destroyed after TearDown, so an engine exists for the whole test.
    Engine engine;
};

}  // namespace

TEST_F(TemplateTest, InstancesAreIndependentAndReferencesPointInsideEachCopy) {
    auto t = Resources::Load<Template>("Prefabs/Runner");
    ASSERT_TRUE(t);
    Entity* a = Instantiate(*t);
    // A position given here replaces the one in the template, which is why b stands at (5, 0, 0)
    // and a at (1, 2, 3).
    Entity* b = Instantiate(*t, nullptr, {5, 0, 0}, math::Identity());
    Pointer* pa = a->GetComponent<Pointer>();
    Pointer* pb = b->GetComponent<Pointer>();
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->speed, 2.5f);
    EXPECT_EQ(pa->awokeWithCount, 3);  // fields are set before Awake
    EXPECT_EQ(a->tag(), "Player");
    // The template names the layer "Ghost"; loading turns that name into its index, 8.
    EXPECT_EQ(a->layer(), 8);
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(b->transform().position(), Vec3(5, 0, 0));
    // "@Model/Head" is a path from the root of the instance, so each copy must find its own head
    // and not that of the other.
    EXPECT_EQ(pa->target.Get(), a->Find("Model/Head"));
    EXPECT_EQ(pb->target.Get(), b->Find("Model/Head"));
    // A component reference names an entity by path and resolves to the component of the field's
    // type on it.
    EXPECT_EQ(pa->partner.Get(), a->Find("Model")->GetComponent<Pointer>());
    ASSERT_EQ(pa->waypoints.size(), 2u);
    // "@" with no path is the root of the instance itself.
    EXPECT_EQ(pa->waypoints[0].Get(), a);
    EXPECT_FALSE(pa->target->activeSelf());
    // Assets are shared, not copied.
    EXPECT_EQ(pa->note.get(), pb->note.get());
    EXPECT_EQ(pa->note->text, "hi");
    // A change to one live instance must reach neither its siblings nor the template that later
    // instances are made from.
    pa->speed = 9;
    EXPECT_EQ(pb->speed, 2.5f);
    EXPECT_EQ(Instantiate(*t)->GetComponent<Pointer>()->speed, 2.5f);
}

// The source here is a live entity instead of a file. References to something inside the copied
// tree move to the matching object in the copy, and those that point out of the tree stay as they
// are.
TEST_F(TemplateTest, CopyOfLiveEntityRemapsInnerAndKeepsOuterReferences) {
    Entity* outside = Entity::Create("outside");
    Entity* original = Entity::Create("original");
    Entity* child = Entity::Create("child", original);
    Pointer* p = original->AddComponent<Pointer>();
    p->target = child;
    p->waypoints = {outside};
    Entity* copy = Instantiate(*original);
    Pointer* cp = copy->GetComponent<Pointer>();
    EXPECT_EQ(cp->target.Get(), copy->Find("child"));
    EXPECT_NE(cp->target.Get(), child);
    // outside is not under original, so it has no counterpart in the copy and both components
    // share it.
    EXPECT_EQ(cp->waypoints[0].Get(), outside);
}

TEST_F(TemplateTest, NestedTemplateAndScene) {
    Write("Scenes/Main.scene.json", R"({"roots": [
        {"name": "World", "children": [{"template": "Prefabs/Runner", "name": "P1", "position": [0, 0, 9]}]},
        {"name": "Keep"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Scenes/Main"));
    ASSERT_EQ(engine.roots().size(), 2u);
    Entity* p1 = engine.roots()[0]->Find("P1");
    ASSERT_TRUE(p1);
    // The position given where the scene uses the template wins over the template's own (1, 2, 3).
    EXPECT_EQ(p1->transform().localPosition(), Vec3(0, 0, 9));
    // References inside a nested template are resolved from the nested root, P1, and not from the
    // scene root World.
    EXPECT_EQ(p1->GetComponent<Pointer>()->target.Get(), p1->Find("Model/Head"));
    // Keep is taken out of the scene's lifetime, while World goes when the scene is loaded again.
    // One survivor and two new roots make three.
    DontDestroyOnLoad(engine.roots()[1]);
    ASSERT_TRUE(SceneManager::LoadScene("Scenes/Main"));
    EXPECT_EQ(engine.roots().size(), 3u);  // the survivor stays, the scene comes again
}

TEST_F(TemplateTest, InstanceOverridesChangeFieldsOfTheNestedTemplate) {
    // An override key is the component type, with the path of its entity in front when that is not
    // the nested root: "Pointer" sits on B itself, "Model/Pointer" on its child.
    Write("Prefabs/Pair.template.json", R"({"children": [
        {"template": "Prefabs/Runner", "name": "A"},
        {"template": "Prefabs/Runner", "name": "B",
         "overrides": {"Pointer": {"speed": 7, "target": "@A"}, "Model/Pointer": {"label": "recoloured"}}}]})");
    auto pair = Resources::Load<Template>("Prefabs/Pair");
    ASSERT_TRUE(pair);
    Entity* e = Instantiate(*pair);
    Pointer* a = e->Find("A")->GetComponent<Pointer>();
    Pointer* b = e->Find("B")->GetComponent<Pointer>();
    EXPECT_EQ(a->speed, 2.5f);
    EXPECT_EQ(b->speed, 7.0f);
    EXPECT_EQ(b->count, 3);  // fields left alone keep the nested template's values
    // A reference written in an override belongs to the outer file, so "@A" is looked up from the
    // root of Pair; Runner has no child of that name.
    EXPECT_EQ(b->target.Get(), e->Find("A"));
    EXPECT_EQ(e->Find("B/Model")->GetComponent<Pointer>()->label, "recoloured");
    // The override was written for B alone, so A keeps the label from the shared template.
    EXPECT_EQ(e->Find("A/Model")->GetComponent<Pointer>()->label, "inner");
}

// One faulty template and what its first error has to say. location is matched against the error's
// place, message against its whole text, and a null json stands for the deep tree built in the
// test.
struct BrokenCase {
    const char* label;
    const char* json;
    const char* location;
    const char* message;
};

TEST_F(TemplateTest, BrokenTemplatesNameFilePlaceAndProblem) {
    // Places are JSON pointers, where a slash inside a key is written ~1, or a line and column
    // when the text cannot be parsed. The numbers sit just past their limits: 2147483648 is one
    // more than a 32-bit int holds, and 1e39 fits a double but not a float, whose largest value is
    // about 3.4e38.
    const BrokenCase cases[] = {
        {"invalid json", R"({"name": "x", )", "line", "invalid JSON"},
        {"unknown component", R"({"components": [{"type": "Nope"}]})", "/components/0/type",
         "unknown component type 'Nope'"},
        {"unknown field", R"({"components": [{"type": "Pointer", "sped": 1}]})", "/components/0/sped",
         "unknown field 'sped'"},
        {"wrong type", R"({"components": [{"type": "Pointer", "speed": "fast"}]})", "/components/0/speed",
         "expected a number"},
        {"dangling reference", R"({"children": [{"components": [{"type": "Pointer", "target": "@Missing"}]}]})",
         "/children/0/components/0/target", "does not resolve"},
        {"path leaves content", R"({"components": [{"type": "Pointer", "note": "../secret"}]})", "/components/0/note",
         "leaves the content folder"},
        {"unknown layer", R"({"layer": "Nowhere"})", "/layer", "unknown layer"},
        {"self inclusion", R"({"template": "Broken/Case"})", "/template", "includes itself"},
        {"component index past the integer range",
         R"({"components": [{"type": "Pointer", "partner": "@#2147483648"}]})", "/components/0/partner",
         "does not resolve"},
        {"number no double holds", R"({"position": [1e400, 0, 0]})", "line 1, column 15", "number overflow"},
        {"integer past its field", R"({"components": [{"type": "Pointer", "count": 2147483648}]})",
         "/components/0/count", "integer out of range"},
        {"number past a float", R"({"components": [{"type": "Pointer", "speed": -1e39}]})", "/components/0/speed",
         "number out of range"},
        {"tree nested too deep", nullptr, "line 1", "nested deeper than"},
        {"override of a missing component",
         R"({"template": "Prefabs/Runner", "overrides": {"Model/Head/Pointer": {}}})",
         "/overrides/Model~1Head~1Pointer", "has no component 'Model/Head/Pointer'"},
        {"override of an unknown field", R"({"template": "Prefabs/Runner", "overrides": {"Pointer": {"sped": 1}}})",
         "/overrides/Pointer/sped", "unknown field 'sped'"},
        {"overrides without a template", R"({"overrides": {}})", "/overrides", "template instance only"},
    };
    // Each level opens an object and an array, so 20000 levels nest 40000 deep in the JSON. It is
    // built here because it is too long for a literal.
    std::string deepTree;
    for (int i = 0; i < 20000; ++i) deepTree += R"({"children": [)";
    for (int i = 0; i < 20000; ++i) deepTree += "]}";
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        Write("Broken/Case.template.json", c.json ? c.json : deepTree);
        // All cases reuse one path, and a failed load is remembered, so without this a later case
        // could get the answer of an earlier one.
        Resources::ClearCache();
        ContentErrors errors;
        LogCapture log;
        EXPECT_FALSE(Template::FromFile(root / "Broken/Case.template.json", errors));
        // Stops here on an empty list, because the lines below read its first element.
        ASSERT_FALSE(errors.empty());
        std::string text = errors[0].ToString();
        EXPECT_NE(text.find("Case.template.json"), std::string::npos) << text;
        EXPECT_NE(errors[0].location.find(c.location), std::string::npos) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // The same file is refused when it is asked for by its resource name, not only when it is
        // read directly.
        EXPECT_FALSE(Resources::Load<Template>("Broken/Case"));
    }
}

TEST_F(TemplateTest, ResourcePathsStayInsideContent) {
    // Climbing out at the start, an absolute path, climbing out from the middle, and a drive
    // letter.
    const char* bad[] = {"../etc/passwd", "/etc/passwd", "Notes/../../x", "C:/x"};
    for (const char* path : bad) {
        SCOPED_TRACE(path);
        std::string error;
        LogCapture log;
        EXPECT_FALSE(Resources::Load<TextAsset>(path, &error));
        EXPECT_FALSE(error.empty());
        // The log has to name the path as the caller wrote it, so that the faulty reference can be
        // searched for.
        EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    }
    // The process id keeps test runs that share the temporary folder from touching each other's
    // file.
    auto outside = std::filesystem::temp_directory_path() / ("wisprun-outside-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(outside) << "secret";
    // The path "Notes/link" looks fine as text; only following the link shows that the file lies
    // elsewhere.
    std::filesystem::create_symlink(outside, root / "Notes/link.txt");
    std::string error;
    EXPECT_FALSE(Resources::Load<TextAsset>("Notes/link", &error));
    EXPECT_NE(error.find("outside"), std::string::npos);
    // The checker reports the link too, and nothing else in the folder.
    EXPECT_EQ(Check().size(), 1u);
    // This file is not under root, so TearDown would leave it behind.
    std::filesystem::remove(outside);
}

// The keys are file names without folder or extension, so Notes/second.txt is found as "second".
TEST_F(TemplateTest, LoadAllKeysByNameAndSkipsOtherKinds) {
    Write("Notes/second.txt", "two");
    auto notes = Resources::LoadAll<TextAsset>("Notes");
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes["second"]->text, "two");
    auto prefabs = Resources::LoadAll<TextAsset>("Prefabs");
    EXPECT_TRUE(prefabs.empty());  // a template is not a text asset
}

TEST_F(TemplateTest, CheckerReportsEveryBrokenFile) {
    // The fixture's own files must pass, or the count of three below would mean nothing.
    EXPECT_TRUE(Check().empty());
    // Three different faults: an unknown component type, text that is not complete JSON, and a
    // fraction in an integer field.
    Write("A/bad.template.json", R"({"components": [{"type": "Nope"}]})");
    Write("B/bad.json", "{");
    Write("C/bad.scene.json", R"({"roots": [{"components": [{"type": "Pointer", "count": 1.5}]}]})");
    ContentErrors errors = Check();
    ASSERT_EQ(errors.size(), 3u);
    // Index 2 relies on errors coming in the order of the paths, A, B, C.
    EXPECT_NE(errors[2].location.find("/roots/0/components/0/count"), std::string::npos);
}

namespace {
// Lists only its own field for reflection; the fields of Pointer have to come through the base
// named in WISP_TYPE.
class FastPointer : public Pointer {
public:
    WISP_TYPE(FastPointer, Pointer)
    float boost = 0;
};
WISP_FIELDS(FastPointer, boost)
}  // namespace

TEST_F(TemplateTest, RegisteredTypeInheritsItsBaseFields) {
    Write("Fast.template.json",
          R"({"name": "Fast", "components": [{"type": "FastPointer", "speed": 4, "boost": 2, "label": "f"}]})");
    auto tpl = Resources::Load<Template>("Fast");
    ASSERT_TRUE(tpl);
    Entity* e = Instantiate(*tpl);
    auto* p = e->GetComponent<FastPointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->speed, 4);
    EXPECT_EQ(p->boost, 2);
    EXPECT_EQ(p->label, "f");
    // Copying a live entity goes through the same field list, so it must carry the inherited
    // fields as well.
    Entity* copy = Instantiate(*e);
    EXPECT_EQ(copy->GetComponent<FastPointer>()->speed, 4);
    EXPECT_EQ(copy->GetComponent<FastPointer>()->boost, 2);
    const TypeInfo* info = TypeRegistry::Find("FastPointer");
    ASSERT_NE(info, nullptr);
    // A type's list holds the base fields along with its own: one more than Pointer has.
    EXPECT_EQ(info->fields.size(), TypeRegistry::Find("Pointer")->fields.size() + 1);
}

// Every component type that shipped content names is one the program registers.
TEST(ShippedContent, EveryComponentTypeIsRegistered) {
    std::vector<std::string> missing;
    size_t seen = 0;
    // Visits a whole document and notes component types that have no registration. It is a
    // std::function because the lambda calls itself by name.
    std::function<void(const Json&)> walk = [&](const Json& j) {
        if (j.is_object()) {
            auto components = j.find("components");
            if (components != j.end() && components->is_array())
                for (const Json& c : *components)
                    if (c.is_object() && c.contains("type") && c["type"].is_string()) {
                        ++seen;
                        std::string name = c["type"].get<std::string>();
                        if (!TypeRegistry::Find(name)) missing.push_back(name);
                    }
            // Goes into every value, not just "children", so components are found however deep or
            // under whatever key they sit.
            for (const auto& [key, value] : j.items()) walk(value);
        } else if (j.is_array()) {
            for (const Json& v : j) walk(v);
        }
    };
    for (const auto& file : std::filesystem::recursive_directory_iterator(WISP_CONTENT_DIR)) {
        const std::string name = file.path().filename().string();
        // Parsing runs with exceptions off: a malformed file becomes a discarded value, neither
        // object nor array, and walk passes over it.
        if (name.ends_with(".template.json") || name.ends_with(".scene.json"))
            walk(Json::parse(std::ifstream(file.path()), nullptr, false));
    }
    // Guards against passing for nothing, for example when the folder is empty or the walk no
    // longer finds components.
    EXPECT_GT(seen, 10u);
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? "" : missing.front());
}

TEST_F(TemplateTest, TemplatesInsideTemplatesHaveADepthLimit) {
    // Each includes the next: a chain of 20 is refused, naming where it was cut.
    for (int i = 0; i < 20; ++i) {
        // The last link, T19, includes nothing, so the chain ends there and the only thing wrong
        // with it is its length.
        std::string text = "{}";
        if (i < 19) text = std::string(R"({"template": "Chain/T)").append(std::to_string(i + 1)).append(R"("})");
        Write("Chain/T" + std::to_string(i) + ".template.json", text);
    }
    LogCapture log;
    std::string error;
    EXPECT_FALSE(Resources::Load<Template>("Chain/T0", &error));
    EXPECT_NE(error.find("more than 16 deep"), std::string::npos) << error;
    // T10 to T19 are ten files, within the limit. That T0 was refused must not count against the
    // files further down its chain.
    EXPECT_TRUE(Resources::Load<Template>("Chain/T10"));  // a shorter chain loads
}
