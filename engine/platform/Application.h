#pragma once
// What the program knows about itself and asks of the system: identity, build kind,
// quitting, opening a web page, the user's language.
#include "engine/platform/Service.h"
#include "engine/platform/SystemLanguage.h"

#include <memory>
#include <string>

namespace wisp {

struct ApplicationOptions {
    std::string identifier = "com.wisprun.game";
    // The store that installed the program; "" when it was not installed by one.
    std::string installerName;
    // Developer build (--dev on the command line).
    bool developerBuild = false;

    // Reads --dev; other arguments are left to their owners.
    static ApplicationOptions FromCommandLine(int argc, const char* const* argv);
};

class Application : public Service {
public:
    static Application& Get() { return ServiceSlot<Application>::Get(); }
    static Application& Install(std::unique_ptr<Application> application) {
        return ServiceSlot<Application>::Install(std::move(application));
    }
    static std::unique_ptr<Application> CreateDefault(); // headless

    explicit Application(ApplicationOptions options = {}) : _options(std::move(options)) {}

    std::string version() const { return WISP_VERSION; }
    const std::string& identifier() const { return _options.identifier; }
    const std::string& installerName() const { return _options.installerName; }
    // A debug build or a developer build; false for a release build as shipped.
    bool isTestBuild() const;
    // Ends the program after the current frame.
    void Quit();
    // Opens an http or https address in the system's browser; other addresses are refused
    // (false, with a warning in the log).
    bool OpenUrl(const std::string& address);

    virtual std::string platformName() const = 0;
    virtual SystemLanguage systemLanguage() const = 0;

protected:
    // Hands an address that passed the checks to the browser.
    virtual bool Launch(const std::string& address) = 0;

private:
    ApplicationOptions _options;
};

} // namespace wisp
