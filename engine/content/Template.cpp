/*
 * Turns JSON files into inert prototype trees, owned by Template objects, and turns copies of
 * those trees into live entities. TemplateBuilder does both jobs: Build reads entities,
 * components, overrides and children recursively, and references are bound once the whole tree
 * exists. Errors are collected instead of stopping at the first, and one error is enough to
 * discard the tree. Instantiating clones the prototype, places the copy, and only then marks it
 * live and wakes it. Scenes are lists of such templates, built root by root. Loaders for
 * templates, scenes and data assets are registered with Resources at static initialization.
 */
#include "engine/content/Template.h"

#include "engine/content/ContentJson.h"
#include "engine/content/Reflection.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <charconv>
#include <set>

namespace wisp {
namespace fs = std::filesystem;

std::string ContentError::ToString() const {
    // Gives "file at /children/0/name: message", or "file: message" when the error concerns the
    // file as a whole.
    std::string out = file;
    if (!location.empty()) out += " at " + location;
    return out + ": " + message;
}

namespace {

// The outermost file counts too: a chain of 16 files loads, the 17th is refused.
constexpr size_t kMaxTemplateNesting = 16;

// Files being parsed right now, to refuse templates that include themselves.
std::set<std::string>& LoadingFiles() {
    static std::set<std::string> files;
    return files;
}

// A key as one JSON pointer token ("a/b" is "a~1b").
std::string PointerToken(const std::string& key) {
    std::string out;
    // Works character by character, so the "~" of an inserted "~1" is not escaped a second time.
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

// Folds the list into the single string a Resources loader can report, one error per line.
std::string JoinErrors(const ContentErrors& errors) {
    std::string out;
    for (const ContentError& e : errors) out += (out.empty() ? "" : "\n") + e.ToString();
    return out;
}

}  // namespace

// Builds prototypes from JSON and copies trees; a friend of Entity.
class TemplateBuilder final : public LoadContext {
public:
    // `errors` is kept by reference and must outlive the builder.
    TemplateBuilder(std::string file, ContentErrors& errors) : _file(std::move(file)), _errors(errors) {}

    Entity* BuildRoot(const Json& node, const std::string& pointer) {
        // The list may already hold errors from earlier scene roots, so success means that none
        // were added here, not that the list is empty.
        size_t before = _errors.size();
        Entity* root = Build(node, pointer, nullptr);
        // Runs after the whole tree is built, so a component may refer to an entity that appears
        // later in the file.
        if (root) ResolveReferences(root);
        if (_errors.size() != before) {
            delete root;
            return nullptr;
        }
        return root;
    }

    std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& path, std::string& error) override {
        // Goes through the shared cache, so two fields naming the same path get the same asset.
        return Resources::Load(type, path, &error);
    }

    void DeferReference(const std::string& ref, std::function<std::string(Entity*, int)> bind) override {
        // Stores the current `_pointer` with the reference, because by the time it is resolved the
        // builder has moved on to other fields. Whoever calls a field's read must set `_pointer`
        // first.
        _refs.push_back({ref, std::move(bind), _pointer});
    }

    static Entity* NewPrototype(const std::string& name, Entity* parent) {
        if (parent) return Entity::Create(name, parent);  // prototype because the parent is
        // A root has no parent to own it, so the caller must delete it, hand it to MakeTemplate or
        // bring it to life with Activate.
        return new Entity(name, true);
    }

    // Copies `src` and its subtree as a prototype; fields are copied after the whole tree
    // exists, so references inside it can be remapped.
    static Entity* Clone(const Entity& src, Entity* parent) {
        CloneMap map;
        std::vector<std::pair<const Component*, Component*>> pairs;
        Entity* copy = CloneTree(src, parent, map, pairs);
        for (auto& [from, to] : pairs) {
            // The lookup needs no null check: CloneTree only lists components whose type it found
            // in the registry.
            const TypeInfo* info = TypeRegistry::Find(from->TypeName());
            TypeRegistry::CopyFields(*info, *to, *from, map);
        }
        return copy;
    }

    static std::shared_ptr<Template> MakeTemplate(Entity* root) {
        auto t = std::make_shared<Template>();
        // Ownership of the tree passes to the Template, whose destructor deletes it.
        t->_root = root;
        return t;
    }

