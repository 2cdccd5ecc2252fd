#pragma once
// HTTP through the browser (Emscripten's fetch). Requests start at once; the browser finishes
// them between frames and their outcome is handed over in Poll, on the main thread, as on the
// desktop. The page's origin rules apply: a server on another origin must allow it (CORS).
#include "engine/platform/Http.h"

#include <memory>
#include <vector>

struct emscripten_fetch_t;

namespace wisp {

class FetchHttp : public Http {
public:
    FetchHttp();
    ~FetchHttp() override;
    FetchHttp(const FetchHttp&) = delete;
    FetchHttp& operator=(const FetchHttp&) = delete;

    std::shared_ptr<HttpRequest> Send(HttpRequestSpec spec) override;
    void Poll() override;
    // A page that goes away takes its requests with it: nothing to wait for.
    void Shutdown() override;

private:
    struct Transfer;
    static void Finished(emscripten_fetch_t* fetch);
    std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace wisp
