#pragma once
// The application on a Linux desktop: the browser is started with xdg-open, without a shell,
// and the language comes from the locale environment.
#include "engine/platform/Application.h"

#include <sys/types.h>
#include <vector>

namespace wisp {

class DesktopApplication : public Application {
public:
    explicit DesktopApplication(ApplicationOptions options = {}) : Application(std::move(options)) {}

    std::string platformName() const override;
    SystemLanguage systemLanguage() const override { return LanguageFromEnvironment(); }

    // Reaps browser launchers that have finished.
    void Poll() override;

protected:
    bool Launch(const std::string& address) override;

private:
    std::vector<pid_t> _launchers;
};

} // namespace wisp
