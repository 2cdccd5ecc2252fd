/*
 * Resolves the player's A/B sample on first request and keeps it for the run. A query goes through
 * GetPlayerSample, which draws and stores a sample if the data manager holds none, reads it back
 * and caches it in _sample. Names are compared in the form ConvertSample gives them, so the
 * version prefix takes part in each comparison. Awake must have registered the manager on the hub
 * before others can find it there.
 */
#include "kit/services/ABTestingManager.h"
#include "engine/content/Reflection.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"

namespace {
// Text of blanks alone gives "". For " a b " first is 1 and last is 3, so 3 characters are kept,
// inner blank included.
std::string Trim(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}
}  // namespace

void ABTestingManager::Awake() { ksManager()->abTestingManager = this; }

void ABTestingManager::Start() {
    if (ksManager()->ksConfig->ABDebugLog) wisp::Log::Info("[AB Testing] : " + GetPlayerSample());
}

std::string ABTestingManager::ConvertSample(const std::string& sample, bool allVersion) const {
    if (allVersion) return Trim(sample);
    return std::to_string(ksManager()->ksConfig->ABVersion) + "-" + Trim(sample);
}

std::vector<std::string> ABTestingManager::GetABSamples() const {
    std::vector<std::string> samples{ConvertSample("control", false)};
    for (const std::string& name : ksManager()->ksConfig->ABSamples) samples.push_back(ConvertSample(name, false));
    return samples;
}

// The list holds at least "control", so the divisor is never zero.
float ABTestingManager::GetABPercent() const { return 1.0f / float(GetABSamples().size()); }

void ABTestingManager::SetSample(const std::optional<std::string>& sample) {
    KSDataManager& data = *ksManager()->dataManager;
    if (sample)
        data.SetPlayerSample(*sample);
    else if (data.HasPlayerSample())
        data.DeletePlayerSample();
}

std::string ABTestingManager::GetSample() const { return ksManager()->dataManager->GetPlayerSample(); }

bool ABTestingManager::IsSample() const { return ksManager()->dataManager->HasPlayerSample(); }

void ABTestingManager::GenerateSample() {
    if (IsSample()) return;
    // Stored even when empty (a draw at the very top), so the draw happens once per install.
    SetSample(SampleForDraw(wisp::Random::Value()));
}

std::string ABTestingManager::SampleForDraw(float r) const {
    std::vector<std::string> samples = GetABSamples();
    float percent = GetABPercent();
    for (size_t i = 0; i < samples.size(); ++i)
        if (r < percent * float(i + 1)) return samples[i];
    return "";
}

// Once _sample is set, a later SetSample changes the stored value but not the answers of this run.
std::string ABTestingManager::GetPlayerSample() {
    if (_sample) return *_sample;
    GenerateSample();
    _sample = GetSample();
    const KSConfig& config = *ksManager()->ksConfig;
    // The forced sample replaces the cached value only; the drawn one stays in storage.
    if (KSManager::IsTestBuild() && !config.ABForcedSample.empty())
        _sample = ConvertSample(config.ABForcedSample, false);
    return *_sample;
}

bool ABTestingManager::IsPlayerSample(const std::string& name) {
    if (auto it = _results.find(name); it != _results.end()) return it->second;
    // A sample stored under an older version matches no name: "1-control" differs from "2-control"
    // when ABVersion is 2.
    bool result = GetPlayerSample() == ConvertSample(name, false);
    _results[name] = result;
    return result;
}

bool ABTestingManager::IsPlayerSampleContains(const std::string& name) {
    std::string sample = GetPlayerSample();
    // The dash keeps version 1 from matching a sample of version 12.
    std::string prefix = std::to_string(ksManager()->ksConfig->ABVersion) + "-";
    return sample.starts_with(prefix) && sample.find(name) != std::string::npos;
}

WISP_FIELDS(ABTestingManager)