    static Entity* InstantiateCopy(const Entity& source, Entity* parent, const Vec3* position, const Quat* rotation) {
        // Cloned without a parent even when one is given; Activate attaches it later. Until then
        // the tree is unknown to the engine and to the parent's child list.
        Entity* copy = Clone(source, nullptr);
        // Placement is set while the copy is still inert so Awake and OnEnable see it.
        Transform& t = copy->transform();
        // Position and rotation are given in world space, but the copy is about to become a child,
        // so they are converted to the parent's space. With an unrotated, unscaled parent at (10,
        // 0, 0), a position of (12, 0, 0) becomes the local (2, 0, 0). A null pointer keeps the
        // source's local value.
        if (position) t.SetLocalPosition(parent ? parent->transform().InverseTransformPoint(*position) : *position);
        if (rotation) t.SetLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * *rotation : *rotation);
        Activate(copy, parent);
        return copy;
    }

    // Brings a prototype tree to life under `parent`, running Awake and OnEnable in tree order.
    static void Activate(Entity* root, Entity* parent) {
        Engine& engine = Engine::Get();
        // The order matters: the whole tree is live, linked to its parent and flagged active or
        // inactive before the first Awake runs, so an Awake can already reach parents, siblings
        // and children.
        MarkLive(root);
        root->_parent = parent;
        if (parent)
            parent->_children.push_back(root);
        else
            engine.OnEntityCreated(root);
        // A root without a parent is treated as if it had an active one, so its own flag alone
        // decides.
        SetActiveFlags(root, parent ? parent->_activeInHierarchy : true);
        engine.OnHierarchyChanged();
        Wake(root, engine);
    }

private:
    struct PendingRef {
        std::string ref;
        std::function<std::string(Entity*, int)> bind;
        std::string pointer;
    };

    void Error(const std::string& pointer, const std::string& message) { _errors.push_back({_file, pointer, message}); }

