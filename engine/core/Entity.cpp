/*
 * Builds, links, switches on and off, and tears down the nodes of the scene tree. A parent owns
 * its children through raw pointers and deletes them, while parentless scene entities are tracked
 * in the engine's root list. Each entity caches whether it is active in the hierarchy, and changes
 * to its own flag or its parent go through one recursive walk that refreshes the cache and tells
 * the engine. Prototype trees use the same links but are never announced to the engine as entities
 * or components.
 */
#include "engine/core/Entity.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace wisp {

// The transform is wired up by hand instead of through Attach, so the engine gets no attach call
// for it. It must stay at index 0, because the destructor removes components from the back and
// relies on it being last.
Entity::Entity(std::string name, bool prototype) : _name(std::move(name)), _prototype(prototype) {
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->SetPhases(Component::PhasesOf<Transform>());
    t->_entity = this;
    _components.push_back(std::move(t));
}

Entity* Entity::Create(const std::string& name, Entity* parent) {
    auto* e = new Entity(name, parent && parent->_prototype);
    if (parent) {
        e->_parent = parent;
        parent->_children.push_back(e);
        // A new entity's own flag is true, so the parent's cached state is already the right
        // result; no activation hook is needed.
        e->_activeInHierarchy = parent->_activeInHierarchy;
    }
    if (!e->_prototype) Engine::Get().OnEntityCreated(e);
    return e;
}

// Children go before this entity's components. The parent's child list and the engine's roots are
// not touched here, so an entity deleted on its own must be unlinked first.
Entity::~Entity() {
    // Silent: lifecycle hooks ran before (Engine::DestroyImmediate).
    for (Entity* child : _children) delete child;
    _children.clear();
    // Components other than the transform go first; they may read it in destructors.
    while (_components.size() > 1) _components.pop_back();
    _components.clear();
}

void Entity::SetLayer(int layer) {
    int clamped = std::clamp(layer, 0, 31);
    if (clamped == _layer) return;
    _layer = clamped;
    _transform->MarkChanged(); // layers decide what meets in the physics world
}

// The concrete type is unknown here, so the phases stay as the component carries them, unlike in
// the template overload, which sets them.
Component* Entity::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void Entity::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_entity = this;
    _components.push_back(std::move(c));
    if (!_prototype) Engine::Get().OnComponentAttached(raw);
}

// Under an inactive parent only the entity's own flag changes: the walk computes false && true,
// finds no difference and calls no component hooks.
void Entity::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void Entity::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (_prototype) {
        _activeInHierarchy = now;
        for (Entity* c : _children) c->UpdateActiveInHierarchy(now);
        return;
    }
    bool was = _activeInHierarchy;
    _activeInHierarchy = now;
    Engine& engine = Engine::Get();
    // Hooks may destroy or re-parent what is being walked: the walk goes over the components
    // and children there were, as long as they are still here.
    Ref<Entity> self(this);
    if (was != now) {
        engine.OnActivationChanged();
        std::vector<Ref<Component>> components;
        components.reserve(_components.size());
        for (const auto& c : _components) components.emplace_back(c.get());
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            if (now)
                engine.OnBecameActive(c);
            else
                engine.OnBecameInactive(c);
            if (!self || _activeInHierarchy != now) return; // gone, or a hook flipped us again and handled the rest
        }
    }
    if (_children.empty()) return;
    // The walk goes on even if this entity's state did not change. A child that a hook moved
    // elsewhere is skipped, since SetParent has already updated it under its new parent.
    std::vector<Ref<Entity>> children(_children.begin(), _children.end());
    for (const Ref<Entity>& ref : children) {
        if (Entity* child = ref.Get(); child && child->_parent == this) child->UpdateActiveInHierarchy(now);
        if (!self || _activeInHierarchy != now) return;
    }
}

Entity* Entity::Root() {
    Entity* e = this;
    while (e->_parent) e = e->_parent;
    return e;
}

void Entity::SetParent(Entity* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (IsBeingTornDown() || (parent && parent->IsBeingTornDown())) {
        Log::Warning("'" + _name + "' cannot change parents while its tree is being destroyed");
        return;
    }
    for (Entity* p = parent; p; p = p->_parent)
        if (p == this) return; // would make a cycle
    // World placement has to be read before the links change, while the old parent still
    // determines it.
    Vec3 pos = _transform->position();
    Quat rot = _transform->rotation();
    Vec3 scale = _transform->lossyScale();
    Engine& engine = Engine::Get();
    if (_parent)
        std::erase(_parent->_children, this);
    else if (!_prototype)
        std::erase(const_cast<std::vector<Entity*>&>(engine.roots()), this);
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    } else if (!_prototype) {
        engine.OnEntityCreated(this);
    }
    if (worldPositionStays) {
        _transform->SetPosition(pos);
        _transform->SetRotation(rot);
        // Dividing by the parent's scale keeps the world scale: 6 under a parent of 2 becomes a
        // local 3. An axis where the parent is 0 gets 0 instead of a division by zero.
        Vec3 ps = parent ? parent->transform().lossyScale() : Vec3(1);
        _transform->SetLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                                       ps.z != 0 ? scale.z / ps.z : 0));
    }
    _transform->MarkChanged();
    engine.OnHierarchyChanged();
    engine.OnReparented();
    // Runs last because it can call component hooks, which then see the finished links and
    // placement.
    UpdateActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
}

// Empty parts are skipped, so "a//b" equals "a/b" and "" returns this entity. The first child with
// a matching name wins, with no return to try a later namesake.
Entity* Entity::Find(const std::string& path) const {
    const Entity* e = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Entity* next = nullptr;
            for (Entity* c : e->_children)
                if (c->_name == part) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            e = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Entity*>(e);
}

// Builds the path from the leaf up: "b", then "a/b". If root is not an ancestor, the climb ends at
// the top and includes its name.
std::string Entity::PathFrom(const Entity* root) const {
    std::string path;
    for (const Entity* e = this; e && e != root; e = e->_parent) path = path.empty() ? e->_name : e->_name + "/" + path;
    return path;
}

} // namespace wisp
