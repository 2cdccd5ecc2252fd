/*
 * Flattens the canvases into a list of nodes in drawing order and answers both hits and drawing
 * from that list. Layout sorts the root canvases and Walk appends one node per active entity;
 * WidgetAt reads the nodes backwards to find the topmost hit, and BuildDrawList reads them
 * forwards to emit items. Pointer events arrive through the Router, and the press they start is
 * remembered until release or cancel. An open dropdown's rows are kept apart from the nodes: they
 * are drawn last and tested first.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace wisp {
namespace {

constexpr int kDefaultFontSize = 14;

// Sibling indices from the scene root down: compares entities in scene order.
size_t Depth(const Entity* e) {
    size_t depth = 0;
    for (; e->parent(); e = e->parent()) ++depth;
    return depth;
}

// Root entities have no parent, so their order comes from the engine's list of roots.
size_t SiblingIndex(const Entity* e) {
    const std::vector<Entity*>& siblings = e->parent() ? e->parent()->children() : Engine::Get().roots();
    return size_t(std::find(siblings.begin(), siblings.end(), e) - siblings.begin());
}

// Whether `a` comes before `b` in scene order (depth-first, children in order; an ancestor
// first). Walks up from both instead of building paths: layouts run every frame.
bool SceneOrderBefore(const Entity* a, const Entity* b) {
    if (a == b) return false;
    size_t da = Depth(a), db = Depth(b);
    const Entity* ua = a;
    const Entity* ub = b;
    // Brings the deeper entity up to the other's level: with depths 3 and 1, the first climbs two
    // parents and the second none.
    for (size_t d = da; d > db; --d) ua = ua->parent();
    for (size_t d = db; d > da; --d) ub = ub->parent();
    if (ua == ub) return da < db;  // one holds the other: the ancestor comes first
    // Climbs in step until both are children of the same parent. For entities under different
    // roots that parent is null on both sides, so the roots themselves are compared.
    while (ua->parent() != ub->parent()) {
        ua = ua->parent();
        ub = ub->parent();
    }
    return SiblingIndex(ua) < SiblingIndex(ub);
}

bool HasCanvasAbove(const Entity& entity) {
    for (const Entity* e = entity.parent(); e; e = e->parent())
        if (e->GetComponent<Canvas>()) return true;
    return false;
}

} // namespace

// Forwards the input system's pointer calls to the private handlers of the UISystem, which a
// nested class may reach.
class UISystem::Router final : public PointerRouter {
public:
    explicit Router(UISystem& ui) : _ui(ui) {}
    bool PointerDown(Vec2 p) override { return _ui.PointerDown(p); }
    void PointerMove(Vec2 p) override { _ui.PointerMove(p); }
    void PointerUp(Vec2 p) override { _ui.PointerUp(p); }
    void PointerCancel() override { _ui.PointerCancel(); }

private:
    UISystem& _ui;
};

UISystem::UISystem() : _router(std::make_shared<Router>(*this)) {}

UISystem::~UISystem() = default;

UISystem& UISystem::Get() {
    if (UISystem* ui = Find()) return *ui;
    InputSystem& input = InputSystem::Get();
    UISystem* ui = Engine::Get().AddSystem(std::make_unique<UISystem>());
    // Pointer events reach the UI only once this router is installed, so creating the system
    // through Get matters.
    input.SetPointerRouter(ui->_router);
    return *ui;
}

UISystem* UISystem::Find() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<UISystem>() : nullptr;
}

void UISystem::AddCanvas(Canvas* canvas) {
    // Adding a canvas twice keeps one entry, so it is not laid out twice.
    if (std::find(_canvases.begin(), _canvases.end(), Ref<Canvas>(canvas)) == _canvases.end())
        _canvases.emplace_back(canvas);
    _layoutDirty = true;
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase(_canvases, Ref<Canvas>(canvas));
    _layoutDirty = true;
}

// ---- layout -------------------------------------------------------------------

UISystem::Role UISystem::RoleOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    for (const TypeRole& r : _roles)
        if (r.type == type) return r.role;
    const Component* c = &component;
    // Image and Text derive from Graphic, so they must be tested before it; otherwise they would
    // become OtherGraphic and be left out of the draw list.
    Role role = dynamic_cast<const RectTransform*>(c) ? Role::Rect
                : dynamic_cast<const Image*>(c)       ? Role::Image
                : dynamic_cast<const Text*>(c)        ? Role::Text
                : dynamic_cast<const Graphic*>(c)     ? Role::OtherGraphic
                : dynamic_cast<const Selectable*>(c)  ? Role::Widget
                                                      : Role::None;
    // None is cached too, so components that mean nothing to the UI go through the casts once per
    // type.
    _roles.push_back({type, role});
    return role;
}

void UISystem::EnsureLayout() {
    int frame = Engine::Get().time().frameCount;
    // A draw list built in frame 7 marks its layout as serving frame 8, so hits in frame 8 reuse
    // it unless a canvas or dropdown change set the dirty flag.
    if (_layoutDirty || frame != _layoutFrame) Layout(frame);
}

void UISystem::Layout(int servesFrame) {
    _layoutFrame = servesFrame;
    _layoutDirty = false;
    _nodes.clear();
    _graphics.clear();
    _rows.clear();
    // Drops handles to destroyed canvases first, because the loop below dereferences each one
    // unchecked.
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });

    _rootCanvases.clear();
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* c = ref.Get();
        // A nested canvas is reached by the walk of the canvas above it; listing it here as well
        // would lay it out twice.
        if (c->isActiveAndEnabled() && !HasCanvasAbove(c->entity())) _rootCanvases.push_back(c);
    }
    std::sort(_rootCanvases.begin(), _rootCanvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // std::sort does not keep the order of equal elements, so scene order settles ties in
        // sortingOrder.
        return SceneOrderBefore(&a->entity(), &b->entity());
    });
    for (Canvas* c : _rootCanvases) Walk(c->entity(), c->LocalRect(), c->Mapping(), nullptr, true);
}

// Appends this entity's node before those of its children, which makes a later node lie on top of
// an earlier one. An inactive entity ends the walk for its whole subtree.
void UISystem::Walk(Entity& entity, Rect parentRect, const UIMapping& parentMapping, Selectable* above,
                    bool isCanvasRoot) {
    if (!entity.activeInHierarchy()) return;
    Rect rect = parentRect;
    UIMapping mapping = parentMapping;
    Selectable* own = nullptr;
    bool raycastTarget = false;
    // This entity's graphics are all added before any child is walked, so a start index and a
    // count are enough to find them.
    auto firstGraphic = uint32_t(_graphics.size());
    const Component* transform = &entity.transform();
    for (const auto& c : entity.components()) {
        if (c.get() == transform) continue;
        switch (Role role = RoleOf(*c)) {
        case Role::Rect:
            // A root canvas entity keeps the rectangle and mapping that the canvas supplied,
            // whatever its own RectTransform says.
            if (!isCanvasRoot) static_cast<RectTransform&>(*c).Layout(parentRect, parentMapping, rect, mapping);
            break;
        case Role::Image:
        case Role::Text:
        case Role::OtherGraphic: {
            auto* g = static_cast<Graphic*>(c.get());
            if (!g->enabled()) break;
            _graphics.emplace_back(g, role);
            raycastTarget |= g->raycastTarget;
            break;
        }
        case Role::Widget:
            // With several widgets on one entity, the first in component order takes the presses.
            if (!own) own = static_cast<Selectable*>(c.get());
            break;
        case Role::None:
            break;
        }
    }
    Selectable* widget = own ? own : above;
    Node& node = _nodes.emplace_back();
    node.rect = mapping.Apply(rect);
    node.widget = widget;
    node.ownWidget = own != nullptr;
    // Remembers that a widget was there even if its handle goes null later, so WidgetAt lets the
    // press through instead of treating the graphic as a plain cover.
    node.hasWidget = widget != nullptr;
    node.raycastTarget = raycastTarget;
    node.pixelScale = mapping.scale.y;
    node.firstGraphic = firstGraphic;
    node.graphicCount = uint32_t(_graphics.size()) - firstGraphic;
    if (own && own == _openDropdown.Get() && _openDropdown->expanded()) LayoutDropdownRows(node.rect, node.pixelScale);
    // The recursion grows _nodes and may move its elements, so `node` must not be used after this
    // line.
    for (Entity* child : entity.children()) Walk(*child, rect, mapping, widget, false);
}

void UISystem::LayoutDropdownRows(const Rect& rect, float pixelScale) {
    const Dropdown& dd = *_openDropdown;
    float h = dd.itemHeight > 0 ? dd.itemHeight * pixelScale : rect.height();
    auto n = float(dd.options().size());
    // Below the dropdown, or above it when only that fits on the screen.
    bool above = rect.min.y - n * h < 0 && rect.max.y + n * h <= Input::screenHeight();
    float top = above ? rect.max.y + n * h : rect.min.y;
    for (size_t i = 0; i < dd.options().size(); ++i) {
        float rowTop = top - float(i) * h;
        _rows.push_back({{rect.min.x, rowTop - h}, {rect.max.x, rowTop}});
    }
    _rowPixelScale = pixelScale;
}

Dropdown* UISystem::OpenDropdown() {
    Dropdown* dd = _openDropdown.Get();
    // A destroyed or collapsed dropdown counts as none, even while the handle still refers to it.
    return dd && dd->expanded() ? dd : nullptr;
}

void UISystem::SetOpenDropdown(Dropdown* dropdown) {
    // Passing the dropdown that is already open does not hide it; passing null hides whichever is
    // open.
    if (Dropdown* previous = OpenDropdown(); previous && previous != dropdown) previous->Hide();
    _openDropdown = dropdown;
    _layoutDirty = true;
}

const std::vector<Rect>& UISystem::dropdownRows() {
    EnsureLayout();
    return _rows;
}

// ---- hits ----------------------------------------------------------------------

Selectable* UISystem::WidgetAt(Vec2 position) {
    EnsureLayout();
    // Runs from the topmost node down; testing before the decrement lets the unsigned index stop
    // at 0 without wrapping.
    for (size_t i = _nodes.size(); i-- > 0;) {
        const Node& n = _nodes[i];
        if (!n.rect.Contains(position)) continue;
        // A widget's own rectangle takes hits even without a graphic, while a child element counts
        // for the widget only through a raycast-target graphic.
        if (n.ownWidget || (n.raycastTarget && n.hasWidget)) {
            Selectable* s = n.widget.Get();
            if (s && s->IsInteractable()) return s;
            continue; // not interactable: the press goes through
        }
        if (n.raycastTarget) return nullptr; // a plain graphic covers what lies beneath
    }
    return nullptr;
}

int UISystem::RowAt(Vec2 position) {
    EnsureLayout();
    // Neighbouring rows share an edge that both contain, so a point on it goes to the upper row.
    for (size_t i = 0; i < _rows.size(); ++i)
        if (_rows[i].Contains(position)) return int(i);
    return -1;
}

bool UISystem::PointerDown(Vec2 position) {
    _lastPosition = position;
    if (OpenDropdown()) {
        // The open list is modal: any press belongs to it.
        _pressOnList = true;
        // A press outside the rows stores -1, which PointerUp never accepts as a choice, so it
        // only closes the list.
        _pressRow = RowAt(position);
        return true;
    }
    Selectable* s = WidgetAt(position);
    if (!s) return false;
    _pressed = s;
    s->OnPointerDown(position);
    return true;
}

void UISystem::PointerMove(Vec2 position) {
    _lastPosition = position;
    // The widget keeps receiving drags after the pointer leaves its rectangle, so a slider can be
    // dragged past its end.
    if (Selectable* s = _pressed.Get(); s && s->IsInteractable()) s->OnDrag(position);
}

void UISystem::PointerUp(Vec2 position) {
    _lastPosition = position;
    if (_pressOnList) {
        _pressOnList = false;
        // Looked up before Hide, while the list is still open and its rows can be laid out.
        int row = RowAt(position);
        if (Dropdown* dd = OpenDropdown()) {
            dd->Hide();
            // A row is chosen only when press and release fall on the same one; sliding to another
            // row closes the list without changing the value.
            if (row >= 0 && row == _pressRow) dd->SetValue(row);
        }
        return;
    }
    Selectable* s = _pressed.Get();
    _pressed.Reset();
    if (!s) return;
    s->OnPointerUp(position);
    // A click needs the release to land on the widget that took the press; releasing elsewhere
    // gives it OnPointerUp alone.
    if (s->IsInteractable() && WidgetAt(position) == s) s->OnClick();
}

void UISystem::PointerCancel() {
    _pressOnList = false;
    // The widget still gets its release, at the last known position, so it does not stay pressed,
    // but no OnClick follows. An open list stays open.
    if (Selectable* s = _pressed.Get()) s->OnPointerUp(_lastPosition);
    _pressed.Reset();
}

// ---- drawing -------------------------------------------------------------------

const std::vector<UIDrawItem>& UISystem::BuildDrawList() {
    // Drawn at the end of a frame, this layout is what the player sees and presses during the
    // next frame's input: hits reuse it.
    Layout(Engine::Get().time().frameCount + 1);
    // Last frame's items are reused: their texts keep their buffers, so a steady UI lists
    // itself without allocating.
    size_t used = 0;
    // Returns the next item reset to its defaults, with only the text buffer carried over.
    // Appending may move the items, so a returned reference holds only until the next call.
    auto next = [this, &used]() -> UIDrawItem& {
        if (used == _drawList.size()) _drawList.emplace_back();
        UIDrawItem& item = _drawList[used++];
        std::string text = std::move(item.text);
        item = UIDrawItem{};
        text.clear();
        item.text = std::move(text);
        return item;
    };
    for (const Node& n : _nodes) {
        for (uint32_t i = 0; i < n.graphicCount; ++i) {
            auto [g, role] = _graphics[n.firstGraphic + i];
            if (role == Role::OtherGraphic) continue; // nothing this list knows how to describe
            UIDrawItem& item = next();
            item.rect = n.rect;
            item.color = g->drawColor();
            item.source = g;
            if (role == Role::Image) {
                const auto& image = static_cast<const Image&>(*g);
                item.kind = UIDrawItem::Kind::Image;
                item.sprite = image.sprite;
                item.imageType = image.imageType;
                item.fillMethod = image.fillMethod;
                item.fillOrigin = image.fillOrigin;
                item.fillAmount = image.fillAmount();
                item.fillClockwise = image.fillClockwise;
                item.preserveAspect = image.preserveAspect;
                item.visibleRect = image.FilledRect(n.rect);
            } else {
                const auto& text = static_cast<const Text&>(*g);
                item.kind = UIDrawItem::Kind::Text;
                item.text = text.text;
                // Text size follows the vertical scale: 14 units at 2 pixels per unit become 28
                // pixels.
                item.fontSize = float(text.fontSize) * n.pixelScale;
                item.alignment = text.alignment;
            }
        }
    }
    // Added after all nodes, so the open list covers every canvas whatever its sortingOrder.
    if (const Dropdown* dd = OpenDropdown()) {
        const Text* caption = dd->captionText.Get();
        float fontSize = float(caption ? caption->fontSize : kDefaultFontSize) * _rowPixelScale;
        for (size_t i = 0; i < _rows.size(); ++i) {
            UIDrawItem& row = next();
            row.kind = UIDrawItem::Kind::Image;
            row.rect = row.visibleRect = _rows[i];
            row.color = int(i) == dd->value() ? dd->selectedItemColor : dd->itemColor;
            row.source = dd;
            // `row` must be complete by now, since this call may move it.
            UIDrawItem& label = next();
            label.kind = UIDrawItem::Kind::Text;
            label.rect = _rows[i];
            label.color = dd->itemTextColor;
            label.source = dd;
            label.text = dd->options()[i];
            label.fontSize = fontSize;
            label.alignment = TextAnchor::MiddleLeft;
        }
    }
    // Removes what is left of a longer previous list. The returned list is overwritten by the next
    // call.
    _drawList.erase(_drawList.begin() + ptrdiff_t(used), _drawList.end());
    return _drawList;
}

} // namespace wisp
