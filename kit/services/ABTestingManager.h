#pragma once
// Puts each player into one sample of the running A/B test, once per install, and answers which
// sample the player is in. Samples read "<ABVersion>-<name>"; the first is always "control",
// the configured names follow.
#include "engine/core/Component.h"
#include "kit/core/BaseManager.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class ABTestingManager : public BaseManager {
public:
    WISP_TYPE(ABTestingManager, BaseManager)

    // The trimmed sample, prefixed with "<ABVersion>-" unless `allVersion`.
    std::string ConvertSample(const std::string& sample, bool allVersion) const;
    std::vector<std::string> GetABSamples() const;
    // The share of each sample.
    float GetABPercent() const;

    // Stores a sample; no sample (nullopt) deletes the stored one.
    void SetSample(const std::optional<std::string>& sample);
    std::string GetSample() const;
    bool IsSample() const;
    // Draws and stores a sample unless one is stored.
    void GenerateSample();
    // The sample a draw r in [0, 1] selects: the first i with r < share * (i + 1), "" past the last.
    std::string SampleForDraw(float r) const;

    // The sample of this run, resolved on first use; a forced sample wins in test builds.
    std::string GetPlayerSample();
    // Answered once per name for the run.
    bool IsPlayerSample(const std::string& name);
    // The player's sample belongs to the current version and contains `name`.
    bool IsPlayerSampleContains(const std::string& name);

    void Awake() override;
    void Start() override;

private:
    std::optional<std::string> _sample;
    std::map<std::string, bool> _results;
};
