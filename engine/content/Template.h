#pragma once
// An entity tree described in content (".template.json"), kept as an inert prototype that
// Instantiate copies. Scenes (".scene.json") are lists of such trees.
//
// Entity description: {"name", "tag", "layer" (name or number), "active", "position",
// "rotation" (Euler degrees), "scale", "template" (instance of another template, whose
// fields above are then overridden), "components": [{"type": "Name", field: value...}],
// "children": [...]}.
#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/math/Math.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace wisp {

class Entity;

class Template : public Asset {
public:
    const char* TypeName() const override { return "Template"; }
    ~Template() override;
    // The prototype: never live, never updated.
    const Entity& root() const { return *_root; }

    // Parses a template file; on failure returns null and fills `errors`.
    static std::shared_ptr<Template> FromFile(const std::filesystem::path& file, ContentErrors& errors);

private:
    friend class TemplateBuilder;
    Entity* _root = nullptr;
};

class Scene : public Asset {
public:
    const char* TypeName() const override { return "Scene"; }
    const std::vector<std::shared_ptr<Template>>& roots() const { return _roots; }
    static std::shared_ptr<Scene> FromFile(const std::filesystem::path& file, ContentErrors& errors);

private:
    std::vector<std::shared_ptr<Template>> _roots;
};

// Copies a template (or a live entity) into the running scene. References inside the copied
// tree point to the copies; Awake and OnEnable of the new active components run before it
// returns, in tree order.
Entity* Instantiate(const Template& source, Entity* parent = nullptr);
Entity* Instantiate(const Template& source, Entity* parent, const Vec3& position, const Quat& rotation);
Entity* Instantiate(const Entity& source, Entity* parent = nullptr);
Entity* Instantiate(const Entity& source, Entity* parent, const Vec3& position, const Quat& rotation);

class SceneManager {
public:
    // Tears down every root that does not survive scene changes, then instantiates the scene's
    // roots in order. Returns false (with an error in the log) when the scene cannot be loaded.
    static bool LoadScene(const std::string& path);
    static const std::string& ActiveSceneName();
};

} // namespace wisp