    // Returns null only when there is no entity to go on with: the node is not an object, or its
    // template fails to load. Other mistakes are recorded and reading continues, so one run
    // reports as many as possible. The steps run in a fixed order: template or blank entity, own
    // fields, components, overrides, children.
    Entity* Build(const Json& node, const std::string& pointer, Entity* parent) {
        if (!node.is_object()) {
            Error(pointer, "expected an entity object");
            return nullptr;
        }
        Entity* e = nullptr;
        if (auto it = node.find("template"); it != node.end()) {
            if (!it->is_string()) {
                Error(pointer + "/template", "expected a template path");
                return nullptr;
            }
            std::string error;
            // Loading a template from inside a template leads back to Template::FromFile, where
            // inclusion cycles and deep nesting are refused. The inner file's errors arrive here
            // joined into one message.
            auto nested =
                std::dynamic_pointer_cast<Template>(Resources::Load(typeid(Template), it->get<std::string>(), &error));
            if (!nested) {
                Error(pointer + "/template", error);
                return nullptr;
            }
            // The loaded template is shared through the cache, so it is cloned and the changes
            // below touch only the clone. Name, placement and other values from the template stay
            // unless this node sets them.
            e = Clone(nested->root(), parent);
        } else {
            e = NewPrototype("Entity", parent);
        }
        for (auto& [key, value] : node.items()) {
            std::string at = pointer + "/" + key;
            if (key == "template" || key == "components" || key == "children" || key == "overrides") continue;
            // A known key with a value of the wrong type falls through to the "wrong type" branch,
            // while unknown keys are errors so that misspellings surface. "active" is written
            // straight to the flag; the effective state is worked out on activation.
            if (key == "name" && value.is_string())
                e->SetName(value.get<std::string>());
            else if (key == "tag" && value.is_string())
                e->SetTag(value.get<std::string>());
            else if (key == "active" && value.is_boolean())
                e->_activeSelf = value.get<bool>();
            else if (key == "layer")
                ReadLayer(*e, value, at);
            else if (key == "position" || key == "rotation" || key == "scale")
                ReadPlacement(*e, key, value, at);
            else if (key == "name" || key == "tag" || key == "active")
                Error(at, "wrong type for '" + key + "'");
            else
                Error(at, "unknown entity field '" + key + "'");
        }
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array())
                Error(pointer + "/components", "expected an array of components");
            else
                for (size_t i = 0; i < it->size(); ++i)
                    BuildComponent(*e, (*it)[i], pointer + "/components/" + std::to_string(i));
        }
        // Runs before this node's own children are built, so override paths can reach only
        // entities the nested template brought.
        if (auto it = node.find("overrides"); it != node.end()) {
            if (!node.contains("template"))
                Error(pointer + "/overrides", "overrides apply to a template instance only");
            else
                ReadOverrides(*e, *it, pointer + "/overrides");
        }
        // A child that fails leaves a gap, which does no harm: its error makes BuildRoot drop the
        // whole tree.
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array())
                Error(pointer + "/children", "expected an array of entities");
            else
                for (size_t i = 0; i < it->size(); ++i) Build((*it)[i], pointer + "/children/" + std::to_string(i), e);
        }
        return e;
    }

    void ReadLayer(Entity& e, const Json& v, const std::string& at) {
        // The integer test comes first, so 1.5 is an error instead of being cut down to layer 1.
        // Numbers must lie from 0 to kCount - 1; strings are looked up as layer names, where a
        // negative result means unknown.
        if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < Layers::kCount)
            e.SetLayer(int(v.get<int64_t>()));
        else if (v.is_string() && Layers::NameToLayer(v.get<std::string>()) >= 0)
            e.SetLayer(Layers::NameToLayer(v.get<std::string>()));
        else
            Error(at, "unknown layer " + v.dump());
    }

    void ReadPlacement(Entity& e, const std::string& key, const Json& v, const std::string& at) {
        Vec3 value;
        // ReadFloats returns an empty string on success. On an error the transform keeps the value
        // it had, from the template or the default.
        if (std::string err = reflect::ReadFloats(v, &value[0], 3, "numbers"); !err.empty()) {
            Error(at, err);
            return;
        }
        Transform& t = e.transform();
        if (key == "position")
            t.SetLocalPosition(value);
        else if (key == "rotation")
            t.SetLocalRotation(math::Euler(value));
        else
            t.SetLocalScale(value);
    }

    void BuildComponent(Entity& e, const Json& node, const std::string& pointer) {
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
            Error(pointer, "expected a component object with a \"type\"");
            return;
        }
        std::string type = node["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(type);
        // Asset types live in the same registry, so finding the name is not enough: it must be a
        // component type that can be created.
        if (!info || !info->isComponent || !info->createComponent) {
            Error(pointer + "/type", "unknown component type '" + type + "'");
            return;
        }
        Component* c = e.AddComponent(info->createComponent());
        // Fields are read through this pointer, which fromComponent derives from the base pointer;
        // don't pass `c` itself to read.
        void* object = info->fromComponent(c);
        for (auto& [key, value] : node.items()) {
            if (key == "type") continue;
            _pointer = pointer + "/" + key;
            // "type" and "enabled" are handled before the field lookup, so a registered field with
            // either name cannot be set from here.
            if (key == "enabled") {
                if (value.is_boolean())
                    c->SetEnabled(value.get<bool>());
                else
                    Error(_pointer, "expected a boolean");
                continue;
            }
            const FieldInfo* field = info->FindField(key);
            if (!field) {
                Error(_pointer, "unknown field '" + key + "' of component '" + type + "'");
                continue;
            }
            // A reference passes this point once it is deferred; a target that does not exist is
            // reported later by ResolveReferences.
            if (std::string err = field->read(object, value, *this); !err.empty())
                Error(_pointer, "field '" + key + "' (" + field->typeName + "): " + err);
        }
    }

    // {"Child/Path/ComponentType": {field: value}} changes fields of components the nested
    // template brought; "ComponentType" alone is a component of the instance's root.
    void ReadOverrides(Entity& e, const Json& node, const std::string& pointer) {
        if (!node.is_object()) {
            Error(pointer, "expected an object of component paths");
            return;
        }
        for (auto& [key, fields] : node.items()) {
            std::string at = pointer + "/" + PointerToken(key);
            // The last slash splits the key: "Arm/Hand/Light" means the component "Light" on the
            // entity found at "Arm/Hand". In error locations the key appears as one token,
            // "Arm~1Hand~1Light".
            size_t slash = key.rfind('/');
            std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
            Entity* target = slash == std::string::npos ? &e : e.Find(key.substr(0, slash));
            Component* c = nullptr;
            // The first component of the type wins, so a second one of the same type on that
            // entity cannot be overridden. Components from the template precede those the instance
            // added, as the copy was made first.
            if (target)
                for (const auto& owned : target->_components)
                    if (type == owned->TypeName()) {
                        c = owned.get();
                        break;
                    }
            // `info` stays null when the entity, the component or the registered type is missing,
            // and these cases share one message.
            const TypeInfo* info = c ? TypeRegistry::Find(type) : nullptr;
            if (!info || !fields.is_object()) {
                Error(at, info ? "expected an object of fields" : "the instance has no component '" + key + "'");
                continue;
            }
            void* object = info->fromComponent(c);
            for (auto& [name, value] : fields.items()) {
                _pointer = at + "/" + name;
                const FieldInfo* field = info->FindField(name);
                if (!field)
                    Error(_pointer, "unknown field '" + name + "' of component '" + type + "'");
                else if (std::string err = field->read(object, value, *this); !err.empty())
                    Error(_pointer, "field '" + name + "' (" + field->typeName + "): " + err);
            }
        }
    }

    // Paths start at the root of the file being built. References inside a nested template were
    // already bound when that template was loaded, and Clone remapped them to the copy.
    void ResolveReferences(Entity* root) {
        for (PendingRef& r : _refs) {
            std::string path = r.ref;
            int index = 0;
            if (size_t hash = path.find('#'); hash != std::string::npos) {
                // "Hand#2" gives path "Hand" and index 2; without '#' the index is 0. "Hand#",
                // "Hand#2x", "Hand#-1" and numbers too big for an int give -1, which is reported
                // below as unresolved.
                const std::string digits = path.substr(hash + 1);
                const char* end = digits.data() + digits.size();
                auto [stop, ec] = std::from_chars(digits.data(), end, index);
                if (digits.empty() || ec != std::errc() || stop != end || index < 0) index = -1;
                path = path.substr(0, hash);
            }
            Entity* target = root->Find(path);
            if (!target || index < 0) {
                Error(r.pointer, "reference '@" + r.ref + "' does not resolve inside the template");
                continue;
            }
            if (std::string err = r.bind(target, index); !err.empty())
                Error(r.pointer, "reference '@" + r.ref + "': " + err);
        }
        _refs.clear();
    }

    // First half of Clone: creates entities and components and records in `map` which copy stands
    // for which original. Registered fields are left to the caller, since a field may refer to
    // something not copied yet.
    static Entity* CloneTree(const Entity& src, Entity* parent, CloneMap& map,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
        Entity* e = NewPrototype(src.name(), parent);
        e->_tag = src._tag;
        e->_layer = src._layer;
        e->_activeSelf = src._activeSelf;
        const Transform& st = src.transform();
        Transform& t = e->transform();
        t.SetLocalPosition(st.localPosition());
        t.SetLocalRotation(st.localRotation());
        t.SetLocalScale(st.localScale());
        map.Add(&src, e);
        map.Add(&st, &t);
        for (const auto& c : src._components) {
            // Each new entity already has its transform, copied and mapped above; going on would
            // add a second one.
            if (c.get() == src._transform) continue;
            const TypeInfo* info = TypeRegistry::Find(c->TypeName());
            if (!info || !info->createComponent) {
                Log::Error(std::string("Cannot copy a component of unregistered type '") + typeid(*c).name() +
                           "' on '" + src.name() + "'");
                // The rest of the tree is still copied, and the skipped component gets no entry in
                // `map` or `pairs`.
                continue;
            }
            Component* copy = e->AddComponent(info->createComponent());
            copy->SetEnabled(c->enabled());
            map.Add(c.get(), copy);
            pairs.emplace_back(c.get(), copy);
        }
        for (const Entity* child : src._children) CloneTree(*child, e, map, pairs);
        return e;
    }

    static void MarkLive(Entity* e) {
        e->_prototype = false;
        for (Entity* c : e->_children) MarkLive(c);
    }

    static void SetActiveFlags(Entity* e, bool parentActive) {
        // Parents come first because a child needs the parent's result: under an inactive parent a
        // child stays inactive even if its own flag is true.
        e->_activeInHierarchy = parentActive && e->_activeSelf;
        for (Entity* c : e->_children) SetActiveFlags(c, e->_activeInHierarchy);
    }

    static void Wake(Entity* e, Engine& engine) {
        // Nothing below can be active either, since SetActiveFlags passes the inactive state down.
        if (!e->_activeInHierarchy) return;
        Ref<Entity> alive(e);
        // Awake may add components or children and so reallocate these vectors; an index stays
        // valid where an iterator would not.
        for (size_t i = 0; i < e->_components.size(); ++i) {
            engine.OnBecameActive(e->_components[i].get());
            if (!alive) return;  // destroyed by its own Awake
        }
        for (size_t i = 0; i < e->_children.size(); ++i) Wake(e->_children[i], engine);
    }

    std::string _file;
    ContentErrors& _errors;
    std::vector<PendingRef> _refs;
    // JSON pointer of the field being read, kept for DeferReference, which is not told the
    // location.
    std::string _pointer;
};

