/*
 * Queues raw events from the Inject calls and turns them into one frame's input state. SampleInput
 * clears the per-frame flags, takes the queue and, for each event, first reports it to the
 * listeners of applied and then runs the Apply overload for its type. Held keys and the held
 * pointer carry over between frames. Whoever takes a press stays its owner until the release or
 * cancel, and moves for gestures are merged into one call.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/sdk/LocalAdNetwork.h"

namespace wisp {
namespace {

bool IsModifier(Key k) {
    return k == Key::LeftShift || k == Key::RightShift || k == Key::LeftControl || k == Key::RightControl ||
           k == Key::LeftAlt || k == Key::RightAlt;
}

} // namespace

InputSystem& InputSystem::Get() {
    Engine& engine = Engine::Get();
    if (InputSystem* s = engine.GetSystem<InputSystem>()) return *s;
    InputSystem& input = *engine.AddSystem(std::make_unique<InputSystem>());
    // The screen size lives with the device; install it now rather than from inside a frame phase.
    Device::Get();
    return input;
}

void InputSystem::InjectKeyDown(Key key) { Get().Queue(KeyEvent{key, true}); }
void InputSystem::InjectKeyUp(Key key) { Get().Queue(KeyEvent{key, false}); }
void InputSystem::InjectText(const std::string& utf8) { Get().Queue(TextEvent{utf8}); }
void InputSystem::InjectPointerDown(float x, float y) { Get().Queue(PointerEvent{PointerEvent::Down, {x, y}}); }
void InputSystem::InjectPointerMove(float x, float y) { Get().Queue(PointerEvent{PointerEvent::Move, {x, y}}); }
void InputSystem::InjectPointerUp(float x, float y) { Get().Queue(PointerEvent{PointerEvent::Up, {x, y}}); }
void InputSystem::InjectFocusLost() { Get().Queue(FocusLostEvent{}); }
void InputSystem::InjectAdClose() { Get().Queue(OverlayEvent{RawInput::Kind::AdClose}); }
void InputSystem::InjectConsentAnswer(bool accept) {
    Get().Queue(OverlayEvent{accept ? RawInput::Kind::ConsentAccept : RawInput::Kind::ConsentDecline});
}
void InputSystem::Inject(const RawInput& input) {
    switch (input.kind) {
        case RawInput::Kind::KeyDown: InjectKeyDown(input.key); return;
        case RawInput::Kind::KeyUp: InjectKeyUp(input.key); return;
        case RawInput::Kind::PointerDown: InjectPointerDown(input.position.x, input.position.y); return;
        case RawInput::Kind::PointerMove: InjectPointerMove(input.position.x, input.position.y); return;
        case RawInput::Kind::PointerUp: InjectPointerUp(input.position.x, input.position.y); return;
        case RawInput::Kind::FocusLost: InjectFocusLost(); return;
        case RawInput::Kind::AdClose: InjectAdClose(); return;
        case RawInput::Kind::ConsentAccept: InjectConsentAnswer(true); return;
        case RawInput::Kind::ConsentDecline: InjectConsentAnswer(false); return;
    }
}
// Both events land in the queue back to back, so one input phase applies them: that frame has
// pointerDown and pointerUp set and pointerHeld already false.
void InputSystem::InjectClick(float x, float y) {
    InjectPointerDown(x, y);
    InjectPointerUp(x, y);
}

std::shared_ptr<OnScreenKeyboard> InputSystem::OpenKeyboard(KeyboardRequest request) {
    if (!_keyboardSupported) return nullptr;
    // A session still visible is ended before it is replaced, so code that holds the old pointer
    // sees it finish.
    if (KeyboardVisible()) _keyboard->LoseFocus();
    _keyboard = std::make_shared<OnScreenKeyboard>(std::move(request));
    return _keyboard;
}

void InputSystem::SampleInput() {
    // Only the flags for changes are cleared. The held flags stay until a release or a loss of
    // focus.
    _state.keyDown.reset();
    _state.keyUp.reset();
    _state.pointerDown = false;
    _state.pointerUp = false;
    // Events injected while these are applied (by listeners) wait for the next frame.
    std::vector<RawEvent> events;
    events.swap(_queue);
    // Read once for the whole batch, so when nobody listens at the start no RawInput is built, and
    // a first listener added midway hears nothing until the next phase.
    const bool observed = applied.Count() > 0;
    for (const RawEvent& e : events) {
        if (observed) Report(e);
        std::visit([this](const auto& ev) { Apply(ev); }, e);
    }
    // Three moves in one frame reach the gestures as a single move to the last position.
    FlushGestureMove();
}

void InputSystem::Report(const RawEvent& event) {
    RawInput input;
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        input.kind = key->down ? RawInput::Kind::KeyDown : RawInput::Kind::KeyUp;
        input.key = key->key;
    } else if (const auto* pointer = std::get_if<PointerEvent>(&event)) {
        input.kind = pointer->kind == PointerEvent::Down ? RawInput::Kind::PointerDown
                     : pointer->kind == PointerEvent::Up ? RawInput::Kind::PointerUp
                                                         : RawInput::Kind::PointerMove;
        input.position = pointer->position;
    } else if (std::holds_alternative<FocusLostEvent>(event)) {
        input.kind = RawInput::Kind::FocusLost;
    } else if (const auto* overlay = std::get_if<OverlayEvent>(&event)) {
        input.kind = overlay->kind;
    } else {
        return;  // typed text
    }
    applied.Invoke(input);
}

void InputSystem::Apply(const KeyEvent& e) {
    if (e.key == Key::None || e.key == Key::Count) return;
    size_t k = size_t(e.key);
    if (!e.down) {
        // A release counts only if the press was recorded. A key whose press went to the on-screen
        // keyboard, or that a focus loss already released, gives no keyUp.
        if (!_state.keyHeld[k]) return;
        _state.keyHeld[k] = false;
        _state.keyUp[k] = true;
        return;
    }
    if (_state.keyHeld[k]) return; // key repeat
    // Modifiers pass through to the normal state even while the keyboard is open, which is how the
    // Ctrl test below can work. Other keys stop here without being marked as held, so the repeat
    // check above does not catch them and a repeated Backspace event acts each time.
    if (KeyboardVisible() && !IsModifier(e.key)) {
        bool ctrl = _state.keyHeld[size_t(Key::LeftControl)] || _state.keyHeld[size_t(Key::RightControl)];
        if (e.key == Key::Return) _keyboard->Return(ctrl);
        if (e.key == Key::Escape) _keyboard->Cancel();
        if (e.key == Key::Backspace) _keyboard->Backspace();
        return;
    }
    _state.keyHeld[k] = true;
    _state.keyDown[k] = true;
}

void InputSystem::Apply(const TextEvent& e) {
    if (KeyboardVisible()) _keyboard->Type(e.text);
}

void InputSystem::Apply(const PointerEvent& e) {
    // Set before the held checks below, so the position follows the pointer even when nothing is
    // pressed.
    _state.pointerPosition = e.position;
    // The locked pointer keeps the router alive through the calls below, even if its owner lets go
    // of it meanwhile.
    std::shared_ptr<PointerRouter> router = _router.lock();
    switch (e.kind) {
    case PointerEvent::Down:
        if (_state.pointerHeld) { // a second press without a release: a move of the held pointer
            Apply(PointerEvent{PointerEvent::Move, e.position});
            return;
        }
        _state.pointerHeld = true;
        _state.pointerDown = true;
        // The owner is chosen once, at the press, so a keyboard that opens or closes during a drag
        // does not redirect it. A press owned by the keyboard is passed to nobody, though the
        // pointer flags still show it.
        if (KeyboardVisible()) {
            _pointerOwner = PointerOwner::Keyboard;
        } else if (router && router->PointerDown(e.position)) {
            _pointerOwner = PointerOwner::Router;
        } else {
            _pointerOwner = PointerOwner::Gestures;
            _gestures.PointerDown(e.position);
        }
        return;
    case PointerEvent::Move:
        if (!_state.pointerHeld) return;
        if (_pointerOwner == PointerOwner::Router && router) router->PointerMove(e.position);
        // Only a flag is set; FlushGestureMove later reads the newest position from the state.
        if (_pointerOwner == PointerOwner::Gestures) _gestureMovePending = true;
        return;
    case PointerEvent::Up:
        if (!_state.pointerHeld) return;
        _state.pointerHeld = false;
        _state.pointerUp = true;
        PointerOwner owner = _pointerOwner;
        _pointerOwner = PointerOwner::None;
        if (owner == PointerOwner::Router && router) router->PointerUp(e.position);
        if (owner == PointerOwner::Gestures) {
            // The release brings the final position itself, so the waiting move is dropped. Left
            // pending, it would be flushed at the end of the phase, after the release. A press,
            // move and release in one frame thus give the gestures only the press and the release.
            _gestureMovePending = false;
            _gestures.PointerUp(e.position);
        }
        return;
    }
}

void InputSystem::Apply(const FocusLostEvent&) {
    // Merged with |= so that keys released earlier in the same phase keep their keyUp flag.
    _state.keyUp |= _state.keyHeld;
    _state.keyHeld.reset();
    if (_state.pointerHeld) {
        _state.pointerHeld = false;
        _state.pointerUp = true;
        PointerOwner owner = _pointerOwner;
        _pointerOwner = PointerOwner::None;
        if (owner == PointerOwner::Router)
            if (auto router = _router.lock()) router->PointerCancel();
        if (owner == PointerOwner::Gestures) {
            // The waiting move must go out before the cancel, or the flush at the end of the phase
            // would send it to recognizers that had already been cancelled.
            FlushGestureMove();
            _gestures.PointerCancel();
        }
    }
    if (KeyboardVisible()) _keyboard->LoseFocus();
}

void InputSystem::Apply(const OverlayEvent& e) {
    // The cast gives null when another ad network is installed, and the event then has no effect.
    auto* ads = dynamic_cast<LocalAdNetwork*>(&AdNetwork::Get());
    if (!ads) return;
    if (e.kind == RawInput::Kind::AdClose)
        ads->TapClose();
    else
        ads->AnswerConsentForm(e.kind == RawInput::Kind::ConsentAccept);
}

void InputSystem::FlushGestureMove() {
    if (!_gestureMovePending) return;
    // Cleared so that the flush at the end of the phase does not repeat a move already sent by a
    // loss of focus.
    _gestureMovePending = false;
    _gestures.PointerMove(_state.pointerPosition);
}

} // namespace wisp
