#pragma once
// Lays out every canvas on the screen, routes pointer presses to widgets and lists what to draw.
//
// Order: canvases by sortingOrder, then scene order; inside a canvas, depth first in child
// order, so later elements lie on top. A press goes to the topmost interactable widget under
// it (a hit on a widget's own graphics or its children's counts for the widget); widgets that
// are not interactable let it through, and a raycast-target graphic outside any widget stops
// it. Presses no widget takes go on to the gestures. Inactive entities neither draw nor hit.
// Presses hit the layout of their frame: the one drawn at the end of the previous frame, or,
// when nothing was drawn, one made at the frame's first press. Handles keep it safe when a
// listener destroys widgets in between.
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerRouter.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIDrawItem.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace wisp {

class Canvas;
class Component;
class Dropdown;
class Entity;
class Graphic;
class Selectable;
struct UIMapping;

class UISystem final : public EngineSystem {
public:
    UISystem();
    ~UISystem() override;

    // The UI system of the running engine, added (after the input system) on first use.
    static UISystem& Get();
    // Null when the running engine has none yet.
    static UISystem* Find();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // The widget a press at `position` would reach now, or null.
    Selectable* WidgetAt(Vec2 position);
    // Screen rectangles of the open dropdown's rows; empty when no list is open.
    const std::vector<Rect>& dropdownRows();

    // Everything to draw, back to front, laid out as things stand now.
    const std::vector<UIDrawItem>& BuildDrawList();

    // The dropdown whose list is open (one at a time; opening another closes the first).
    void SetOpenDropdown(Dropdown* dropdown);

private:
    class Router;
    struct Node {
        Rect rect;                 // screen pixels
        Ref<Selectable> widget;    // its own, or the nearest above it in the canvas
        bool ownWidget = false;
        bool hasWidget = false;
        bool raycastTarget = false; // has an enabled graphic that takes hits
        float pixelScale = 1;       // pixels per local unit (vertical), for text sizes
        uint32_t firstGraphic = 0;
        uint32_t graphicCount = 0;
    };

    // What a component is to the UI, cached per concrete type: a dynamic_cast per component and
    // frame would cost more than the whole layout.
    enum class Role : uint8_t { None, Rect, Image, Text, OtherGraphic, Widget };
    struct TypeRole {
        const std::type_info* type;
        Role role;
    };
    Role RoleOf(const Component& component);

    void EnsureLayout();
    // Lays out for the input of frame `servesFrame`.
    void Layout(int servesFrame);
    void Walk(Entity& entity, Rect parentRect, const UIMapping& parentMapping, Selectable* above, bool isCanvasRoot);
    void LayoutDropdownRows(const Rect& rect, float pixelScale);
    int RowAt(Vec2 position);
    Dropdown* OpenDropdown();

    bool PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void PointerCancel();

    std::vector<Ref<Canvas>> _canvases;
    std::vector<Canvas*> _rootCanvases;  // of the last layout, in drawing order
    std::vector<Node> _nodes;
    std::vector<std::pair<Graphic*, Role>> _graphics; // valid right after a layout only
    std::vector<TypeRole> _roles;
    std::vector<Rect> _rows;
    float _rowPixelScale = 1;
    std::vector<UIDrawItem> _drawList;
    int _layoutFrame = -1; // the frame whose input the layout serves
    bool _layoutDirty = true;

    Ref<Dropdown> _openDropdown;
    Ref<Selectable> _pressed;
    bool _pressOnList = false;
    int _pressRow = -1;
    Vec2 _lastPosition{0};
    std::shared_ptr<Router> _router;
};

} // namespace wisp
