#pragma once
// Haptics on the desktop: the presets and the constant vibration as rumble of the first game
// controller that can rumble; without one, they are only recorded, as headless runs do.
#include "engine/platform/HeadlessHaptics.h"

#include <cstdint>

struct _SDL_GameController;

namespace wisp {

class GamepadHaptics final : public HeadlessHaptics {
public:
    // Low- and high-frequency motor strengths (0..1) and length of a preset's rumble.
    struct Rumble {
        float low = 0, high = 0;
        uint32_t milliseconds = 0;
    };
    static Rumble PresetRumble(HapticPreset preset);
    // Sharp vibrations lean on the high-frequency motor, dull ones on the low one.
    static Rumble ConstantRumble(float intensity, float sharpness, float duration);

    GamepadHaptics();
    ~GamepadHaptics() override;

    void Play(HapticPreset preset) override;
    void PlayConstant(float intensity, float sharpness, float duration) override;

    // Controllers come and go; the player forwards SDL's device events.
    void ControllerAdded(int deviceIndex);
    void ControllerRemoved(int instanceId);
    bool hasRumble() const { return _controller != nullptr; }

private:
    bool Send(const Rumble& rumble);
    _SDL_GameController* _controller = nullptr;
    int _instanceId = -1;
    bool _subsystem = false;
};

}  // namespace wisp
