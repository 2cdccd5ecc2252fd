/*
 * Turns browser callbacks into pointer and key input. Listen registers the handlers with the pump
 * as their user data; touch and mouse handlers call its entry points, which convert CSS points to
 * the phone screen and drive one shared PrimaryPointer. Keys go straight to InputSystem. Hiding
 * the page and losing focus both pass through FocusLost, so no press is carried across either.
 */
#include "engine/web/WebEventPump.h"

#include "engine/core/Engine.h"
#include "engine/desktop/KeyboardOverlayView.h"
#include "engine/input/InputSystem.h"
#include "engine/web/Canvas.h"
#include "engine/web/WebKeys.h"

#include <emscripten/html5.h>

#include <cstring>

namespace wisp {
namespace {

// Each handler returns true to keep the browser's own reaction (scrolling, zooming, the
// compatibility mouse events after a touch) from happening.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* pump = static_cast<WebEventPump*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list holds other fingers on the screen too; only those this event is about are
        // passed on.
        if (!t.isChanged) continue;
        float x = float(t.targetX), y = float(t.targetY);
        // The last branch takes both touchend and touchcancel, so a cancelled touch ends as a lift
        // at its last point.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            pump->FingerDown(t.identifier, x, y);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            pump->FingerMove(t.identifier, x, y);
        else
            pump->FingerUp(t.identifier, x, y);
    }
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* pump = static_cast<WebEventPump*>(data);
    float x = float(e->targetX), y = float(e->targetY);
    // Moves are passed on whatever the button; only presses and releases are limited to button 0,
    // the left one.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        pump->MouseMove(x, y);
    } else if (e->button == 0) {
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) pump->MouseDown(x, y);
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) pump->MouseUp(x, y);
    }
    return EM_TRUE;
}

// Keys that would scroll the page or move the focus away from the game.
bool PageKey(Key key) {
    return key == Key::Space || key == Key::Tab || key == Key::Backspace || key == Key::Left || key == Key::Right ||
           key == Key::Up || key == Key::Down;
}

// The key of a character is that one character; named keys ("Enter", "Shift") are longer.
bool Printable(const char* key) {
    // "a" passes by its length, and "é" is two bytes starting with 0xC3. "F1" is also two bytes,
    // but starts with 0x46 and is refused.
    size_t length = std::strlen(key);
    auto first = static_cast<unsigned char>(key[0]);
    if (length == 1) return first >= 0x20 && first != 0x7f;
    return length <= 4 && first >= 0xc0;  // one multi-byte UTF-8 code point
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    // The code names the physical key and e->key the character it types: on a French keyboard the
    // key marked A arrives as "KeyQ" with the text "a".
    Key key = KeyFromWebCode(e->code);
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        InputSystem::InjectKeyUp(key);
        return PageKey(key);
    }
    bool typing = KeyboardOverlayView::Visible() != nullptr;
    // Held keys repeat only to erase typed text; the game hears one press.
    if (e->repeat && !(key == Key::Backspace && typing)) return PageKey(key);
    InputSystem::InjectKeyDown(key);
    // Text comes in addition to the key press. Combinations with Ctrl or Meta are commands, so
    // they type nothing.
    if (typing && !e->ctrlKey && !e->metaKey && Printable(e->key)) InputSystem::InjectText(e->key);
    // With a text panel open the browser reacts to no key pressed here; otherwise only the page
    // keys are held back, and F5, for one, keeps its browser meaning.
    return PageKey(key) || typing;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    static_cast<WebEventPump*>(data)->Hidden(e->hidden);
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* data) {
    static_cast<WebEventPump*>(data)->FocusLost();
    return EM_FALSE;
}

// A null callback removes the listener set earlier on the same target, so one list serves both
// directions and a listener added here is also removed. Keys are heard on the window, since the
// canvas need not have the focus.
void Listen(const char* canvas, void* data, bool on) {
    auto touch = on ? OnTouch : nullptr;
    auto mouse = on ? OnMouse : nullptr;
    auto key = on ? OnKey : nullptr;
    emscripten_set_touchstart_callback(canvas, data, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, data, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, data, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, data, EM_TRUE, touch);
    emscripten_set_mousedown_callback(canvas, data, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(canvas, data, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(canvas, data, EM_TRUE, mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, key);
    emscripten_set_visibilitychange_callback(data, EM_TRUE, on ? OnVisibility : nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, on ? OnBlur : nullptr);
}

}  // namespace

// The visibility callback reports changes only, so a page that opens in a background tab is asked
// about its state once here.
WebEventPump::WebEventPump(Canvas& canvas, Engine& engine) : _canvas(canvas), _engine(engine) {
    Listen(_canvas.selector(), this, true);
    EmscriptenVisibilityChangeEvent state;
    if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden) Hidden(true);
}

// The callbacks hold a raw pointer to this pump, so they must go before it does.
WebEventPump::~WebEventPump() { Listen(_canvas.selector(), this, false); }

Vec2 WebEventPump::PhonePoint(float cssX, float cssY) const { return _canvas.ToPhoneScreen(cssX, cssY); }

// Later fingers are ignored while one is down. If finger 3 is down and 5 joins, 5 stays ignored
// even after 3 lifts, until it touches anew.
void WebEventPump::FingerDown(long id, float x, float y) {
    if (_fingerDown) return;
    _fingerDown = true;
    _finger = id;
    _pointer.Down(PhonePoint(x, y));
}

void WebEventPump::FingerMove(long id, float x, float y) {
    if (_fingerDown && id == _finger) _pointer.Move(PhonePoint(x, y));
}

void WebEventPump::FingerUp(long id, float x, float y) {
    if (!_fingerDown || id != _finger) return;
    _fingerDown = false;
    _pointer.Up(PhonePoint(x, y));
}

// Input is dropped before the pause, so the application does not resume with a key or press still
// held.
void WebEventPump::Hidden(bool hidden) {
    if (hidden) FocusLost();
    _hidden = hidden;
    _engine.SetApplicationPaused(hidden);
}

// Clearing _fingerDown makes the old finger's remaining events harmless and lets the next touch
// start a press, even if the old one's end never arrives.
void WebEventPump::FocusLost() {
    _pointer.Cancel();
    _fingerDown = false;
    InputSystem::InjectFocusLost();
}

}  // namespace wisp
