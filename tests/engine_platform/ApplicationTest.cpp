// Application service: system language from the locale, and what may be opened as a web page.
#include "engine/core/Engine.h"
#include "engine/platform/DesktopApplication.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/platform/WebAddress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace wisp;
namespace fs = std::filesystem;

// Each row fixes one parsing rule. The codesets and modifiers shown don't change the language, a
// hyphen works like an underscore and case is ignored, so "FR" and "es-MX" still resolve. Chinese
// also depends on region or script: zh_CN is simplified, zh_TW, zh_HK and zh-Hant-TW are
// traditional, and bare "zh" stays plain Chinese.
TEST(SystemLanguage, ReadFromLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"de_DE", SystemLanguage::German},
        {"en_US.UTF-8", SystemLanguage::English},
        {"ca_ES.UTF-8@valencia", SystemLanguage::Catalan},
        {"pt_BR.utf8", SystemLanguage::Portuguese},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"he_IL", SystemLanguage::Hebrew},
        {"iw_IL", SystemLanguage::Hebrew},
        {"id_ID", SystemLanguage::Indonesian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"FR", SystemLanguage::French},
        {"es-MX", SystemLanguage::Spanish},
        {"uk_UA.KOI8-U", SystemLanguage::Ukrainian},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    // Both sides are compared as names so that a failure prints readable text, and the streamed
    // locale tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(LanguageName(LanguageFromLocale(c.locale)), LanguageName(c.language)) << c.locale;
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied into a string before the change
    // because the pointer from getenv may not survive setenv. An absent variable is saved as
    // nullopt, which keeps it apart from one that was set to an empty string.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // Undoes the calls newest first, which matters when one name was set twice. In the precedence
    // test LC_ALL is saved first with its original value and then as unset; going backwards unsets
    // it and then restores the original. Forward order would leave it unset.
    ~ScopedEnv() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it)
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// Each step adds a stronger variable and leaves the weaker ones set, so a changed answer proves
// that the new one outranks them.
TEST(SystemLanguage, EnvironmentPrecedenceIsAllThenMessagesThenLang) {
    ScopedEnv env;
    // The machine running the test may have these two set, and either would hide LANG.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "it_IT.UTF-8");
    EXPECT_EQ(LanguageFromEnvironment(), SystemLanguage::Italian);
    env.Set("LC_MESSAGES", "ja_JP.UTF-8");
    EXPECT_EQ(LanguageFromEnvironment(), SystemLanguage::Japanese);
    env.Set("LC_ALL", "ko_KR.UTF-8");
    EXPECT_EQ(LanguageFromEnvironment(), SystemLanguage::Korean);
    EXPECT_EQ(DesktopApplication().systemLanguage(), SystemLanguage::Korean);
}

TEST(WebAddress, OnlyAbsoluteHttpAndHttpsWithAHost) {
    // These pass although the scheme is in capitals, the host is an IP address with a port, or the
    // query holds characters that mean something to a shell. The check is about the form of the
    // address, not about shell quoting.
    for (const char* ok : {"https://wisprun.example/privacy-policy", "http://127.0.0.1:3000/v6/", "HTTPS://EXAMPLE.COM",
                           "https://user@example.com/?q=a;b&c=$(x)"})
        EXPECT_TRUE(IsWebAddress(ok)) << ok;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "intent://scan/#Intent;end",
                            "ftp://example.com", "mailto:a@b.c", "example.com", "/privacy", "--help", "https://",
                            "http:///path", "https://:443/", "https://exa mple.com", "https://example.com/\n", ""})
        EXPECT_FALSE(IsWebAddress(bad)) << bad;
}

TEST(Application, HeadlessRecordsOnlyWebAddresses) {
    // Services live in slots that belong to an engine, so the engine has to exist before Install.
    Engine engine;
    // The downcast holds because Install returns the very object it was given.
    auto& app = static_cast<HeadlessApplication&>(Application::Install(std::make_unique<HeadlessApplication>()));
    EXPECT_TRUE(app.OpenUrl("https://wisprun.example/privacy-policy"));
    EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(app.OpenUrl("javascript:alert(1)"));
    // The list has one entry after three calls, so a refused address is not recorded either.
    EXPECT_EQ(app.openedUrls(), std::vector<std::string>{"https://wisprun.example/privacy-policy"});
}

TEST(Application, IdentityAndQuit) {
    Engine engine;
    // The option with a value comes first, so --dev must still be found after "--seed 4" has been
    // read. The count of 4 includes the program name.
    const char* argv[] = {"wisprun", "--seed", "4", "--dev"};
    Application& app =
        Application::Install(std::make_unique<HeadlessApplication>(ApplicationOptions::FromCommandLine(4, argv)));
    EXPECT_EQ(app.version(), WISP_VERSION);
    EXPECT_EQ(app.identifier(), "com.wisprun.game");
    EXPECT_TRUE(app.isTestBuild());
#ifdef NDEBUG
    EXPECT_FALSE(HeadlessApplication().isTestBuild()); // a release build without --dev is a store build
#endif
    // Quit on the service reaches the engine at once: the request is visible without a Step in
    // between.
    EXPECT_FALSE(engine.quitRequested());
    app.Quit();
    EXPECT_TRUE(engine.quitRequested());
}

// The desktop launcher gets the address as one argument, with no shell in between: a fake
// xdg-open on PATH writes down exactly what it received.
TEST(Application, DesktopHandsTheAddressToXdgOpenWithoutAShell) {
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    fs::path dir = fs::temp_directory_path() / ("wisp-xdg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // This file would appear only if a command embedded in the address were run.
    fs::path marker = dir / "pwned";
    fs::path received = dir / "received";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << received.string() << "'\n";
    }
    // A file made by ofstream has no execute permission. The block above has closed the stream by
    // now, so the script is complete and no longer open for writing, which could make starting it
    // fail.
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    ScopedEnv env;
    // The folder goes in front of the old PATH so that this xdg-open is found before an installed
    // one.
    env.Set("PATH", (dir.string() + ":" + std::getenv("PATH")).c_str());

    Engine engine;
    Application& app = Application::Install(std::make_unique<DesktopApplication>());
    // The semicolon, the $( ) form, the bar and the backticks would each start a command if a
    // shell read this text.
    std::string address = "https://example.com/?a=1;id>" + marker.string() + "&b=$(id>" + marker.string() + ")|`id`";
    EXPECT_FALSE(app.OpenUrl("file://" + marker.string()));
    ASSERT_TRUE(app.OpenUrl(address));
    // The launcher is a separate process, so its output arrives some time after OpenUrl returns.
    // The loop gives up after 500 rounds of 10 ms, about five seconds, and the comparison below
    // then fails on empty text.
    for (int i = 0; i < 500 && !fs::exists(received); ++i) {
        engine.Step(); // reaps the launcher
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The shell creates the output file before printf fills it, so existing does not yet mean
    // complete. The pause gives the write time to finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(received);
    std::string args((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(args, "1|" + address);
    EXPECT_FALSE(fs::exists(marker));
    fs::remove_all(dir);
}

// With no xdg-open to be found on PATH, OpenUrl itself has to return false. No Step runs here, so
// the failure can't be left for a later frame to report.
TEST(Application, DesktopReportsAMissingLauncher) {
    ScopedEnv env;
    env.Set("PATH", "/nonexistent");
    Engine engine;
    Application& app = Application::Install(std::make_unique<DesktopApplication>());
    EXPECT_FALSE(app.OpenUrl("https://example.com/"));
}

} // namespace
