/*
 * Finds the active keyboard session, draws its text panel and turns presses on the panel's buttons
 * into Confirm or Cancel. The layout comes from static functions of the screen size, with y
 * pointing up, and both Draw and Tap use them, so the buttons react exactly where they are drawn.
 * Nothing about the session is stored here; Draw reads the text afresh each time.
 */
#include "engine/desktop/KeyboardOverlayView.h"

#include "engine/core/Engine.h"
#include "engine/desktop/TextLayout.h"
#include "engine/input/InputSystem.h"

#include <cmath>

namespace wisp {
namespace {

constexpr float kTextSize = 56;

}  // namespace

OnScreenKeyboard* KeyboardOverlayView::Visible() {
    Engine* engine = Engine::Current();
    InputSystem* input = engine ? engine->GetSystem<InputSystem>() : nullptr;
    // The engine, its input system or the keyboard may each be absent, and that counts as no
    // session.
    if (!input || !input->keyboard() || !input->keyboard()->active()) return nullptr;
    return input->keyboard().get();
}

Rect KeyboardOverlayView::Panel(Vec2 screen) { return {Vec2(0), {screen.x, screen.y * 0.16f}}; }

Rect KeyboardOverlayView::DoneButton(Vec2 screen) {
    // The width follows the screen but the height is fixed: on 1000 by 2000 the button spans x 550
    // to 950 and y 40 to 160.
    return {{screen.x * 0.55f, screen.y * 0.02f}, {screen.x * 0.95f, screen.y * 0.02f + 120}};
}

Rect KeyboardOverlayView::CancelButton(Vec2 screen) {
    return {{screen.x * 0.05f, screen.y * 0.02f}, {screen.x * 0.45f, screen.y * 0.02f + 120}};
}

void KeyboardOverlayView::Tap(OnScreenKeyboard& keyboard, Vec2 point, Vec2 screen) {
    if (DoneButton(screen).Contains(point))
        keyboard.Confirm();
    else if (CancelButton(screen).Contains(point))
        keyboard.Cancel();
}

void KeyboardOverlayView::Draw(QuadBatch& batch, const OnScreenKeyboard& keyboard, Vec2 screen, double time) {
    Rect panel = Panel(screen);
    batch.Rectangle({Vec2(0), screen}, {0, 0, 0, 0.35f});
    batch.Rectangle(panel, {0.93f, 0.94f, 0.96f, 1});

    // Hangs from the panel's top edge, 150 high: a panel 320 high puts it at y 130 to 280.
    Rect field{{screen.x * 0.05f, panel.max.y - 190}, {screen.x * 0.95f, panel.max.y - 40}};
    batch.RoundedRectangle(field, 30, {1, 1, 1, 1});
    Rect inside{field.min + Vec2(36, 0), field.max - Vec2(36, 0)};
    std::string shown = keyboard.displayText();
    bool placeholder = keyboard.showsPlaceholder();
    // Long text keeps its end in view.
    while (!placeholder && shown.size() > 1 && TextLayout::Measure(_font, shown, kTextSize) > inside.width() - 20) {
        size_t first = 1;  // the bytes of the first character
        while (first < shown.size() && (static_cast<unsigned char>(shown[first]) & 0xC0) == 0x80) ++first;
        shown.erase(0, first);
    }
    batch.Text(_font, shown, inside, kTextSize, TextAnchor::MiddleLeft,
               placeholder ? Color{0.6f, 0.62f, 0.66f, 1} : Color{0.1f, 0.11f, 0.15f, 1}, false);
    // The caret shows for the first 0.6 of each second: visible at 12.3, hidden at 12.7.
    if (std::fmod(time, 1.0) < 0.6) {
        // With a placeholder the caret stands at the start, as nothing has been typed. After long
        // text its 4 pixel gap and 5 pixel width fit in the 20 pixels the trimming left free.
        float x = inside.min.x + (placeholder ? 0 : TextLayout::Measure(_font, shown, kTextSize)) + 4;
        batch.Rectangle({{x, field.center().y - 34}, {x + 5, field.center().y + 34}}, {0.2f, 0.5f, 0.98f, 1});
    }

    Rect cancel = CancelButton(screen), done = DoneButton(screen);
    batch.RoundedRectangle(cancel, 60, {0.82f, 0.83f, 0.87f, 1});
    batch.Text(_font, "Cancel", cancel, 50, TextAnchor::MiddleCenter, {0.15f, 0.16f, 0.2f, 1});
    batch.RoundedRectangle(done, 60, {0.2f, 0.55f, 0.98f, 1});
    batch.Text(_font, "Done", done, 50, TextAnchor::MiddleCenter, {1, 1, 1, 1});
}

}  // namespace wisp
