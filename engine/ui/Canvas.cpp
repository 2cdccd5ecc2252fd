/*
 * Derives the canvas size and pixel mapping from the current screen, and keeps the canvas listed
 * in UISystem while enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/content/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UISystem.h"

namespace wisp {

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactorFor(Input::screenSize()) : 1.0f;
}

// A 1600x1200 screen at scale 2 is 800x600 units.
Rect Canvas::LocalRect() const { return {Vec2(0), Input::screenSize() / scaleFactor()}; }

UIMapping Canvas::Mapping() const { return {Vec2(scaleFactor()), Vec2(0)}; }

void Canvas::OnEnable() { UISystem::Get().AddCanvas(this); }

void Canvas::OnDisable() {
    // Without a UI system there is no list to leave.
    if (UISystem* ui = UISystem::Find()) ui->RemoveCanvas(this);
}

WISP_FIELDS(Canvas, sortingOrder)

}  // namespace wisp
