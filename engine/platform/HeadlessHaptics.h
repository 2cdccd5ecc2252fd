#pragma once
// Haptics that only record what was asked, for headless runs and tests.
#include "engine/platform/Haptics.h"

#include <optional>
#include <vector>

namespace wisp {

class HeadlessHaptics : public Haptics {
public:
    struct Played {
        std::optional<HapticPreset> preset; // empty for a constant vibration
        float intensity = 0, sharpness = 0, duration = 0;
    };

    void Play(HapticPreset preset) override { _played.push_back({preset}); }
    void PlayConstant(float intensity, float sharpness, float duration) override {
        _played.push_back({std::nullopt, intensity, sharpness, duration});
    }

    const std::vector<Played>& played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::vector<Played> _played;
};

} // namespace wisp
