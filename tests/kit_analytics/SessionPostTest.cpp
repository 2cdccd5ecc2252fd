// The session document over real HTTP to a games API stand-in on 127.0.0.1: at background and
// at quit, kept while the server is down and delivered once it is back; and the same from the
// wisprun program pointed at the server with --api-base.
#include "SessionDocument.h"
#include "support/KitFixture.h"

#include "engine/log/Log.h"
#include "engine/platform/CurlHttp.h"
#include "kit/services/SessionOutbox.h"
#include "support/BuildFolder.h"
#include "support/LoopbackServer.h"

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace wisp;
namespace fs = std::filesystem;

namespace {

// Sends real HTTP to a server inside the test process, so these tests have to wait for real
// transfers where the scripted ones answer by hand.
class SessionPostTest : public KitFixture {
protected:
    LoopbackServer server{LoopbackServer::Mode::Answer, 200, "{}"};
    SessionPostTest() { UseQuickAds(); }

    // The games API base the kit is pointed at.
    std::string ApiBase() const { return server.Url("/v"); }
    void Start() {
        config->ApiUrlProd = ApiBase();
        KitFixture::Start(std::make_unique<CurlHttp>());
        Frame();
    }
    // Runs frames (real time passes for the transfer) until `done` or five seconds.
    bool FramesUntil(const std::function<bool()>& done) {
        // The limit uses the real clock, because the transfer takes real time whatever the frames
        // do to the engine's clock. The short sleep keeps the loop from spinning, and the final
        // call to done() counts a condition met by the very last frame.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    static void ExpectSessionPost(const ReceivedRequest& r) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/v6/analytics/session");
        EXPECT_EQ(r.headers.at("content-type"), "application/json");
        session_document::Check(r.body);
    }
};

TEST_F(SessionPostTest, BackgroundPostsTheDocumentToTheServer) {
    Start();
    hub().OnGameStarted(2);
    Run(1);
    engine->SetApplicationPaused(true);
    // Frames must keep running here, since the kit handles the answer to its request inside them.
    ASSERT_TRUE(FramesUntil([&] { return !server.Received().empty(); }));
    auto received = server.Received();
    ASSERT_EQ(received.size(), 1u);
    ExpectSessionPost(received[0]);
    auto doc = nlohmann::ordered_json::parse(received[0].body);
    EXPECT_EQ(doc["session"]["games"][0]["level"], 2);
    // The server has the request before the kit has seen the answer, so the emptied outbox needs a
    // wait of its own.
    ASSERT_TRUE(FramesUntil([] { return SessionOutbox::Entries().empty(); })) << "accepted, so no longer waiting";
}

TEST_F(SessionPostTest, QuitPostsTheDocumentBeforeTheProgramEnds) {
    Start();
    Run(1);
    // No frames follow, so the document must have reached the server by the time Quit returns; the
    // list is read straight away.
    Quit();
    auto received = server.Received();
    ASSERT_EQ(received.size(), 1u);
    ExpectSessionPost(received[0]);
}

TEST_F(SessionPostTest, DocumentWaitsWhileTheServerIsDownAndArrivesWhenItIsBack) {
    server.Stop();
    // The test recognises the failed transfer by its log line, so request logging has to be
    // switched on before the kit starts.
    config->activeLogs = KSLogCategories::GURequests;
    applicationOptions.developerBuild = true;  // keeps the request log on
    Start();
    Run(1);
    LogCapture log;
    engine->SetApplicationPaused(true);
    std::string url = ApiBase() + "6/analytics/session";
    // The space after the address makes the match end exactly there, so a longer address would not
    // count.
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("[Vantor - Request][HttpRequest][ERROR] " + url + " "); }));
    auto waiting = SessionOutbox::Entries();
    ASSERT_EQ(waiting.size(), 1u);

    server.Start();
    // Resuming opens a new session and resends the waiting document. The new session has not
    // ended, so exactly one request is expected.
    engine->SetApplicationPaused(false);
    ASSERT_TRUE(FramesUntil([&] { return !server.Received().empty(); }));
    auto received = server.Received();
    ASSERT_EQ(received.size(), 1u);
    ExpectSessionPost(received[0]);
    EXPECT_EQ(received[0].body, waiting[0].document) << "sent unchanged";
    ASSERT_TRUE(FramesUntil([] { return SessionOutbox::Entries().empty(); }));
}

TEST_F(SessionPostTest, ProgramPostsItsSessionAtQuit) {
    fs::path program = BuiltProgram("app/wisprun");
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    // The process ID keeps test runs going on at the same time out of each other's data folder.
    fs::path data = fs::temp_directory_path() / ("wisprun-session-" + std::to_string(::getpid()));
    fs::create_directories(data);

    // The child becomes the wisprun program while the server stays in this process. If execv
    // fails, _exit(127) ends the child without running the test's own cleanup in it, and the exit
    // status check reports it.
    pid_t pid = ::fork();
    if (pid == 0) {
        // These strings own the characters argv points to, so they must live until execv has taken
        // over.
        std::string p = program.string(), dataDir = data.string(), base = ApiBase();
        const char* argv[] = {p.c_str(),    "--headless", "--frames",      "120",  "--api-base",
                              base.c_str(), "--data-dir", dataDir.c_str(), nullptr};
        ::execv(p.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The error code version does not throw, and the removal comes before the assertions so that a
    // failing one does not leave the folder behind.
    std::error_code ec;
    fs::remove_all(data, ec);
    // The exit status means something only when the program ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto received = server.Received();
    ASSERT_FALSE(received.empty()) << "wisprun sent no session to " << ApiBase();
    ExpectSessionPost(received.back());
}

}  // namespace
