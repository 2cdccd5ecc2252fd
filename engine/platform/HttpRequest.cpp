#include "engine/platform/HttpRequest.h"

namespace wisp {

void HttpRequest::Complete(HttpResult result, long status, std::string response, std::string error) {
    if (done() || result == HttpResult::InProgress) return;
    _result = result;
    _status = status;
    _response = std::move(response);
    _error = std::move(error);
}

const char* HttpResultName(HttpResult result) {
    switch (result) {
    case HttpResult::InProgress: return "InProgress";
    case HttpResult::Success: return "Success";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::ProtocolError: return "ProtocolError";
    }
    return "?";
}

} // namespace wisp
