/*
 * Writes attribution calls as JSON records once Start has run, and hands out a configured deep
 * link after a delay. Ready guards the calls that need Start and logs a warning for early ones. Ad
 * revenue arrives through listeners on an AdNetwork, which reach this object through the shared
 * pointer _self. Opting out silences events and ad revenue only; Poll delivers waiting deep links
 * whatever the opt-out state.
 */
#include "engine/sdk/LocalAttributionSdk.h"

#include "engine/content/ContentChecker.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/SdkSettings.h"

namespace wisp {
namespace {

double Now() { return Engine::Get().time().unscaledTime; }

}  // namespace

std::unique_ptr<AttributionSdk> AttributionSdk::CreateDefault() { return std::make_unique<LocalAttributionSdk>(); }

LocalAttributionSdk::Settings LocalAttributionSdk::Settings::FromJson(const nlohmann::json& json, std::string& error) {
    Settings settings;
    error.clear();
    try {
        if (json.contains("deferredDeeplink")) json.at("deferredDeeplink").get_to(settings.deferredDeeplink);
        if (json.contains("answerSeconds")) json.at("answerSeconds").get_to(settings.answerSeconds);
    } catch (const nlohmann::json::exception&) {
        error = "deferredDeeplink must map names to texts, answerSeconds must be a number";
        // Both values fall back together: a bad answerSeconds also loses a deferredDeeplink
        // already read into settings.
        return {};
    }
    return settings;
}

LocalAttributionSdk::Settings LocalAttributionSdk::Settings::Load() {
    std::optional<nlohmann::json> file = LoadSdkSettings("attribution");
    if (!file) return {};
    std::string error;
    Settings settings = FromJson(*file, error);
    if (!error.empty()) Log::Error("settings/attribution.json: " + error + "; using built-in settings");
    return settings;
}

namespace {
// Initialising this constant runs the lambda, which registers the check without anyone having to
// call it. The check goes through FromJson, so it reports the same broken members that Load does.
const bool g_checked = [] {
    ContentChecker::AddDocumentCheck("settings/attribution.json",
                                     [](const nlohmann::json& json, ContentErrors& problems) {
                                         std::string error;
                                         // FromJson would find no members in an array or a number
                                         // and report no error, so the type is tested first.
                                         if (!json.is_object())
                                             problems.push_back({"", "", "expected a JSON object"});
                                         else if (LocalAttributionSdk::Settings::FromJson(json, error); !error.empty())
                                             problems.push_back({"", "", error});
                                     });
    return true;
}();
}  // namespace

LocalAttributionSdk::LocalAttributionSdk(std::filesystem::path file, Settings settings)
    : _recorder(file.empty() ? DataFolder::Path() / "attribution.jsonl" : std::move(file)),
      _settings(std::move(settings)),
      _self(std::make_shared<LocalAttributionSdk*>(this)) {}

// Listeners hold a copy of _self, so the pointer slot outlives this object; clearing it is how
// they learn that it is gone.
LocalAttributionSdk::~LocalAttributionSdk() { *_self = nullptr; }

bool LocalAttributionSdk::Ready(const char* call) const {
    if (!_started) Log::Warning(std::string("[LocalAttributionSdk] ") + call + " before Start is ignored");
    return _started;
}

void LocalAttributionSdk::Start(const std::string& apiKey) {
    if (_started) return;
    _started = true;
    _recorder.Append({{"call", "start"}, {"api_key", apiKey}});
}

void LocalAttributionSdk::SetCustomerUserId(const std::string& id) {
    if (Ready("SetCustomerUserId")) _recorder.Append({{"call", "customer_user_id"}, {"id", id}});
}

void LocalAttributionSdk::Connect() {
    if (Ready("Connect")) _recorder.Append({{"call", "connect"}});
}

void LocalAttributionSdk::GetDeferredDeeplink(std::function<void(const DeepLinkData&)> done) {
    if (!Ready("GetDeferredDeeplink") || !done) return;
    _recorder.Append({{"call", "deferred_deeplink"}});
    // Even with answerSeconds 0 the answer waits for the next Poll instead of running inside this
    // call. Asked at 10 s with answerSeconds 1.5 it is due at 11.5: a Poll at 11.4 keeps it, one
    // at 11.5 delivers it.
    _deepLinks.push_back({Now() + _settings.answerSeconds, std::move(done)});
}

void LocalAttributionSdk::SubscribeAdRevenue(AdNetwork& network) {
    if (!Ready("SubscribeAdRevenue")) return;
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner})
        network.events(format).onRevenuePaid.Add([self = _self](const std::string& adUnitId, const AdInfo& ad) {
            LocalAttributionSdk* sdk = *self;
            // The opt-out is read when revenue is paid, so opting out or in also affects listeners
            // added earlier.
            if (!sdk || sdk->_optedOut) return;
            sdk->_recorder.Append({{"call", "ad_revenue"},
                                   {"format", ad.adFormat},
                                   {"network", ad.networkName},
                                   {"ad_unit", adUnitId},
                                   {"revenue", ad.revenue},
                                   {"country", ad.countryCode}});
        });
}

void LocalAttributionSdk::SendEvent(const std::string& name) {
    if (Ready("SendEvent") && !_optedOut) _recorder.Append({{"call", "event"}, {"name", name}});
}

void LocalAttributionSdk::OptIn() {
    if (!Ready("OptIn")) return;
    _optedOut = false;
    _recorder.Append({{"call", "opt_in"}});
}

void LocalAttributionSdk::OptOut() {
    if (!Ready("OptOut")) return;
    _optedOut = true;
    _recorder.Append({{"call", "opt_out"}});
}

void LocalAttributionSdk::Poll() {
    if (_deepLinks.empty()) return;
    double now = Now();
    // Due entries leave _deepLinks before any callback runs, so a callback may ask for the link
    // again: its request joins the new list and waits for a later Poll. Requests keep their order
    // in both lists.
    std::vector<Waiting> due, later;
    for (Waiting& w : _deepLinks) (w.due <= now ? due : later).push_back(std::move(w));
    _deepLinks.swap(later);
    for (Waiting& w : due) w.done(_settings.deferredDeeplink);
}

}  // namespace wisp
