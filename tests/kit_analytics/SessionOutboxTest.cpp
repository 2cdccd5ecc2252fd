// Session documents the games API did not accept are kept in the preferences store and sent
// again, unchanged, until a 2xx answer comes; at most 20 wait, the oldest dropped first.
#include "ScriptedKitTest.h"

#include "engine/log/Log.h"
#include "kit/core/ADataManager.h"
#include "kit/services/SessionOutbox.h"

using namespace wisp;

namespace {

// Lets a test end and begin sessions by pausing and resuming the engine, and answer each post by
// hand. What the outbox still holds is read through SessionOutbox itself.
class SessionOutboxTest : public ScriptedKitTest {
protected:
    // Ends the session; returns its post.
    std::shared_ptr<HttpRequest> EndSession() {
        size_t before = Posts().size();
        engine->SetApplicationPaused(true);
        auto posts = Posts();
        EXPECT_GT(posts.size(), before);
        // The last post belongs to the session just ended: waiting documents are resent before it,
        // so one pause may add several posts.
        return posts.empty() ? nullptr : posts.back();
    }
    void StartSession() {
        engine->SetApplicationPaused(false);
        Frame();
    }
    static std::vector<std::string> WaitingDocuments() {
        std::vector<std::string> out;
        for (const SessionOutbox::Entry& e : SessionOutbox::Entries()) out.push_back(e.document);
        return out;
    }
};

TEST_F(SessionOutboxTest, AcceptedDocumentLeavesTheOutbox) {
    Start();
    auto post = EndSession();
    // The document is stored as soon as it is posted, not only after a failure, so it is not lost
    // if no answer ever comes.
    EXPECT_EQ(WaitingDocuments(), std::vector<std::string>{post->spec().body}) << "kept until the server answers";
    http->Respond(post, 200, "{}");
    Frame();
    Frame();
    EXPECT_TRUE(SessionOutbox::Entries().empty());
}

// Every kind of failure keeps the document, and the next session start sends it unchanged.
TEST_F(SessionOutboxTest, FailedDocumentIsResentUnchangedAtTheNextSessionStart) {
    struct Failure {
        const char* what;
        std::function<void(ScriptedHttp&, const std::shared_ptr<HttpRequest>&)> answer;
    };
    const Failure failures[] = {
        {"server error", [](ScriptedHttp& h, const auto& r) { h.Respond(r, 500, "{\"error\":\"busy\"}"); }},
        {"not found", [](ScriptedHttp& h, const auto& r) { h.Respond(r, 404, ""); }},
        {"refused", [](ScriptedHttp& h, const auto& r) { h.Fail(r, "Connection refused"); }},
        {"timeout", [](ScriptedHttp& h, const auto& r) { h.Fail(r, "Request timeout"); }},
    };
    Start();
    // All failures run in one kit. Each round ends with an empty outbox and a new session open,
    // which the next round then ends, so the rounds do not affect each other.
    for (const Failure& f : failures) {
        auto post = EndSession();
        std::string document = post->spec().body;
        f.answer(*http, post);
        Frame();
        Frame();
        EXPECT_EQ(WaitingDocuments(), std::vector<std::string>{document}) << f.what;

        StartSession();
        auto posts = Posts();
        ASSERT_EQ(posts.back()->spec().body, document) << f.what;
        EXPECT_EQ(posts.back()->url(), post->url());
        // Uses 201 to show that acceptance covers other 2xx answers, not just 200.
        http->Respond(posts.back(), 201, "");
        Frame();
        Frame();
        EXPECT_TRUE(SessionOutbox::Entries().empty()) << f.what;
    }
}

// Restart installs a new HTTP service, so the list of posts begins empty and its single entry can
// only come from the stored outbox. It also shows that quitting while paused adds no second
// document.
TEST_F(SessionOutboxTest, WaitingDocumentsSurviveARestartAndGoOutAtStart) {
    Start();
    auto post = EndSession();
    std::string document = post->spec().body;
    http->Fail(post, "Connection refused");
    Frame();
    Restart();
    auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]->spec().body, document);
}

// Posts in order: 0 is the first document, 1 its resend at the session start, 2 its resend at the
// second session's end, 3 the second document, and 4 the first once more after the second is
// accepted.
TEST_F(SessionOutboxTest, EachAcceptedPostSendsWhatStillWaits) {
    Start();
    auto first = EndSession();
    http->Fail(first, "Connection refused");
    Frame();
    StartSession();  // resends the first
    auto resent = Posts().back();
    http->Fail(resent, "Connection refused");
    Frame();
    Frame();
    auto second = EndSession();  // the first again, then the second
    auto posts = Posts();
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[2]->spec().body, first->spec().body);
    EXPECT_EQ(posts[3], second);
    // This copy has to fail before the second is accepted, so that the first document is waiting
    // again and not still on its way.
    http->Fail(posts[2], "Connection refused");
    Frame();
    Frame();
    http->Respond(second, 200, "{}");
    Frame();
    Frame();
    posts = Posts();
    ASSERT_EQ(posts.size(), 5u) << "the accepted post sends the first document once more";
    EXPECT_EQ(posts[4]->spec().body, first->spec().body);
    // The second was accepted and has left. The first stays, because its latest post has no answer
    // yet.
    EXPECT_EQ(WaitingDocuments(), std::vector<std::string>{first->spec().body});
}

TEST_F(SessionOutboxTest, WithoutAnApiBaseNothingIsPostedAndDocumentsWait) {
    apiBase = "";
    LogCapture log;
    Start();
    // Pauses directly, because EndSession expects a new post and would fail here.
    engine->SetApplicationPaused(true);
    StartSession();
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(Posts().empty());
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(SessionOutbox::Entries().size(), 2u);
    // Logged once, although two sessions ended without an address.
    EXPECT_EQ(log.Count("No publisher API address is set"), 1);

    // The base is read again for each request, so setting it on the running kit is enough, and the
    // next session start sends both waiting documents.
    config->ApiUrlProd = kApiBase;  // --api-base or the settings
    StartSession();
    auto posts = Posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0]->url(), std::string(kApiBase) + "6/analytics/session");
}

// Works on the outbox alone, without starting the kit. Of keys 0 to 24 the first five are dropped
// to stay within 20, so the list runs from key-5 to key-24; removing one by its key leaves 19.
TEST_F(SessionOutboxTest, AtMostTwentyDocumentsWaitAndTheOldestGoFirst) {
    for (int i = 0; i < 25; ++i) SessionOutbox::Add("key-" + std::to_string(i), "{\"n\":" + std::to_string(i) + "}");
    auto entries = SessionOutbox::Entries();
    ASSERT_EQ(entries.size(), SessionOutbox::kCapacity);
    EXPECT_EQ(entries.front().key, "key-5");
    EXPECT_EQ(entries.back().key, "key-24");
    SessionOutbox::Remove("key-10");
    EXPECT_EQ(SessionOutbox::Entries().size(), 19u);
}

TEST_F(SessionOutboxTest, DamagedStoredOutboxIsDroppedWithAnError) {
    // Valid JSON of the wrong shape: the key is a number and there is no document.
    ks::ADataManager::SetString(SessionOutbox::OUTBOX, "[{\"key\": 3}]");
    LogCapture log;
    EXPECT_TRUE(SessionOutbox::Entries().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "session outbox is damaged"));
    // The damaged text must not block later use: a new document is stored as the only entry.
    SessionOutbox::Add("k", "{}");
    EXPECT_EQ(SessionOutbox::Entries().size(), 1u);
}

}  // namespace