// Instances are separate trees, so entities made from this template outlive it.
Template::~Template() { delete _root; }

std::shared_ptr<Template> Template::FromFile(const fs::path& file, ContentErrors& errors) {
    // The canonical path makes different spellings of one file, or links to it, count as the same
    // entry in the cycle check.
    std::string key = fs::weakly_canonical(file).string();
    if (LoadingFiles().count(key)) {
        errors.push_back({file.string(), "", "the template includes itself"});
        return nullptr;
    }
    // Each level of templates inside templates is a level of recursion.
    if (LoadingFiles().size() >= kMaxTemplateNesting) {
        errors.push_back(
            {file.string(), "",
             "templates nested inside one another more than " + std::to_string(kMaxTemplateNesting) + " deep"});
        return nullptr;
    }
    Json json;
    if (!ReadContentJson(file, json, errors)) return nullptr;
    // The file is listed only while its content is being built, which is when nested templates
    // load. Removing it afterwards lets siblings use the same template; only a file inside itself
    // is refused.
    LoadingFiles().insert(key);
    auto t = FromJson(json, file.string(), errors);
    LoadingFiles().erase(key);
    return t;
}

// `file` serves error messages only and nothing is read from it, so JSON held in memory works as
// well.
std::shared_ptr<Template> Template::FromJson(const Json& json, const std::string& file, ContentErrors& errors) {
    TemplateBuilder builder(file, errors);
    Entity* root = builder.BuildRoot(json, "");
    if (!root) return nullptr;
    return TemplateBuilder::MakeTemplate(root);
}

