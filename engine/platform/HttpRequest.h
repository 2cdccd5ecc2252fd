#pragma once
// One HTTP request and, once it is done, its outcome. The sender keeps the handle and looks
// at it from its per-frame code: the outcome only changes during the frame's service poll.
// A sender that must see every ending, also those in the quit grace when no frame runs any
// more, sets a listener with OnDone.
#include <functional>
#include <map>
#include <string>

namespace wisp {

enum class HttpMethod { Get, Post };

enum class HttpResult {
    InProgress,
    Success,         // the server answered with a 2xx status
    ConnectionError, // no answer: refused, unreachable, TLS failure, timeout, bad address
    ProtocolError,   // the server answered with another status
};

struct HttpRequestSpec {
    HttpMethod method = HttpMethod::Post;
    std::string url;
    std::string body; // sent as is
    std::map<std::string, std::string> headers;
    double timeoutSeconds = 30;
};

class HttpRequest {
public:
    explicit HttpRequest(HttpRequestSpec spec) : _spec(std::move(spec)) {}

    const HttpRequestSpec& spec() const { return _spec; }
    const std::string& url() const { return _spec.url; }
    bool done() const { return _result != HttpResult::InProgress; }
    HttpResult result() const { return _result; }
    // 0 when no answer came.
    long status() const { return _status; }
    // The body of the answer (also for protocol errors).
    const std::string& responseText() const { return _response; }
    // What went wrong; "" on success.
    const std::string& errorText() const { return _error; }

    // `listener` runs once, on the main thread, where the request completes (at once when it
    // already has). It may send new requests.
    void OnDone(std::function<void(const HttpRequest&)> listener);

    // Called by the HTTP service when it polls; a request completes once.
    void Complete(HttpResult result, long status, std::string response, std::string error);

private:
    HttpRequestSpec _spec;
    std::function<void(const HttpRequest&)> _onDone;
    HttpResult _result = HttpResult::InProgress;
    long _status = 0;
    std::string _response;
    std::string _error;
};

// Only a 2xx status counts as success.
inline bool IsSuccessStatus(long status) { return status >= 200 && status < 300; }
// The error text of a protocol error, "HTTP/1.1 500".
inline std::string StatusErrorText(long status) { return "HTTP/1.1 " + std::to_string(status); }

} // namespace wisp
