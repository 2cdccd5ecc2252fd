#pragma once
// Haptic feedback: the platform's preset patterns and a constant vibration.
#include "engine/platform/Service.h"

#include <memory>

namespace wisp {

enum class HapticPreset {
    Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact
};

class Haptics : public Service {
public:
    static Haptics& Get() { return ServiceSlot<Haptics>::Get(); }
    static Haptics& Install(std::unique_ptr<Haptics> haptics) {
        return ServiceSlot<Haptics>::Install(std::move(haptics));
    }
    static std::unique_ptr<Haptics> CreateDefault(); // records only

    virtual void Play(HapticPreset preset) = 0;
    // Intensity and sharpness in [0, 1], duration in seconds.
    virtual void PlayConstant(float intensity, float sharpness, float duration) = 0;
};

} // namespace wisp
