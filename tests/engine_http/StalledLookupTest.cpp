// Quitting while a name lookup hangs (an unreachable DNS server, a placeholder host): the
// shutdown grace is all the program waits. The lookup of one made-up host is held here for
// longer than the grace; every other name resolves as usual.
#include "engine/core/Engine.h"
#include "engine/platform/CurlHttp.h"
#include "engine/platform/ScriptedHttp.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <netdb.h>
#include <chrono>
#include <string_view>
#include <thread>

namespace {

constexpr std::string_view kStalledHost = "stalled-lookup.invalid";
constexpr auto kLookupStall = std::chrono::seconds(8);

}  // namespace

// Found before the C library's by the HTTP library's resolver thread.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
    if (node && node == kStalledHost) {
        std::this_thread::sleep_for(kLookupStall);
        return EAI_AGAIN;
    }
    using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return real(node, service, hints, result);
}

namespace {

using namespace wisp;
using Clock = std::chrono::steady_clock;

TEST(StalledLookup, ShutdownAndTeardownWaitNoLongerThanTheGrace) {
    Engine engine;
    Http& http = Http::Install(std::make_unique<CurlHttp>());
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 4; ++i)
        requests.push_back(http.Post("https://" + std::string(kStalledHost) + "/v6/analytics/session", "{}"));
    engine.Step();

    auto started = Clock::now();
    Http::Install(std::make_unique<ScriptedHttp>());  // shuts the curl service down and destroys it
    double took = std::chrono::duration<double>(Clock::now() - started).count();

    EXPECT_GE(took, CurlHttp::kShutdownGraceSeconds - 0.1);
    EXPECT_LT(took, CurlHttp::kShutdownGraceSeconds + 0.5);
    for (const auto& request : requests) {
        EXPECT_EQ(request->result(), HttpResult::ConnectionError);
        EXPECT_EQ(request->errorText(), "the HTTP service was shut down");
    }
}

}  // namespace
