/*
 * Answers static input queries from the state the input system built at its last input phase, and
 * takes the screen size from the device.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"
#include "engine/platform/Device.h"

namespace wisp {
namespace {
const InputState& State() { return InputSystem::Get().state(); }
// Screens out two enum values before they become a bitset index, since operator[] does not check
// its range.
bool Valid(Key key) { return key != Key::None && key != Key::Count; }
} // namespace

bool Input::GetKeyDown(Key key) { return Valid(key) && State().keyDown[size_t(key)]; }
bool Input::GetKey(Key key) { return Valid(key) && State().keyHeld[size_t(key)]; }
bool Input::GetKeyUp(Key key) { return Valid(key) && State().keyUp[size_t(key)]; }
bool Input::GetPointerDown() { return State().pointerDown; }
bool Input::GetPointer() { return State().pointerHeld; }
bool Input::GetPointerUp() { return State().pointerUp; }
Vec2 Input::pointerPosition() { return State().pointerPosition; }
Vec2 Input::screenSize() {
    ScreenSize s = Device::Get().screenSize();
    return {float(s.width), float(s.height)};
}

} // namespace wisp
