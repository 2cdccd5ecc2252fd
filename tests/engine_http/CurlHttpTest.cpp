// The curl-backed HTTP service against a server on loopback.
#include "engine/core/Engine.h"
#include "engine/platform/CurlHttp.h"
#include "engine/platform/ScriptedHttp.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace wisp;
using Clock = std::chrono::steady_clock;

// Puts the curl service in place of the one a new engine starts with. The engine is declared first
// because the service is installed into a running engine.
class CurlHttpTest : public testing::Test {
protected:
    Engine engine;
    Http& http = Http::Install(std::make_unique<CurlHttp>());

    // Runs frames, with a little real time between them, until the request is done.
    bool RunUntilDone(const HttpRequest& request, double seconds = 10) {
        // The deadline uses the real clock, since the server answers in real time while the
        // engine's frames advance virtual time.
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!request.done() && Clock::now() < deadline) {
            // Transfers move forward inside a frame, so waiting without stepping would never
            // finish the request.
            engine.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return request.done();
    }
};

TEST_F(CurlHttpTest, PostDeliversTheBodyIntactWithItsHeaders) {
    LoopbackServer server(LoopbackServer::Mode::Answer, 200, "{\"ok\":true}");
    // Large enough for curl to think of "Expect: 100-continue", with bytes that text handling would spoil.
    std::string body = "{\"name\":\"caf\xC3\xA9\",\"lines\":\"a\\nb\"}";
    body += std::string(3000, 'x');
    // A zero byte in the middle, with text after it, shows that the body is sent by its length.
    // Handling it as a C string would cut off the end.
    body.push_back('\0');
    body += "end";

    auto request = http.Post(server.Url("/v6/analytics/session"), body,
                             {{"Content-Type", "application/json"}, {"X-Game", "wisp"}});
    ASSERT_TRUE(RunUntilDone(*request));

    EXPECT_EQ(request->result(), HttpResult::Success) << request->errorText();
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->responseText(), "{\"ok\":true}");
    EXPECT_EQ(request->errorText(), "");
    auto received = server.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/v6/analytics/session");
    EXPECT_EQ(received[0].body, body);
    EXPECT_EQ(received[0].headers["content-type"], "application/json");
    EXPECT_EQ(received[0].headers["x-game"], "wisp");
    // For larger bodies curl can add this header itself and hold the body back until the server
    // agrees.
    EXPECT_EQ(received[0].headers.count("expect"), 0u);
}

TEST_F(CurlHttpTest, GetSendsNoBody) {
    LoopbackServer server(LoopbackServer::Mode::Answer, 200, "hello");
    HttpRequestSpec spec;
    spec.method = HttpMethod::Get;
    spec.url = server.Url("/status");
    auto request = http.Send(spec);
    ASSERT_TRUE(RunUntilDone(*request));
    EXPECT_EQ(request->result(), HttpResult::Success);
    EXPECT_EQ(request->responseText(), "hello");
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0].method, "GET");
}

TEST_F(CurlHttpTest, ServerErrorIsAProtocolErrorKeepingTheAnswer) {
    LoopbackServer server(LoopbackServer::Mode::Answer, 500, "boom");
    auto request = http.Post(server.Url(), "{}");
    ASSERT_TRUE(RunUntilDone(*request));
    // The exchange itself worked, so status and body are kept; the 500 alone turns the result into
    // an error, with a text made from the status.
    EXPECT_EQ(request->result(), HttpResult::ProtocolError);
    EXPECT_EQ(request->status(), 500);
    EXPECT_EQ(request->responseText(), "boom");
    EXPECT_EQ(request->errorText(), "HTTP/1.1 500");
}

