// Every session document reaches the games API exactly once over a run of short launches (start,
// one game, quit), whatever the server does meanwhile: a copy arrives twice only where the
// server took it and its answer never came back.
#include "support/KitFixture.h"

#include "engine/platform/CurlHttp.h"
#include "kit/services/SessionOutbox.h"
#include "support/LoopbackServer.h"

#include <chrono>
#include <map>

using namespace wisp;

namespace {

class SessionDeliveryTest : public KitFixture {
protected:
    LoopbackServer server{LoopbackServer::Mode::Answer, 200, "{}"};
    SessionDeliveryTest() { UseQuickAds(); }
    int launches = 0;

    // One launch of the game, too short for any post to be answered before the quit. Returns
    // how long quitting took.
    double Launch() {
        config->ApiUrlProd = server.Url("/v");
        Start(std::make_unique<CurlHttp>());
        Frame();
        hub().OnGameStarted(1);
        Run(0.1);
        hub().OnGameFinished(true);
        auto quitting = std::chrono::steady_clock::now();
        Quit();
        ++launches;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - quitting).count();
    }
    void Launches(int count) {
        for (int i = 0; i < count; ++i) Launch();
    }

    // Session key -> posts of it the server received (all, or only those it answered 2xx).
    std::map<std::string, int> PostsPerSession(bool acceptedOnly) {
        std::map<std::string, int> counts;
        for (const ReceivedRequest& r : server.Received()) {
            if (acceptedOnly && (r.answeredStatus < 200 || r.answeredStatus >= 300)) continue;
            ++counts[nlohmann::json::parse(r.body)["session"]["key"].get<std::string>()];
        }
        return counts;
    }
    void ExpectEverySessionAcceptedOnce() {
        std::map<std::string, int> accepted = PostsPerSession(true);
        EXPECT_EQ(int(accepted.size()), launches);
        for (const auto& [key, count] : accepted) EXPECT_EQ(count, 1) << key;
        EXPECT_TRUE(SessionOutbox::Entries().empty());
    }
};

TEST_F(SessionDeliveryTest, HealthyServerGetsEachDocumentOnceAndQuittingIsQuick) {
    for (int i = 0; i < 4; ++i) EXPECT_LT(Launch(), 1.0) << "every post was answered, nothing to wait for";
    ExpectEverySessionAcceptedOnce();
    for (const auto& [key, count] : PostsPerSession(false)) EXPECT_EQ(count, 1) << key;
}

TEST_F(SessionDeliveryTest, ServerFailingItsFirstPostsGetsEachDocumentOnceAfterwards) {
    server.FailNext(3, 500);
    Launches(5);
    ExpectEverySessionAcceptedOnce();
    EXPECT_EQ(server.Received().size(), 5u + 3u) << "the refused posts, then one accepted post per session";
}

TEST_F(SessionDeliveryTest, ServerDownThenUpGetsEachDocumentOnce) {
    server.Stop();
    Launches(2);
    server.Start();
    Launches(2);
    ExpectEverySessionAcceptedOnce();
    for (const auto& [key, count] : PostsPerSession(false)) EXPECT_EQ(count, 1) << key;
}

TEST_F(SessionDeliveryTest, ServerThatNeverAnswersThenRecoversGetsOneAcceptedCopyEach) {
    server.SetMode(LoopbackServer::Mode::Silent);
    for (int i = 0; i < 2; ++i) EXPECT_LT(Launch(), CurlHttp::kShutdownGraceSeconds + 0.5);
    size_t unanswered = server.Received().size();
    EXPECT_EQ(unanswered, 3u) << "the first document twice, the second once";
    server.SetMode(LoopbackServer::Mode::Answer);
    Launches(2);
    ExpectEverySessionAcceptedOnce();
    EXPECT_EQ(server.Received().size(), unanswered + size_t(launches));
}

}  // namespace
