#include "engine/platform/HttpRequest.h"

namespace wisp {

void HttpRequest::Complete(HttpResult result, long status, std::string response, std::string error) {
    if (done() || result == HttpResult::InProgress) return;
    _result = result;
    _status = status;
    _response = std::move(response);
    _error = std::move(error);
}

} // namespace wisp
