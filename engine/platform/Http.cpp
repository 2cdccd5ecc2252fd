/*
 * Packs the parts of a POST into a specification and passes it to Send, keeping the default
 * timeout.
 */
#include "engine/platform/Http.h"

namespace wisp {

std::shared_ptr<HttpRequest> Http::Post(std::string url, std::string body, std::map<std::string, std::string> headers) {
    HttpRequestSpec spec;
    spec.method = HttpMethod::Post;
    spec.url = std::move(url);
    spec.body = std::move(body);
    spec.headers = std::move(headers);
    return Send(std::move(spec));
}

} // namespace wisp
