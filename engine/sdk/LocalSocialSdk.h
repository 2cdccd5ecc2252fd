#pragma once
// The social SDK stand-in: records its calls in memory and in social.jsonl in the data folder.
#include "engine/sdk/JsonLinesRecorder.h"
#include "engine/sdk/SocialSdk.h"

namespace wisp {

class LocalSocialSdk : public SocialSdk {
public:
    explicit LocalSocialSdk(std::filesystem::path file = {});

    bool IsInitialized() const override { return _initialized; }
    void Initialize(std::function<void()> initialized, std::function<void(bool gameShown)> hideGame) override;
    void ActivateApp() override;
    void Poll() override;

    // Plays the SDK putting its own screen over the game (false) or taking it away (true).
    void SetGameShown(bool shown);

    // {"time", "call"}: "initialize", "activate_app".
    const std::vector<nlohmann::ordered_json>& records() const { return _recorder.records(); }

private:
    JsonLinesRecorder _recorder;
    bool _initializing = false;
    bool _initialized = false;
    std::function<void()> _onInitialized;
    std::function<void(bool)> _hideGame;
};

} // namespace wisp
