/*
 * Builds versioned API URLs from the hub's configuration, posts JSON, and hands answers to their
 * callbacks by polling the followed requests in Update. The URL functions answer an empty base
 * when the hub or its configuration is missing, whereas the getters that go through ksManager()
 * need the hub to be up. Start asks the platform for the advertising id and stores it in the data
 * manager, from which GetAdvertisingId reads it.
 */
#include "kit/services/RequestManager.h"
#include "engine/content/Reflection.h"

#include "engine/log/Log.h"
#include "engine/platform/AdvertisingId.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/ABTestingManager.h"

using namespace wisp;

namespace {

const KSConfig* HubConfig() {
    KSManager* hub = KSManager::instance.Get();
    return hub ? hub->ksConfig.get() : nullptr;
}

}  // namespace

std::string RequestManager::URL_PROD() {
    const KSConfig* config = HubConfig();
    return config ? config->ApiUrlProd : "";
}

std::string RequestManager::URL_DEV() {
    const KSConfig* config = HubConfig();
    return config ? config->ApiUrlDev : "";
}

std::string RequestManager::GetDeviceKey() const { return ksManager()->ksConfig->deviceKey(); }

std::string RequestManager::GetAdvertisingId() const { return ksManager()->dataManager->GetAdvertisingId(); }

std::string RequestManager::GetGameKey() const { return ksManager()->ksConfig->gameKsId; }

std::string RequestManager::GetGameVersion() { return Application::Get().version(); }

std::string RequestManager::GetGameAbTesting() const {
    ABTestingManager* ab = ksManager()->abTestingManager.Get();
    return ab ? ab->GetPlayerSample() : "";
}

std::string RequestManager::GetUrlEmptyStatic(const std::string& path, bool prod) {
    const std::string base = DEV_MODE && !prod ? URL_DEV() : URL_PROD();
    // With a base ending in "/v" and the path "sessions" the result ends in "/v6/sessions". An
    // empty base would give "6/sessions", so callers ask HasApiBase first.
    return base + std::to_string(VERSION) + "/" + path;
}

// Picks the base as GetUrlEmptyStatic does with `prod` false. In DEV_MODE it therefore says
// nothing about URLs built with `prod` true.
bool RequestManager::HasApiBase() { return !(DEV_MODE ? URL_DEV() : URL_PROD()).empty(); }

std::shared_ptr<HttpRequest> RequestManager::SendPost(const std::string& uri, const std::string& data,
                                                      OnComplete action) {
    auto request = Http::Get().Post(uri, data, {{"Content-Type", "application/json"}});
    // A request without a callback never enters the list, so Update neither holds its handle nor
    // logs its failure.
    if (action) _requests.emplace_back(request, std::move(action));
    DebugLog("[POST] " + uri + " = " + data);
    return request;
}

void RequestManager::DebugLog(const std::string& message) const {
    const KSConfig* config = HubConfig();
    if (config && config->HasLog(KSLogCategories::GURequests)) Log::Info("[Vantor - Request]" + message);
}

void RequestManager::DebugLogFailure(const HttpRequest& request) const {
    DebugLog("[HttpRequest][ERROR] " + request.url() + " " + request.errorText());
}

void RequestManager::Awake() { ksManager()->requestManager = this; }

void RequestManager::Start() {
    if (!HasApiBase())
        Log::Warning(
            "[Vantor - Request] No publisher API address is set (--api-base or WISPRUN_API_BASE): "
            "session documents are kept to be sent once one is");
    AdvertisingId::Get().Request([self = Ref<RequestManager>(this)](const AdvertisingIdAnswer& answer) {
        // The answer may come after this component is gone, hence the handle instead of a bare
        // `this`. An empty id leaves the stored one untouched.
        if (!self || answer.id.empty()) return;
        self->ksManager()->dataManager->SetAdvertisingId(answer.id);
    });
}

void RequestManager::Update() {
    for (auto it = _requests.begin(); it != _requests.end(); ++it) {
        // Pending requests are passed over, so a later request that finishes first is answered
        // first.
        if (!it->first->done()) continue;
        // Out of the list before the callback runs: it may send the next request.
        auto [request, action] = std::move(*it);
        _requests.erase(it);
        if (request->result() == HttpResult::Success) {
            action(request->responseText());
        } else {
            action(std::nullopt);
            DebugLogFailure(*request);
        }
        // The walk must end here: the erase, and a callback that sends another request, invalidate
        // the iterator. Three finished requests thus take three frames.
        return;
    }
}

WISP_FIELDS(RequestManager)
