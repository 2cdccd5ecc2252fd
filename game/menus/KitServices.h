#pragma once
// The kit services the game's screens use, reached through the hub; each is null (or a
// neutral answer) when the hub or its manager is missing.
#include <functional>
#include <string>

class AdsManager;

namespace kit {
AdsManager* Ads();
bool RewardedReady();
// Requests an interstitial and runs `action` once after it (at once when none shows); `why`
// names the request in the event trace.
void Interstitial(const char* why, std::function<void()> action);
// Requests a rewarded ad; `done` gets whether the reward was earned (false without ads).
void Rewarded(const char* why, std::function<void(bool)> done);
// The translation of `key` in the player's language; the key itself without localisation.
std::string Text(const std::string& key);
}  // namespace kit
