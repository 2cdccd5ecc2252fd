#pragma once
// Asynchronous HTTP. Requests run in the background; their outcome is observed by polling
// once per frame on the main thread, so a handle never changes inside the frame's own code.
//   auto request = Http::Get().Post(url, json, {{"Content-Type", "application/json"}});
//   ... every frame: if (request->done()) { ... }
#include "engine/platform/HttpRequest.h"
#include "engine/platform/Service.h"

#include <memory>

namespace wisp {

class Http : public Service {
public:
    static Http& Get() { return ServiceSlot<Http>::Get(); }
    static Http& Install(std::unique_ptr<Http> http) { return ServiceSlot<Http>::Install(std::move(http)); }
    // Headless runs never touch the network: the default records requests for tests to answer.
    static std::unique_ptr<Http> CreateDefault();

    virtual std::shared_ptr<HttpRequest> Send(HttpRequestSpec spec) = 0;

    std::shared_ptr<HttpRequest> Post(std::string url, std::string body,
                                      std::map<std::string, std::string> headers = {});
};

} // namespace wisp
