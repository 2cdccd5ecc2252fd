/*
 * Starts requests with Emscripten's fetch and holds their outcome back until Poll. Send ties each
 * fetch to a Transfer through its user data; Finished copies the status and body into that
 * Transfer, and Poll completes the request from there. Transfers live behind unique_ptr so that
 * their addresses hold while the list grows.
 */
#include "engine/web/FetchHttp.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace wisp {

struct FetchHttp::Transfer {
    std::shared_ptr<HttpRequest> request;
    // Set only while the fetch is open; Finished closes it and clears this.
    emscripten_fetch_t* fetch = nullptr;
    // Kept alive while the browser reads them.
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
    bool finished = false;
    // Stays 0 when no HTTP answer arrived, which Poll reports as a connection error.
    long status = 0;
    std::string response;
};

FetchHttp::FetchHttp() = default;
FetchHttp::~FetchHttp() { Shutdown(); }

std::shared_ptr<HttpRequest> FetchHttp::Send(HttpRequestSpec spec) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::make_shared<HttpRequest>(std::move(spec));
    // The parameter has been moved from; the request's own copy also keeps the body alive while
    // the browser sends it.
    const HttpRequestSpec& s = transfer->request->spec();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, s.method == HttpMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // 2.5 seconds become 2500; a negative timeout becomes 0, which means no limit.
    attr.timeoutMSecs = unsigned(std::max(0.0, s.timeoutSeconds) * 1000.0);
    attr.userData = transfer.get();
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    for (const auto& [name, value] : s.headers) {
        transfer->headerText.push_back(name);
        transfer->headerText.push_back(value);
    }
    // Pointers are taken only once headerText is complete, since its growth would move the
    // strings. Two headers give name, value, name, value and the closing null.
    for (const std::string& text : transfer->headerText) transfer->headers.push_back(text.c_str());
    transfer->headers.push_back(nullptr);
    attr.requestHeaders = transfer->headers.data();
    if (s.method == HttpMethod::Post) {
        attr.requestData = s.body.data();
        attr.requestDataSize = s.body.size();
    }
    // A request the browser refuses at once (a malformed address) has finished already.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, s.url.c_str());
    // Finished has closed the fetch in that case, so its pointer must not be kept.
    if (!transfer->finished) transfer->fetch = fetch;
    std::shared_ptr<HttpRequest> request = transfer->request;
    _transfers.push_back(std::move(transfer));
    return request;
}

void FetchHttp::Finished(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    t->finished = true;
    t->status = fetch->status;
    // The body is copied before the close, which frees the fetch and its data.
    if (fetch->data && fetch->numBytes) t->response.assign(fetch->data, size_t(fetch->numBytes));
    emscripten_fetch_close(fetch);
    t->fetch = nullptr;
}

void FetchHttp::Poll() {
    // Completing may send new requests: take the finished ones out first.
    std::vector<std::unique_ptr<Transfer>> done;
    for (auto& t : _transfers)
        if (t->finished) done.push_back(std::move(t));
    // Moving a Transfer out left a null in its place; the unfinished ones keep their order.
    std::erase(_transfers, nullptr);
    for (auto& t : done) {
        if (t->status == 0)
            t->request->Complete(HttpResult::ConnectionError, 0, "", "no answer from " + t->request->url());
        else if (IsSuccessStatus(t->status))
            t->request->Complete(HttpResult::Success, t->status, std::move(t->response), "");
        else
            t->request->Complete(HttpResult::ProtocolError, t->status, std::move(t->response),
                                 StatusErrorText(t->status));
    }
}

void FetchHttp::Shutdown() {
    for (auto& t : _transfers)
        if (t->fetch) emscripten_fetch_close(t->fetch);
    _transfers.clear();
}

}  // namespace wisp
