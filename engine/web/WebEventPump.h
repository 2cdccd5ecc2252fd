#pragma once
// The browser's events as the engine understands them. The first finger down (or the left
// mouse button) is the primary pointer on the phone screen; keys go to the input system, typed
// characters too while a text-entry panel is open. Touches never scroll or zoom the page.
// A hidden page (another tab, the phone's home screen) pauses the application, which is when
// a phone's app goes to the background; a page that loses focus drops the press and held keys.
#include "engine/desktop/PrimaryPointer.h"

namespace wisp {

class Canvas;
class Engine;

class WebEventPump {
public:
    // Listens from now on until destroyed.
    WebEventPump(Canvas& canvas, Engine& engine);
    ~WebEventPump();
    WebEventPump(const WebEventPump&) = delete;
    WebEventPump& operator=(const WebEventPump&) = delete;

    bool hidden() const { return _hidden; }

    // Entry points of the browser's callbacks (public for them only).
    void FingerDown(long id, float x, float y);
    void FingerMove(long id, float x, float y);
    void FingerUp(long id, float x, float y);
    void MouseDown(float x, float y) { _pointer.Down(PhonePoint(x, y)); }
    void MouseMove(float x, float y) { _pointer.Move(PhonePoint(x, y)); }
    void MouseUp(float x, float y) { _pointer.Up(PhonePoint(x, y)); }
    void Hidden(bool hidden);
    void FocusLost();

private:
    Vec2 PhonePoint(float cssX, float cssY) const;

    Canvas& _canvas;
    Engine& _engine;
    PrimaryPointer _pointer;
    bool _fingerDown = false;
    long _finger = 0;
    bool _hidden = false;
};

}  // namespace wisp
