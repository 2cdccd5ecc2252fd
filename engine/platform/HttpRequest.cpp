/*
 * Takes a request from in progress to its single final outcome and notifies its listener.
 */
#include "engine/platform/HttpRequest.h"

#include <utility>

namespace wisp {

void HttpRequest::Complete(HttpResult result, long status, std::string response, std::string error) {
    if (done() || result == HttpResult::InProgress) return;
    _result = result;
    _status = status;
    _response = std::move(response);
    _error = std::move(error);
    // Emptying the member before the call means the listener runs once, and it already sees the
    // stored outcome.
    if (auto listener = std::exchange(_onDone, nullptr)) listener(*this);
}

void HttpRequest::OnDone(std::function<void(const HttpRequest&)> listener) {
    if (done()) {
        if (listener) listener(*this);
        return;
    }
    _onDone = std::move(listener);
}

} // namespace wisp