std::shared_ptr<Scene> Scene::FromFile(const fs::path& file, ContentErrors& errors) {
    Json json;
    if (!ReadContentJson(file, json, errors)) return nullptr;
    if (!json.is_object() || !json.contains("roots") || !json["roots"].is_array()) {
        errors.push_back({file.string(), "", "a scene is an object with a \"roots\" array"});
        return nullptr;
    }
    auto scene = std::make_shared<Scene>();
    size_t before = errors.size();
    for (size_t i = 0; i < json["roots"].size(); ++i) {
        // A new builder for each root keeps references local: one scene root cannot refer to
        // entities of another.
        TemplateBuilder builder(file.string(), errors);
        Entity* root = builder.BuildRoot(json["roots"][i], "/roots/" + std::to_string(i));
        if (root) scene->_roots.push_back(TemplateBuilder::MakeTemplate(root));
    }
    // Checked after the loop so that errors from all roots are reported; a scene with one bad root
    // is not loaded in part.
    if (errors.size() != before) return nullptr;
    return scene;
}

// Without a position or rotation the copy keeps the source root's local placement, now relative to
// `parent`.
Entity* Instantiate(const Template& source, Entity* parent) {
    return TemplateBuilder::InstantiateCopy(source.root(), parent, nullptr, nullptr);
}
Entity* Instantiate(const Template& source, Entity* parent, const Vec3& position, const Quat& rotation) {
    return TemplateBuilder::InstantiateCopy(source.root(), parent, &position, &rotation);
}
// The source may be a live entity. The copy gets its name, tag, layer, flags, placement and
// registered fields; component state outside the registered fields is not carried over.
Entity* Instantiate(const Entity& source, Entity* parent) {
    return TemplateBuilder::InstantiateCopy(source, parent, nullptr, nullptr);
}
Entity* Instantiate(const Entity& source, Entity* parent, const Vec3& position, const Quat& rotation) {
    return TemplateBuilder::InstantiateCopy(source, parent, &position, &rotation);
}

