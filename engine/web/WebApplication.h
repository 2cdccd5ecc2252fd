#pragma once
// The application in a browser tab: the language is the browser's, and web addresses open in a
// new tab that cannot reach back into the game's page.
#include "engine/platform/Application.h"

namespace wisp {

class WebApplication : public Application {
public:
    explicit WebApplication(ApplicationOptions options = {}) : Application(std::move(options)) {}

    std::string platformName() const override { return "WebGL"; }
    SystemLanguage systemLanguage() const override;

    // A browser tag ("pt-BR", "zh-Hant-TW") as the system language.
    static SystemLanguage LanguageFromTag(std::string_view tag);

protected:
    bool Launch(const std::string& address) override;
};

}  // namespace wisp
