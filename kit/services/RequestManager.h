#pragma once
// Talks to the publisher's games API: versioned URLs, JSON bodies sent by POST, answers handed
// to their callbacks on the main thread (at most one per frame). Also the identity values every
// analytics document carries, and the advertising identifier fetched at start.
#include "engine/core/Component.h"
#include "engine/platform/HttpRequest.h"
#include "kit/core/BaseManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class RequestManager : public BaseManager {
public:
    WISP_TYPE(RequestManager, BaseManager)

    enum class e_Platforms : int { None = 0, Ios = 1, Android = 2 };

    // The answer's body, or none when the request failed (connection or HTTP error).
    using OnComplete = std::function<void(const std::optional<std::string>& response)>;

    static constexpr int VERSION = 6;
    // Routes non-production URLs to the development base.
    static inline bool DEV_MODE = false;

    // The API bases, each ending in "/v": the hub configuration's, after its overrides.
    static std::string URL_PROD();
    static std::string URL_DEV();

    static e_Platforms GetPlatform() { return e_Platforms::Android; }
    static int GetDevicePlatform() { return int(GetPlatform()); }
    std::string GetDeviceKey() const;
    // The stored advertising id, "" before the platform ever gave one.
    std::string GetAdvertisingId() const;
    std::string GetDeviceAdvertisingId() const { return GetAdvertisingId(); }
    std::string GetGameKey() const;
    static std::string GetGameVersion();
    std::string GetGameAbTesting() const;

    // <base><VERSION>/<path>; the development base only when DEV_MODE and not `prod`.
    static std::string GetUrlEmptyStatic(const std::string& path, bool prod);
    static std::string GetUrlEmpty(const std::string& path) { return GetUrlEmptyStatic(path, false); }
    // False while the base GetUrlEmpty uses is not set: nothing should be posted then.
    static bool HasApiBase();

    // POSTs `data` as JSON. Without `action` the request is not followed here; the returned
    // handle lets a sender watch it itself.
    std::shared_ptr<wisp::HttpRequest> SendPost(const std::string& uri, const std::string& data,
                                                OnComplete action = nullptr);

    // "[Vantor - Request]" + message, when the configuration logs requests.
    void DebugLog(const std::string& message) const;
    // The request-category line of a failed request: its URL and error.
    void DebugLogFailure(const wisp::HttpRequest& request) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Followed requests in the order they were sent.
    std::vector<std::pair<std::shared_ptr<wisp::HttpRequest>, OnComplete>> _requests;
};
