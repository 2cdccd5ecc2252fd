/*
 * Runs HTTP requests side by side on one libcurl multi handle without blocking the frame. Send
 * sets up a transfer and adds it to the handle; Poll advances them all and passes finished ones to
 * Finish, which completes the request. Refused requests also wait for Poll, so Send itself
 * completes nothing. Shutdown keeps polling for the grace period, then aborts the rest.
 */
#include "engine/platform/CurlHttp.h"

#include "engine/log/Log.h"
#include "engine/platform/WebAddress.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <mutex>

namespace wisp {
namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// Called once per chunk as data arrives. Returning any other count makes curl fail the transfer.
size_t Collect(char* data, size_t size, size_t count, void* buffer) {
    static_cast<std::string*>(buffer)->append(data, size * count);
    return size * count;
}

} // namespace

// Curl holds raw pointers to the response, the error buffer and the transfer itself, so a transfer
// must not change address; the list therefore stores unique_ptrs.
struct CurlHttp::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string response;
    char error[CURL_ERROR_SIZE] = {};
    ~Transfer() {
        // The easy handle goes first because it still refers to the header list. It must have left
        // the multi handle by then.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

CurlHttp::CurlHttp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    // Set before Abort, so a listener that sends again is refused instead of starting a transfer
    // on a handle about to be cleaned up.
    _shutDown = true;
    Abort("the HTTP service was shut down");
    curl_multi_cleanup(Multi(_multi));
}

std::shared_ptr<HttpRequest> CurlHttp::Send(HttpRequestSpec spec) {
    auto request = std::make_shared<HttpRequest>(std::move(spec));
    // `spec` has been moved from; read the request's copy from here on.
    const HttpRequestSpec& s = request->spec();
    std::string problem = _shutDown ? "the HTTP service was shut down" : WebAddressProblem(s.url);
    if (!problem.empty()) {
        _refused.emplace_back(request, "Cannot send to \"" + s.url + "\": " + problem);
        return request;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    CURL* easy = transfer->easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Dropping a transfer whose name lookup still runs leaves the resolver thread behind
    // instead of waiting for it: a stalled lookup must not hold up quitting.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    // Every request ends: an unset or nonsensical timeout gets the default one.
    double timeout = s.timeoutSeconds > 0 ? s.timeoutSeconds : HttpRequestSpec{}.timeoutSeconds;
    // Covers the whole transfer. A timeout of 0.0004 s would truncate to 0 ms, which curl takes as
    // no limit, hence the minimum of 1.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, long(timeout * 1000)));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->response);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    // Lets Poll get from a finished easy handle back to its transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (s.method == HttpMethod::Post) {
        // The body stays owned by the request, which outlives the transfer.
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // An explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(s.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, s.body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // No "Expect: 100-continue" round trip for larger bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const auto& [name, value] : s.headers)
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    // Curl does not copy the list, so the transfer keeps it until its handle is gone.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    curl_multi_add_handle(Multi(_multi), easy);
    _transfers.push_back(std::move(transfer));
    return request;
}

void CurlHttp::Poll() {
    // Completion listeners may send again: work on what was refused so far.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> refused;
    refused.swap(_refused);
    for (auto& [request, error] : refused) request->Complete(HttpResult::ConnectionError, 0, "", error);
    if (_transfers.empty()) return;

    int running = 0;
    curl_multi_perform(Multi(_multi), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Finish removes the handle, which invalidates `message`; it must not be read afterwards.
        Finish(*transfer, message->data.result);
    }
}

void CurlHttp::Finish(Transfer& transfer, int curlCode) {
    auto code = CURLcode(curlCode);
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // Take out everything needed now: `transfer` dangles once it is erased below.
    std::shared_ptr<HttpRequest> request = transfer.request;
    std::string response = std::move(transfer.response);
    std::string error = transfer.error[0] ? transfer.error : curl_easy_strerror(code);
    // The transfer is gone before the request completes: its listener may send the next one.
    curl_multi_remove_handle(Multi(_multi), transfer.easy);
    std::erase_if(_transfers, [&](const auto& t) { return t.get() == &transfer; });
    // Curl reports CURLE_OK for a 404 too, so the status decides: 404 becomes a ProtocolError that
    // keeps its response body.
    if (code == CURLE_OK && IsSuccessStatus(status))
        request->Complete(HttpResult::Success, status, std::move(response), "");
    else if (code == CURLE_OK)
        request->Complete(HttpResult::ProtocolError, status, std::move(response), StatusErrorText(status));
    else if (code == CURLE_OPERATION_TIMEDOUT)
        request->Complete(HttpResult::ConnectionError, 0, "", "Request timeout");
    else
        request->Complete(HttpResult::ConnectionError, 0, "", error);
}

void CurlHttp::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kShutdownGraceSeconds);
    while (!_transfers.empty() && std::chrono::steady_clock::now() < deadline) {
        // Sleeps until a socket is active or 50 ms pass, so the loop does not spin.
        curl_multi_poll(Multi(_multi), nullptr, 0, 50, nullptr);
        Poll();
    }
    Abort("the HTTP service was shut down");
    // Completes requests that listeners sent during Abort and that were refused.
    Poll();
}

void CurlHttp::Abort(const char* why) {
    std::vector<std::unique_ptr<Transfer>> abandoned;
    // All handles leave the multi handle before the first listener runs, and listeners find the
    // transfer list already empty.
    abandoned.swap(_transfers);
    for (auto& transfer : abandoned) curl_multi_remove_handle(Multi(_multi), transfer->easy);
    for (auto& transfer : abandoned) transfer->request->Complete(HttpResult::ConnectionError, 0, "", why);
}

} // namespace wisp
