#pragma once
// HTTP for headless runs and tests: nothing goes to the network. Requests are recorded and
// stay in progress until the test answers them; answers show at the next frame's poll.
#include "engine/platform/Http.h"

#include <vector>

namespace wisp {

class ScriptedHttp : public Http {
public:
    std::shared_ptr<HttpRequest> Send(HttpRequestSpec spec) override;
    void Poll() override;

    // Every request sent so far, oldest first.
    const std::vector<std::shared_ptr<HttpRequest>>& sent() const { return _sent; }

    void Respond(const std::shared_ptr<HttpRequest>& request, long status, std::string body);
    void Fail(const std::shared_ptr<HttpRequest>& request, std::string error);

private:
    struct Answer {
        std::shared_ptr<HttpRequest> request;
        HttpResult result;
        long status;
        std::string body, error;
    };
    std::vector<std::shared_ptr<HttpRequest>> _sent;
    std::vector<Answer> _answers;
};

} // namespace wisp
