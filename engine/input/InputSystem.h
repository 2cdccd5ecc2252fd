#pragma once
// Turns the platform's raw input events into each frame's input state, at the input phase of
// the frame. Events come from a feed: the desktop player sends SDL's events, tests and the
// headless autopilot inject their own; both go through the Inject calls and are applied, in
// order, at the next input phase. Pointer positions are screen pixels with y up from the bottom
// (the desktop player flips the window's y).
//
// Presses of the primary pointer go first to the pointer router (the UI), then, when it
// declines, to the gesture hub. While an on-screen keyboard is visible it takes the keys and
// text, and pointer presses reach neither the UI nor the gestures.
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/input/GestureHub.h"
#include "engine/input/InputState.h"
#include "engine/input/Key.h"
#include "engine/input/OnScreenKeyboard.h"
#include "engine/input/PointerRouter.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace wisp {

class InputSystem final : public EngineSystem {
public:
    // The input system of the running engine, added on first use.
    static InputSystem& Get();

    // One event of the feed, as recorders see it and replays give it back (typed text aside).
    // AdClose and the consent answers are the player's taps on the local ad network's
    // full-screen ad and consent form, which lie over the game and never reach it.
    struct RawInput {
        enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, FocusLost, AdClose, ConsentAccept,
                          ConsentDecline };
        Kind kind = Kind::PointerMove;
        Key key = Key::None;
        Vec2 position{0};
    };

    // Platform feed.
    static void Inject(const RawInput& input);
    static void InjectKeyDown(Key key);
    static void InjectKeyUp(Key key);
    static void InjectText(const std::string& utf8);
    static void InjectPointerDown(float x, float y);
    static void InjectPointerMove(float x, float y);
    static void InjectPointerUp(float x, float y);
    // The window lost the focus: held keys and the pointer are released, the keyboard loses focus.
    static void InjectFocusLost();
    // A press and release at one point, within one frame.
    static void InjectClick(float x, float y);
    // The close button of the local ad network's full-screen ad; an answer on its consent form.
    static void InjectAdClose();
    static void InjectConsentAnswer(bool accept);

    // Raised for each event of the feed as the input phase applies it, in order.
    Event<const RawInput&> applied;

    const InputState& state() const { return _state; }
    GestureHub& gestures() { return _gestures; }

    // The router is held weakly: it stops receiving presses once its owner lets it go.
    void SetPointerRouter(std::weak_ptr<PointerRouter> router) { _router = std::move(router); }

    // Opens a keyboard session (ending a visible one with LostFocus); null when unsupported.
    std::shared_ptr<OnScreenKeyboard> OpenKeyboard(KeyboardRequest request);
    // The current session, visible or ended; null before the first Open.
    const std::shared_ptr<OnScreenKeyboard>& keyboard() const { return _keyboard; }
    void SetKeyboardSupported(bool supported) { _keyboardSupported = supported; }

    void SampleInput() override;

private:
    enum class PointerOwner { None, Router, Gestures, Keyboard };
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct TextEvent {
        std::string text;
    };
    struct PointerEvent {
        enum Kind { Down, Move, Up } kind;
        Vec2 position;
    };
    struct FocusLostEvent {};
    struct OverlayEvent {
        RawInput::Kind kind;  // AdClose, ConsentAccept or ConsentDecline
    };
    using RawEvent = std::variant<KeyEvent, TextEvent, PointerEvent, FocusLostEvent, OverlayEvent>;

    void Queue(RawEvent event) { _queue.push_back(std::move(event)); }
    void Report(const RawEvent& event);
    void Apply(const KeyEvent& e);
    void Apply(const TextEvent& e);
    void Apply(const PointerEvent& e);
    void Apply(const FocusLostEvent& e);
    void Apply(const OverlayEvent& e);
    void FlushGestureMove();
    bool KeyboardVisible() const { return _keyboard && _keyboard->active(); }

    std::vector<RawEvent> _queue;
    InputState _state;
    GestureHub _gestures;
    std::weak_ptr<PointerRouter> _router;
    PointerOwner _pointerOwner = PointerOwner::None;
    bool _gestureMovePending = false;
    std::shared_ptr<OnScreenKeyboard> _keyboard;
    bool _keyboardSupported = true;
};

} // namespace wisp
