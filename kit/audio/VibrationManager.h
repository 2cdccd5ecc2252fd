#pragma once
// The kit's haptic feedback: the platform's preset impacts and notifications, and a constant
// vibration, each gated by the configuration and the player's switch. Every request carries a
// key and a delta: the same full key (preset prefix + caller key) does not vibrate again until
// delta seconds of scaled game time have passed, so a burst of identical events gives one pulse.
#include "engine/core/Component.h"
#include "engine/platform/Haptics.h"
#include "kit/core/BaseManager.h"

#include <map>
#include <optional>
#include <string>

class VibrationManager : public BaseManager {
public:
    WISP_TYPE(VibrationManager, BaseManager)

    void Selection(float delta, const std::string& key);
    void Success(float delta, const std::string& key);
    void Warning(float delta, const std::string& key);
    void Failure(float delta, const std::string& key);
    void LightImpact(float delta, const std::string& key);
    void MediumImpact(float delta, const std::string& key);
    void HeavyImpact(float delta, const std::string& key);
    void RigidImpact(float delta, const std::string& key);
    void SoftImpact(float delta, const std::string& key);
    // Passed unchanged to the platform's constant vibration, under the caller's key as it is.
    void CustomVibration(float amplitude, float frequency, float duration, float delta, const std::string& key);
    // Heavy above 0.66, medium above 0.33, light otherwise.
    void SmartImpact(float impact, float delta, const std::string& key);

    void Awake() override;

private:
    void Play(wisp::HapticPreset preset, float delta, const std::string& key);
    // No preset: the constant vibration with the given amplitude, frequency and duration.
    void Vibrate(std::optional<wisp::HapticPreset> preset, float delta, const std::string& fullKey, float amplitude,
                 float frequency, float duration);

    // Per full key, the game time before which it may not vibrate again.
    std::map<std::string, float> _vibrations;
};
