#pragma once
// The platform feed of the desktop player: every SDL event of a frame turned into what the
// engine understands. Mouse presses (and the first finger of a touch screen) become the primary
// pointer on the phone screen; keys and typed text go to the input system; minimising, hiding
// or leaving the window pauses the application and coming back resumes it; closing the window
// ends the loop. Presses on the ad overlay or the text-entry panel stay with them.
#include "engine/desktop/PrimaryPointer.h"

#include <cstdint>

union SDL_Event;

namespace wisp {

class DeveloperOverlay;
class Engine;
class GamepadHaptics;
class Window;

class EventPump {
public:
    explicit EventPump(Window& window);

    void SetHaptics(GamepadHaptics* haptics) { _haptics = haptics; }
    void SetDeveloperOverlay(DeveloperOverlay* overlay) { _overlay = overlay; }

    // Handles every pending event; false once the window was closed or the program asked to quit.
    bool Pump(Engine& engine);
    // Handles one event (Pump calls it for each).
    bool Handle(const SDL_Event& event, Engine& engine);
    // Minimised or hidden: nothing on screen to draw.
    bool offScreen() const { return _minimized || _hidden; }

private:
    void OnWindowEvent(const SDL_Event& event, Engine& engine);
    void FollowKeyboard();

    Window& _window;
    GamepadHaptics* _haptics = nullptr;
    DeveloperOverlay* _overlay = nullptr;
    bool _minimized = false;
    bool _hidden = false;
    bool _unfocused = false;
    PrimaryPointer _pointer;
    bool _fingerDown = false;
    int64_t _finger = 0;
    bool _textInput = false;
};

}  // namespace wisp
