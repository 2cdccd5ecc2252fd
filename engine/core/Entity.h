#pragma once
// A node of the scene graph: name, tag, layer, active flag, children and components.
// Every entity has exactly one Transform, its first component.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace wisp {

class Component;
class Transform;

class Entity : public Object {
public:
    // Creates an entity in the running scene, under `parent` when given.
    static Entity* Create(const std::string& name = "Entity", Entity* parent = nullptr);
    ~Entity() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() const { return *_transform; }
    Entity* parent() const { return _parent; }
    const std::vector<Entity*>& children() const { return _children; }
    // Child by name path ("a/b/c"), or nullptr.
    Entity* Find(const std::string& path) const;
    // Path from the root of this entity's tree ("" for the root itself).
    std::string PathFrom(const Entity* root) const;
    Entity* Root();

    // Re-parents; keeps the world placement unless `worldPositionStays` is false.
    void SetParent(Entity* parent, bool worldPositionStays = true);

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->SetPhases(T::template PhasesOf<T>());
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t) out.push_back(t);
        return out;
    }
    // This entity first, then children depth-first in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Entity* child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This entity first, then upwards.
    template <class T> T* GetComponentInParent() const {
        for (const Entity* e = this; e; e = e->_parent)
            if (T* t = e->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Kept alive when another scene loads.
    bool survivesSceneChange() const { return _survivesSceneChange; }
    // Template prototypes live outside the scene and never run.
    bool isPrototype() const { return _prototype; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class TemplateBuilder;
    Entity(std::string name, bool prototype);
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t) out.push_back(t);
        for (Entity* child : _children) child->CollectInChildren(out, includeInactive);
    }

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _survivesSceneChange = false;
    bool _prototype = false;
    Entity* _parent = nullptr;
    std::vector<Entity*> _children;                   // owned: deleted with this entity
    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
};

} // namespace wisp
