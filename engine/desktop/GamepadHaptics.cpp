/*
 * Turns haptic requests into rumble on one open controller, and hands them to the HeadlessHaptics
 * base when the rumble cannot be sent. Play and PlayConstant build a Rumble, and Send scales it
 * for SDL. The constructor and ControllerRemoved both look for a device through ControllerAdded,
 * which keeps the first one that opens and can rumble.
 */
#include "engine/desktop/GamepadHaptics.h"

#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace wisp {

GamepadHaptics::Rumble GamepadHaptics::PresetRumble(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0.0f, 0.35f, 30};
        case HapticPreset::Success:
            return {0.3f, 0.6f, 120};
        case HapticPreset::Warning:
            return {0.5f, 0.5f, 160};
        case HapticPreset::Failure:
            return {0.8f, 0.4f, 250};
        case HapticPreset::LightImpact:
            return {0.2f, 0.3f, 40};
        case HapticPreset::MediumImpact:
            return {0.45f, 0.45f, 60};
        case HapticPreset::HeavyImpact:
            return {0.9f, 0.6f, 90};
        case HapticPreset::RigidImpact:
            return {0.3f, 0.9f, 50};
        case HapticPreset::SoftImpact:
            return {0.6f, 0.15f, 80};
    }
    return {};
}

GamepadHaptics::Rumble GamepadHaptics::ConstantRumble(float intensity, float sharpness, float duration) {
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    sharpness = std::clamp(sharpness, 0.0f, 1.0f);
    // The duration comes in seconds and is cut to 30: 0.5 becomes 500 ms.
    float ms = std::clamp(duration, 0.0f, 30.0f) * 1000.0f;
    // The two strengths add up to the intensity: 0.8 at sharpness 0.25 gives 0.6 low and 0.2 high.
    return {intensity * (1 - sharpness), intensity * sharpness, uint32_t(std::lround(ms))};
}

GamepadHaptics::GamepadHaptics() {
    _subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_subsystem) return;
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) ControllerAdded(i);
}

GamepadHaptics::~GamepadHaptics() {
    // The controller has to be closed while the subsystem that opened it is still running.
    if (_controller) SDL_GameControllerClose(_controller);
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadHaptics::ControllerAdded(int deviceIndex) {
    // While a controller is held, further ones are ignored; they get their chance in the scan
    // after a removal.
    if (_controller || !_subsystem || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    if (!SDL_GameControllerHasRumble(pad)) {
        SDL_GameControllerClose(pad);
        return;
    }
    _controller = pad;
    // Device indices shift as controllers come and go, so the instance id is what identifies this
    // one when it is removed.
    _instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    Log::Info(std::string("haptics on the controller ") + SDL_GameControllerName(pad));
}

void GamepadHaptics::ControllerRemoved(int instanceId) {
    if (!_controller || instanceId != _instanceId) return;
    SDL_GameControllerClose(_controller);
    _controller = nullptr;
    _instanceId = -1;
    // Another controller may have been plugged in all along, so the rumble moves to the first
    // suitable one left.
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) ControllerAdded(i);
}

bool GamepadHaptics::Send(const Rumble& r) {
    if (!_controller) return false;
    // SDL takes motor strengths from 0 to 65535, so 0.5 becomes 32768 after rounding.
    auto motor = [](float v) { return Uint16(std::lround(std::clamp(v, 0.0f, 1.0f) * 0xFFFF)); };
    return SDL_GameControllerRumble(_controller, motor(r.low), motor(r.high), r.milliseconds) == 0;
}

void GamepadHaptics::Play(HapticPreset preset) {
    if (!Send(PresetRumble(preset))) HeadlessHaptics::Play(preset);
}

void GamepadHaptics::PlayConstant(float intensity, float sharpness, float duration) {
    if (!Send(ConstantRumble(intensity, sharpness, duration)))
        HeadlessHaptics::PlayConstant(intensity, sharpness, duration);
}

}  // namespace wisp
