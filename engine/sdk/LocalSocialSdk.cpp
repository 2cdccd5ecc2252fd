/*
 * Records the calls and completes Initialize in the next Poll, which marks the SDK initialised and
 * runs the caller's callback. ActivateApp is refused until then. SetGameShown goes straight to the
 * hideGame callback kept by Initialize, without waiting for Poll.
 */
#include "engine/sdk/LocalSocialSdk.h"

#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"

namespace wisp {

std::unique_ptr<SocialSdk> SocialSdk::CreateDefault() { return std::make_unique<LocalSocialSdk>(); }

LocalSocialSdk::LocalSocialSdk(std::filesystem::path file)
    : _recorder(file.empty() ? DataFolder::Path() / "social.jsonl" : std::move(file)) {}

void LocalSocialSdk::Initialize(std::function<void()> initialized, std::function<void(bool gameShown)> hideGame) {
    _recorder.Append({{"call", "initialize"}});
    _hideGame = std::move(hideGame);
    _onInitialized = std::move(initialized);
    _initializing = true;
}

void LocalSocialSdk::ActivateApp() {
    if (!_initialized) {
        Log::Warning("[LocalSocialSdk] ActivateApp before initialisation is ignored");
        return;
    }
    _recorder.Append({{"call", "activate_app"}});
}

void LocalSocialSdk::Poll() {
    if (!_initializing) return;
    // Both flags change before the callback runs, so it can already call ActivateApp.
    _initializing = false;
    _initialized = true;
    if (auto done = std::move(_onInitialized)) done();
}

void LocalSocialSdk::SetGameShown(bool shown) {
    if (_hideGame) _hideGame(shown);
}

} // namespace wisp
