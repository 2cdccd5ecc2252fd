/*
 * Replaces the real application with a settable language and an in-memory list. Launch appends
 * each address it is given, and a test reads them back through openedUrls.
 */
#pragma once
// The application in headless runs and tests: opened addresses are recorded, not opened.
#include "engine/platform/Application.h"

#include <vector>

namespace wisp {

class HeadlessApplication : public Application {
public:
    explicit HeadlessApplication(ApplicationOptions options = {}, SystemLanguage language = SystemLanguage::English)
        : Application(std::move(options)), _language(language) {}

    std::string platformName() const override { return "Headless"; }
    SystemLanguage systemLanguage() const override { return _language; }
    void SetSystemLanguage(SystemLanguage language) { _language = language; }

    // Oldest first; nothing clears the list, so it covers the object's whole life.
    const std::vector<std::string>& openedUrls() const { return _opened; }

protected:
    // Reports success for every address, even an empty one.
    bool Launch(const std::string& address) override {
        _opened.push_back(address);
        return true;
    }

private:
    SystemLanguage _language;
    std::vector<std::string> _opened;
};

} // namespace wisp
