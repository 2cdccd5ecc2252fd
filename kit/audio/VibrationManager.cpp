/*
 * Turns haptic requests into platform calls and holds each key back for its own delay. The preset
 * methods go through Play, which puts the preset's prefix before the caller's key, while
 * CustomVibration goes straight to Vibrate. Vibrate checks the switches and the stored times, then
 * chooses between preset and constant vibration.
 */
#include "kit/audio/VibrationManager.h"
#include "engine/content/Reflection.h"

#include "engine/core/Time.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"

using wisp::HapticPreset;

namespace {

// Key prefix of each preset, in HapticPreset order.
const char* const kPrefixes[] = {"Selection-",    "Success-",     "Warning-",     "Failure-",   "LightImpact-",
                                 "MediumImpact-", "HeavyImpact-", "RigidImpact-", "SoftImpact-"};
// Play indexes the table by enum value, so a preset added after SoftImpact's position shifts must
// get a prefix too. This checks the count, not the order.
static_assert(std::size(kPrefixes) == size_t(HapticPreset::SoftImpact) + 1);

}  // namespace

void VibrationManager::Awake() { ksManager()->vibrationManager = this; }

void VibrationManager::Selection(float delta, const std::string& key) { Play(HapticPreset::Selection, delta, key); }
void VibrationManager::Success(float delta, const std::string& key) { Play(HapticPreset::Success, delta, key); }
void VibrationManager::Warning(float delta, const std::string& key) { Play(HapticPreset::Warning, delta, key); }
void VibrationManager::Failure(float delta, const std::string& key) { Play(HapticPreset::Failure, delta, key); }
void VibrationManager::LightImpact(float delta, const std::string& key) { Play(HapticPreset::LightImpact, delta, key); }
void VibrationManager::MediumImpact(float delta, const std::string& key) {
    Play(HapticPreset::MediumImpact, delta, key);
}
void VibrationManager::HeavyImpact(float delta, const std::string& key) { Play(HapticPreset::HeavyImpact, delta, key); }
void VibrationManager::RigidImpact(float delta, const std::string& key) { Play(HapticPreset::RigidImpact, delta, key); }
void VibrationManager::SoftImpact(float delta, const std::string& key) { Play(HapticPreset::SoftImpact, delta, key); }

void VibrationManager::CustomVibration(float amplitude, float frequency, float duration, float delta,
                                       const std::string& key) {
    Vibrate(std::nullopt, delta, key, amplitude, frequency, duration);
}

// The limits are strict: exactly 0.66 is medium and exactly 0.33 is light. Each strength has its
// own prefix, so 0.7 and then 0.5 under one key both vibrate.
void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
    if (impact > 0.66f)
        HeavyImpact(delta, key);
    else if (impact > 0.33f)
        MediumImpact(delta, key);
    else
        LightImpact(delta, key);
}

void VibrationManager::Play(HapticPreset preset, float delta, const std::string& key) {
    Vibrate(preset, delta, kPrefixes[int(preset)] + key, 0, 0, 0);
}

void VibrationManager::Vibrate(std::optional<HapticPreset> preset, float delta, const std::string& fullKey,
                               float amplitude, float frequency, float duration) {
    KSManager* hub = ksManager();
    // Checked before the times, so a request made while vibration is off does not delay a later
    // one.
    if (!hub->ksConfig->Vibration || !hub->dataManager->GetVibration()) return;
    float now = wisp::Time::time();
    // A skipped request leaves the stored time alone, so a steady stream pulses once per delta.
    if (auto it = _vibrations.find(fullKey); it != _vibrations.end() && now < it->second) return;
    // At time 10 with delta 0.5, the key is refused until 10.5 and accepted from then on. Entries
    // are overwritten, not erased, so the map holds one per distinct key.
    _vibrations[fullKey] = now + delta;
    if (preset)
        wisp::Haptics::Get().Play(*preset);
    else
        wisp::Haptics::Get().PlayConstant(amplitude, frequency, duration);
}

WISP_FIELDS(VibrationManager)