namespace {
// Asset name of the last scene loaded, without folder or extension: "Levels/One" gives "One".
// Empty until the first load succeeds.
std::string g_activeScene;

std::shared_ptr<Asset> LoadTemplateAsset(const fs::path& file, std::string& error) {
    ContentErrors errors;
    auto t = Template::FromFile(file, errors);
    if (!t) error = JoinErrors(errors);
    return t;
}

std::shared_ptr<Asset> LoadSceneAsset(const fs::path& file, std::string& error) {
    ContentErrors errors;
    auto s = Scene::FromFile(file, errors);
    if (!s) error = JoinErrors(errors);
    return s;
}

// A data asset: {"type": "RegisteredAssetType", field: value...}.
std::shared_ptr<Asset> LoadDataAsset(const fs::path& file, std::string& error) {
    ContentErrors errors;
    Json json;
    if (!ReadContentJson(file, json, errors)) {
        error = JoinErrors(errors);
        return nullptr;
    }
    const TypeInfo* info = json.is_object() && json.contains("type") && json["type"].is_string()
                               ? TypeRegistry::Find(json["type"].get<std::string>())
                               : nullptr;
    // Component types are refused, since they belong on entities and not in a file of their own.
    if (!info || info->isComponent || !info->createAsset) {
        error = file.string() + " at /type: unknown data asset type";
        return nullptr;
    }
    auto asset = info->createAsset();
    void* object = info->fromAsset(asset.get());
    struct NoRefs final : LoadContext {
        std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& path, std::string& err) override {
            return Resources::Load(type, path, &err);
        }
        // This callback cannot return an error, so it raises a flag that is turned into one
        // message after the loop.
        void DeferReference(const std::string&, std::function<std::string(Entity*, int)>) override { failed = true; }
        bool failed = false;
    } ctx;
    // Continues after a bad field so that one load reports every bad field in the file.
    for (auto& [key, value] : json.items()) {
        if (key == "type") continue;
        const FieldInfo* field = info->FindField(key);
        std::string at = file.string() + " at /" + key + ": ";
        if (!field) {
            error += (error.empty() ? "" : "\n") + at + "unknown field '" + key + "' of '" + info->name + "'";
            continue;
        }
        if (std::string err = field->read(object, value, ctx); !err.empty())
            error += (error.empty() ? "" : "\n") + at + "field '" + key + "' (" + field->typeName + "): " + err;
    }
    if (ctx.failed) error += (error.empty() ? "" : "\n") + file.string() + ": data assets cannot hold references";
    // All or nothing: one bad field discards the asset, so no half-filled object reaches the
    // cache.
    return error.empty() ? asset : nullptr;
}

const bool g_registered = [] {
    Resources::RegisterLoader<Template>({".template.json"}, LoadTemplateAsset);
    Resources::RegisterLoader<Scene>({".scene.json"}, LoadSceneAsset);
    // Registered under the base type Asset; Resources lets this extension serve other registered
    // asset types and checks the loaded object's type afterwards.
    Resources::RegisterLoader<Asset>({".asset.json"}, LoadDataAsset);
    return true;
}();
}  // namespace

bool SceneManager::LoadScene(const std::string& path) {
    std::string error;
    // Loading comes before unloading, so a missing or broken scene leaves the current one running.
    auto scene = Resources::Load<Scene>(path, &error);
    if (!scene) return false;
    Engine::Get().UnloadScene();
    // Set before the roots are created, so an Awake that asks for the active scene gets the new
    // name.
    g_activeScene = scene->name();
    // Each root is fully awake before the next one is created, so an Awake in the first root
    // cannot find entities of the second.
    for (const auto& root : scene->roots()) Instantiate(*root);
    return true;
}

const std::string& SceneManager::ActiveSceneName() { return g_activeScene; }

}  // namespace wisp
