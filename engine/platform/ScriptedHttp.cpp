/*
 * Records requests and holds scripted answers back until the next poll. Respond and Fail only
 * queue an outcome; Poll completes the requests in the order they were answered, which may differ
 * from the order sent.
 */
#include "engine/platform/ScriptedHttp.h"

namespace wisp {

std::unique_ptr<Http> Http::CreateDefault() { return std::make_unique<ScriptedHttp>(); }

std::shared_ptr<HttpRequest> ScriptedHttp::Send(HttpRequestSpec spec) {
    _sent.push_back(std::make_shared<HttpRequest>(std::move(spec)));
    return _sent.back();
}

void ScriptedHttp::Respond(const std::shared_ptr<HttpRequest>& request, long status, std::string body) {
    bool ok = IsSuccessStatus(status);
    std::string error = ok ? "" : StatusErrorText(status);
    _answers.push_back({request, ok ? HttpResult::Success : HttpResult::ProtocolError, status, std::move(body),
                        std::move(error)});
}

void ScriptedHttp::Fail(const std::shared_ptr<HttpRequest>& request, std::string error) {
    _answers.push_back({request, HttpResult::ConnectionError, 0, "", std::move(error)});
}

void ScriptedHttp::Poll() {
    std::vector<Answer> answers;
    // A listener run by Complete may queue further answers. They go into the emptied member and
    // wait for the next Poll, instead of growing the vector being walked.
    answers.swap(_answers);
    for (Answer& a : answers) a.request->Complete(a.result, a.status, std::move(a.body), std::move(a.error));
}

} // namespace wisp
