#pragma once
// HTTP through libcurl's multi interface: transfers advance and complete only in Poll, once
// per frame on the main thread. HTTPS always verifies the peer's certificate and host name;
// plain HTTP is used only where the address says http, and redirects are not followed.
#include "engine/platform/Http.h"

#include <memory>
#include <vector>

namespace wisp {

class CurlHttp : public Http {
public:
    CurlHttp();
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    std::shared_ptr<HttpRequest> Send(HttpRequestSpec spec) override;
    void Poll() override;
    // Gives transfers still running (the last session report, say) up to the grace to finish,
    // completing them as they do; then drops the rest without waiting for them, whatever they
    // wait on (a name lookup, a server that never answers).
    void Shutdown() override;

    static constexpr double kShutdownGraceSeconds = 3;

private:
    struct Transfer;
    void Finish(Transfer& transfer, int curlCode);
    void Abort(const char* why);

    void* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _transfers;
    // Requests refused before they started; completed at the next poll.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> _refused;
    bool _shutDown = false;
};

} // namespace wisp