TEST_F(CurlHttpTest, RefusedConnectionIsAConnectionError) {
    auto request = http.Post("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/", "{}");
    ASSERT_TRUE(RunUntilDone(*request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    // Status 0 means that no HTTP answer came, which tells this case from a server error.
    EXPECT_EQ(request->status(), 0);
    EXPECT_FALSE(request->errorText().empty());
}

TEST_F(CurlHttpTest, ServerThatNeverAnswersEndsInTheTimeout) {
    LoopbackServer server(LoopbackServer::Mode::Silent);
    HttpRequestSpec spec;
    spec.url = server.Url();
    spec.body = "{}";
    // Far below the 10 s limit of RunUntilDone, so it is the request's own timeout that ends the
    // wait. The bounds below allow 0.05 s of early finish and plenty of delay on a slow machine.
    spec.timeoutSeconds = 0.5;
    auto started = Clock::now();
    auto request = http.Send(spec);
    ASSERT_TRUE(RunUntilDone(*request));
    double took = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_EQ(request->errorText(), "Request timeout");
    EXPECT_GE(took, 0.45);
    EXPECT_LT(took, 5.0);
    // The request did reach the server, so the time ran out waiting for the answer and not while
    // connecting.
    EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(CurlHttpTest, NothingChangesOutsideTheFramePoll) {
    LoopbackServer server(LoopbackServer::Mode::Answer, 200, "late");
    auto request = http.Post(server.Url(), "{}");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(request->done());
    EXPECT_TRUE(server.Received().empty()); // no transfer runs behind the game's back

    // Once the server has answered, the handle still only changes inside a frame.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (server.Received().empty() && Clock::now() < deadline) engine.Step();
    ASSERT_EQ(server.Received().size(), 1u);
    // The loop can stop between the server recording the request and the client reading the
    // answer. If the same frame already finished the request, there is nothing left to check here.
    if (!request->done()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(request->done());
    }
    ASSERT_TRUE(RunUntilDone(*request));
    EXPECT_EQ(request->responseText(), "late");
}

TEST_F(CurlHttpTest, OnlyHttpAndHttpsAddressesAreSent) {
    // The last address has no scheme at all and is refused like the foreign ones, not taken as
    // http.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "127.0.0.1:80/"}) {
        auto request = http.Post(url, "{}");
        EXPECT_FALSE(request->done()) << url; // even a refusal is observed in the next poll
        // A single frame is enough, as a refused address has no transfer to wait for.
        engine.Step();
        EXPECT_EQ(request->result(), HttpResult::ConnectionError) << url;
        EXPECT_NE(request->errorText().find("only http and https"), std::string::npos) << request->errorText();
    }
}

TEST_F(CurlHttpTest, ShutdownCompletesAnswersOfTheGraceAndDropsTheRestAtItsEnd) {
    LoopbackServer answering(LoopbackServer::Mode::Answer, 200, "thanks");
    LoopbackServer silent(LoopbackServer::Mode::Silent);
    auto answered = http.Post(answering.Url(), "{}");
    auto unanswered = http.Post(silent.Url(), "{}");
    std::string seen;
    // This listener runs inside Shutdown, while the locals it captures by reference are still
    // alive. Its own Post must not reach the server, which the count of one received request
    // confirms at the end.
    answered->OnDone([&](const HttpRequest& r) {
        seen = r.responseText();
        http.Post(answering.Url(), "{}"); // too late to start anything
    });

    auto started = Clock::now();
    http.Shutdown();
    double took = std::chrono::duration<double>(Clock::now() - started).count();

    EXPECT_EQ(seen, "thanks") << "answered during the grace, no frame needed";
    EXPECT_EQ(unanswered->result(), HttpResult::ConnectionError);
    // The silent server keeps one transfer open, so Shutdown uses up its whole grace even though
    // the other request was answered early.
    EXPECT_GE(took, CurlHttp::kShutdownGraceSeconds - 0.1);
    EXPECT_LT(took, CurlHttp::kShutdownGraceSeconds + 0.5);
    EXPECT_EQ(answering.Received().size(), 1u);
}

TEST_F(CurlHttpTest, ShutdownWithNothingInFlightIsImmediate) {
    LoopbackServer server(LoopbackServer::Mode::Answer, 200, "");
    auto request = http.Post(server.Url(), "{}");
    // The request must be finished first; one still in flight would make Shutdown wait for it.
    ASSERT_TRUE(RunUntilDone(*request));
    auto started = Clock::now();
    http.Shutdown();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 0.1);
}

TEST_F(CurlHttpTest, DoneListenerRunsOnceInThePollAndMaySendAgain) {
    LoopbackServer server(LoopbackServer::Mode::Answer, 200, "ok");
    auto first = http.Post(server.Url("/first"), "{}");
    // Declared outside the listener so that the handle of the second request survives the callback
    // and can be waited for.
    std::shared_ptr<HttpRequest> second;
    int calls = 0;
    first->OnDone([&](const HttpRequest& r) {
        ++calls;
        EXPECT_TRUE(r.done());
        // Sends while the poll is still reporting the first request, so the service has to accept
        // new requests in the middle of that work.
        second = http.Post(server.Url("/second"), "{}");
    });
    ASSERT_TRUE(RunUntilDone(*first));
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(RunUntilDone(*second));
    EXPECT_EQ(second->result(), HttpResult::Success);
    // Checked after the second request's frames, which would have shown a repeated call.
    EXPECT_EQ(calls, 1);
    int late = 0;
    first->OnDone([&](const HttpRequest&) { ++late; });
    EXPECT_EQ(late, 1) << "a listener set after the end runs at once";
}

TEST(HttpDefault, HeadlessEnginesNeverTouchTheNetwork) {
    Engine engine;
    // A new engine starts with the scripted service; the cast gives null for any other kind.
    auto* scripted = dynamic_cast<ScriptedHttp*>(&Http::Get());
    ASSERT_NE(scripted, nullptr);
    auto request = scripted->Post("https://api.example.com/v6/analytics/session", "{}");
    ASSERT_EQ(scripted->sent().size(), 1u);
    // The scripted answer is held until the next frame, matching the curl service, where handles
    // change in the poll.
    scripted->Respond(request, 500, "nope");
    EXPECT_FALSE(request->done());
    engine.Step();
    EXPECT_EQ(request->result(), HttpResult::ProtocolError);
    EXPECT_EQ(request->status(), 500);
    EXPECT_EQ(request->responseText(), "nope");
    EXPECT_EQ(request->errorText(), "HTTP/1.1 500");

    auto lost = scripted->Post("https://api.example.com/", "{}");
    // Both outcomes are set before the frame runs, and the first one wins: the result is the
    // failure, not status 200.
    scripted->Fail(lost, "no route");
    scripted->Respond(lost, 200, "too late"); // a request completes once
    engine.Step();
    EXPECT_EQ(lost->result(), HttpResult::ConnectionError);
    EXPECT_EQ(lost->errorText(), "no route");
}

} // namespace
