/*
 * Drains the SDL queue once per call and routes each event to the window, the input system, the
 * primary pointer or the haptics. The developer overlay sees an event first and can hold back a
 * mouse press. Mouse and touch share a single pointer, with positions converted to phone screen
 * coordinates before they reach it. Window state is kept as separate flags that together decide
 * whether the application is paused.
 */
#include "engine/desktop/EventPump.h"

#include "engine/core/Engine.h"
#include "engine/desktop/DeveloperOverlay.h"
#include "engine/desktop/GamepadHaptics.h"
#include "engine/desktop/KeyboardOverlayView.h"
#include "engine/desktop/SdlKeys.h"
#include "engine/desktop/Window.h"
#include "engine/input/InputSystem.h"

#include <SDL.h>

namespace wisp {

EventPump::EventPump(Window& window) : _window(window) {
    // Typed text is wanted only while a text-entry panel is open.
    SDL_StopTextInput();
}

bool EventPump::Pump(Engine& engine) {
    FollowKeyboard();
    SDL_Event event;
    bool running = true;
    // A close request does not stop the loop: the remaining events are still handled, and false is
    // returned after the queue is empty.
    while (SDL_PollEvent(&event))
        if (!Handle(event, engine)) running = false;
    return running && !engine.quitRequested();
}

void EventPump::FollowKeyboard() {
    bool wanted = KeyboardOverlayView::Visible() != nullptr;
    // SDL is called only when the panel opens or closes, not every frame.
    if (wanted == _textInput) return;
    _textInput = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool EventPump::Handle(const SDL_Event& e, Engine& engine) {
    // The overlay gets the event before it is asked about the mouse, so the answer takes this
    // event's toggle into account.
    if (_overlay) _overlay->OnEvent(e);
    bool overlayMouse = _overlay && _overlay->capturesMouse();
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            // Events of other windows are ignored, so they can neither close nor pause the game.
            if (e.window.windowID != _window.id()) break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            OnWindowEvent(e, engine);
            break;
        case SDL_KEYDOWN:
            // Held keys repeat only to erase typed text; the game hears one press.
            if (e.key.repeat && !(e.key.keysym.sym == SDLK_BACKSPACE && KeyboardOverlayView::Visible())) break;
            if (e.key.keysym.sym == SDLK_F11) _window.ToggleFullscreen();
            InputSystem::InjectKeyDown(KeyFromSdl(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            InputSystem::InjectKeyUp(KeyFromSdl(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            InputSystem::InjectText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID. The finger cases
            // below handle those touches, so accepting them here would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || overlayMouse) break;
            _pointer.Down(_window.ToPhoneScreen(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            _pointer.Move(_window.ToPhoneScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // Releases are not held back by the overlay, so a press that began in the game still
            // ends when the button comes up over an overlay window.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            _pointer.Up(_window.ToPhoneScreen(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger down is the primary pointer; its coordinates are 0..1 of the window.
            int w = 1, h = 1;
            _window.Size(w, h);
            Vec2 point = _window.ToPhoneScreen(e.tfinger.x * float(w), e.tfinger.y * float(h));
            // The first finger's id is remembered until it lifts. Further fingers match neither
            // branch and are ignored, even if they move.
            if (e.type == SDL_FINGERDOWN && !_fingerDown) {
                _fingerDown = true;
                _finger = e.tfinger.fingerId;
                _pointer.Down(point);
            } else if (_fingerDown && e.tfinger.fingerId == _finger) {
                if (e.type == SDL_FINGERMOTION) _pointer.Move(point);
                if (e.type == SDL_FINGERUP) {
                    _fingerDown = false;
                    _pointer.Up(point);
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (_haptics) _haptics->ControllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (_haptics) _haptics->ControllerRemoved(e.cdevice.which);
            break;
        default:
            break;
    }
    return true;
}

void EventPump::OnWindowEvent(const SDL_Event& e, Engine& engine) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimized = true;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            _hidden = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _unfocused = true;
            // The release may never arrive once focus is gone, so the press is cancelled here.
            // Forgetting the finger also means its later motion is ignored until a new touch
            // begins.
            _pointer.Cancel();
            _fingerDown = false;
            InputSystem::InjectFocusLost();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            _minimized = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            _hidden = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _unfocused = false;
            _minimized = false;  // some window managers restore without saying so
            break;
        default:
            return;
    }
    // Any one flag is enough to pause. After minimising has set both the minimised and the
    // unfocused flag, a restore clears only the first, and the game resumes when focus returns.
    // Events that change no flag return before this point.
    engine.SetApplicationPaused(_minimized || _hidden || _unfocused);
}

}  // namespace wisp
