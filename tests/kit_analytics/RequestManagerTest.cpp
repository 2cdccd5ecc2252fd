// The publisher API client: answers handed to their callbacks one per frame, failures as no
// answer, the request log switch, and the advertising identifier kept in the kit store.
#include "ScriptedKitTest.h"

#include "engine/log/Log.h"
#include "engine/platform/Device.h"
#include "kit/services/RequestManager.h"

using namespace wisp;

namespace {

// Sends requests through the kit's API client and lets the test decide when and how each one is
// answered. Answers wait until a frame delivers them, so a callback is checked only after Frame
// has run. A failure reaches the callback as an empty optional, and the log carries the reason.
// The remaining tests cover the identifiers the client reports.
class RequestManagerTest : public ScriptedKitTest {
protected:
    RequestManager& requests() { return *hub().requestManager; }
};

TEST_F(RequestManagerTest, AnswersAreDeliveredOnePerFrameInSendingOrder) {
    Start();
    std::vector<std::string> answers;
    requests().SendPost("https://api.example/v6/a", "{\"n\":1}",
                        [&](const std::optional<std::string>& r) { answers.push_back("a:" + r.value_or("null")); });
    requests().SendPost("https://api.example/v6/b", "{\"n\":2}",
                        [&](const std::optional<std::string>& r) { answers.push_back("b:" + r.value_or("null")); });
    auto sent = http->sent();
    ASSERT_GE(sent.size(), 2u);
    // Start-up may have sent requests of its own, so the two from this test are taken from the end
    // of the list.
    auto a = sent[sent.size() - 2], b = sent.back();
    EXPECT_EQ(a->spec().body, "{\"n\":1}");
    EXPECT_EQ(a->spec().headers.at("Content-Type"), "application/json");
    // Answered in reverse order on purpose: a must still be delivered first, with b waiting for
    // the following frame.
    http->Respond(b, 200, "ok-b");
    http->Respond(a, 500, "{\"error\":\"server\"}");
    Frame();
    EXPECT_EQ(answers, std::vector<std::string>{"a:null"}) << "a failed request gets no body, not the error page";
    Frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"a:null", "b:ok-b"}));
}

TEST_F(RequestManagerTest, RequestLogFollowsItsFlag) {
    Start();
    LogCapture log;
    // Sent without a callback, which the client allows.
    requests().SendPost("https://api.example/v6/x", "{}");
    EXPECT_EQ(log.Count("[Vantor - Request]"), 0);

    // The flag is read when a request is made, so the change works without a restart.
    config->activeLogs = KSLogCategories::GURequests;
    requests().SendPost("https://api.example/v6/x", "{\"a\":1}", [](const std::optional<std::string>&) {});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Vantor - Request][POST] https://api.example/v6/x = {\"a\":1}"));
    http->Fail(http->sent().back(), "Connection refused");
    Frame();
    EXPECT_TRUE(log.Contains("[Vantor - Request][HttpRequest][ERROR] https://api.example/v6/x Connection refused"));
}

TEST_F(RequestManagerTest, AdvertisingIdIsStoredWhenThePlatformGivesOne) {
    // Set before Start, where the kit asks the platform for the identifier.
    advertisingId = {"ad-id-42", true, ""};
    Start();
    Frame();
    EXPECT_EQ(requests().GetAdvertisingId(), "ad-id-42");

    // This launch is given no identifier, so the value read afterwards can only come from the
    // store.
    advertisingId = {"", false, "limited"};
    KitFixture::Restart();
    Run(0.1);
    EXPECT_EQ(hub().requestManager->GetAdvertisingId(), "ad-id-42") << "an empty answer keeps the stored id";
}

TEST_F(RequestManagerTest, IdentityValues) {
    Start();
    EXPECT_EQ(RequestManager::GetPlatform(), RequestManager::e_Platforms::Android);
    EXPECT_EQ(RequestManager::GetDevicePlatform(), 2);
    // These expectations read the device, the configuration and the build version instead of fixed
    // text, so changing one of those needs no edit here.
    EXPECT_EQ(requests().GetDeviceKey(), Device::Get().uniqueIdentifier());
    EXPECT_EQ(requests().GetGameKey(), config->gameKsId);
    EXPECT_EQ(RequestManager::GetGameVersion(), WISP_VERSION);
}

}  // namespace
