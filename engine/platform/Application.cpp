/*
 * Reads the developer switch, tells test builds from release builds, and checks web addresses
 * before the platform's Launch sees them.
 */
#include "engine/platform/Application.h"

#include "engine/log/Log.h"
#include "engine/platform/WebAddress.h"

#include <string_view>

namespace wisp {

ApplicationOptions ApplicationOptions::FromCommandLine(int argc, const char* const* argv) {
    ApplicationOptions options;
    // Starts at 1 because argv[0] is the program name.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--dev") options.developerBuild = true;
    return options;
}

bool Application::isTestBuild() const {
#ifdef NDEBUG
    // With NDEBUG only --dev makes a test build; without it every build is one.
    return _options.developerBuild;
#else
    return true;
#endif
}

void Application::Quit() { Engine::Get().RequestQuit(); }

bool Application::OpenUrl(const std::string& address) {
    if (std::string problem = WebAddressProblem(address); !problem.empty()) {
        Log::Warning("Not opening \"" + address + "\": " + problem);
        return false;
    }
    return Launch(address);
}

} // namespace wisp
