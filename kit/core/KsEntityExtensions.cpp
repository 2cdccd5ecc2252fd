/*
 * Finds, creates and edits entities below a given one. The name searches walk the children,
 * directly or by recursion, and pass their result through _AssertObject, which only logs, so
 * callers still have to handle a null or empty result. The bulk edits reach the whole subtree,
 * either by recursing over children or by collecting components with inactive ones included.
 */
#include "kit/core/KsEntityExtensions.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kit/core/KsRendererExtensions.h"

namespace ks {
using wisp::Entity;

namespace {
// Tests a child, then its whole subtree, before moving to the next sibling. With children A and B,
// where A also holds a B, a search for "B" returns the one inside A. The starting entity itself is
// not tested.
Entity* FindFirst(const Entity& that, const std::string& n) {
    for (Entity* child : that.children()) {
        if (child->name() == n) return child;
        if (Entity* found = FindFirst(*child, n)) return found;
    }
    return nullptr;
}

// Same order as FindFirst, but it also descends into matches, so a "Slot" nested in another "Slot"
// is listed after its parent.
void FindAll(const Entity& that, const std::string& n, std::vector<Entity*>& out) {
    for (Entity* child : that.children()) {
        if (child->name() == n) out.push_back(child);
        FindAll(*child, n, out);
    }
}
} // namespace

Entity* KsEntityExtensions::GetChildEntityByName(const Entity& that, const std::string& n, bool assert) {
    Entity* found = nullptr;
    for (Entity* child : that.children())
        if (child->name() == n) {
            found = child;
            break;
        }
    _AssertObject(that, found, n, assert);
    return found;
}

// The first child in order wins: with "Item10" before "Item1", the prefix "Item1" returns
// "Item10".
Entity* KsEntityExtensions::GetChildEntityByNameStart(const Entity& that, const std::string& n, bool assert) {
    Entity* found = nullptr;
    for (Entity* child : that.children())
        if (child->name().starts_with(n)) {
            found = child;
            break;
        }
    _AssertObject(that, found, n, assert);
    return found;
}

Entity* KsEntityExtensions::GetChildEntityByNameRec(const Entity& that, const std::string& n, bool assert) {
    Entity* found = FindFirst(that, n);
    _AssertObject(that, found, n, assert);
    return found;
}

std::vector<Entity*> KsEntityExtensions::GetChildEntitiesByNameRec(const Entity& that, const std::string& n,
                                                                   bool assert) {
    std::vector<Entity*> found;
    FindAll(that, n, found);
    // The check needs only one pointer to tell found from missing, so the first match stands for
    // the whole list.
    _AssertObject(that, found.empty() ? nullptr : found.front(), n, assert);
    return found;
}

Entity* KsEntityExtensions::AddEntity(Entity& that, const std::string& n) {
    Entity* e = Entity::Create(n);
    e->SetParent(&that, true);
    return e;
}

Entity* KsEntityExtensions::AddEntityRT(Entity& that, const std::string& n, float x, float y) {
    Entity* e = Entity::Create(n, &that);
    auto* rect = e->AddComponent<wisp::RectTransform>();
    // Position and scale are set explicitly, so the rect starts from the parent's origin at scale
    // 1 before it gets its size.
    e->transform().SetLocalPosition(wisp::Vec3(0));
    e->transform().SetLocalScale(wisp::Vec3(1));
    rect->SetSize({x, y});
    return e;
}

void KsEntityExtensions::SetLayerRec(Entity& that, int layer) {
    that.SetLayer(layer);
    for (Entity* child : that.children()) SetLayerRec(*child, layer);
}

// Each renderer gets the same shared material, so a later edit to that material shows on all of
// them.
void KsEntityExtensions::ChangeAllMaterial(Entity& that, const std::shared_ptr<wisp::Material>& material) {
    for (wisp::Renderer* r : that.GetComponentsInChildren<wisp::Renderer>(true))
        KsRendererExtensions::ChangeAllMaterial(*r, material);
}

void KsEntityExtensions::FadeAll(Entity& that, float fade, float time) {
    for (wisp::Graphic* g : that.GetComponentsInChildren<wisp::Graphic>(true)) {
        // An earlier fade would keep writing the same colour and compete with the new one.
        // SetTarget below ties the new tween to the graphic, which is how this Kill finds it on
        // the next call.
        wisp::Tween::Kill(g);
        wisp::Tween::ToAlpha([g] { return g->color; }, [g](wisp::Vec4 c) { g->color = c; }, fade, time).SetTarget(g);
    }
}

void KsEntityExtensions::_AssertObject(const Entity& that, const void* t, const std::string& n, bool assert) {
    if (assert && !t) wisp::Log::Error(that.name() + " do not have object " + n);
}

} // namespace ks
