/*
 * Routes one pointer to the overlays or the game. Down picks the owner and _press remembers it, so
 * Move and Up follow that choice even if an overlay opens or closes meanwhile.
 */
#include "engine/desktop/PrimaryPointer.h"

#include "engine/desktop/AdOverlayView.h"
#include "engine/desktop/KeyboardOverlayView.h"
#include "engine/desktop/PhoneScreen.h"
#include "engine/input/InputSystem.h"
#include "engine/sdk/LocalAdNetwork.h"

namespace wisp {
namespace {

Vec2 Screen() { return {float(PhoneScreen::kWidth), float(PhoneScreen::kHeight)}; }

}  // namespace

void PrimaryPointer::Down(Vec2 point) {
    if (_press != Press::None) return;
    // The keyboard comes before the ads and takes the press wherever it lands; ads take it only if
    // Tap accepts it.
    if (OnScreenKeyboard* keyboard = KeyboardOverlayView::Visible()) {
        KeyboardOverlayView::Tap(*keyboard, point, Screen());
        _press = Press::Overlay;
        return;
    }
    if (LocalAdNetwork* ads = AdOverlayView::Network(); ads && AdOverlayView::Tap(*ads, point, Screen())) {
        _press = Press::Overlay;
        return;
    }
    _press = Press::Game;
    InputSystem::InjectPointerDown(point.x, point.y);
}

void PrimaryPointer::Move(Vec2 point) {
    // Moves with no press also reach the game.
    if (_press != Press::Overlay) InputSystem::InjectPointerMove(point.x, point.y);
}

void PrimaryPointer::Up(Vec2 point) {
    Press press = _press;
    _press = Press::None;
    if (press == Press::Game) InputSystem::InjectPointerUp(point.x, point.y);
}

}  // namespace wisp
