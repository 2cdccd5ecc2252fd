// A hub template with a manager taken out: the start-up names what is missing and the kit runs
// without it, through ads, game reports, the settings screen and sessions; without its store
// or its configuration the kit does not start, and the content checker rejects all of these.
#include "support/KitFixture.h"

#include "engine/content/ContentChecker.h"
#include "engine/log/Log.h"
#include "kit/ads/AdsManager.h"
#include "kit/audio/SoundManager.h"
#include "kit/audio/VibrationManager.h"
#include "kit/settings/SettingsWindow.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace wisp;
namespace fs = std::filesystem;

namespace {

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

}  // namespace

class MissingManagerTest : public KitFixture {
protected:
    // Works on a private copy of the content, so taking managers out leaves the shipped template
    // alone. The base SetUp runs first, before its folder is used for the copy.
    void SetUp() override {
        KitFixture::SetUp();
        _previousRoot = Resources::Root();
        content = folder / "content";
        fs::copy(_previousRoot, content, fs::copy_options::recursive);
        Resources::SetRoot(content);
        hubTemplate = ReadJson(content / "KSManager.template.json");
    }
    // Undoes SetUp in reverse: the kit quits while its own content is still the root, then the old
    // root returns, and the base fixture cleans up last.
    void TearDown() override {
        Quit();
        Resources::SetRoot(_previousRoot);
        KitFixture::TearDown();
    }
    void WriteHub() { std::ofstream(content / "KSManager.template.json") << hubTemplate.dump(1); }
    // Takes out the first child with this name and saves the template. Returning straight after
    // the erase matters, as the loop's index no longer fits the shortened list.
    void RemoveChild(const std::string& name) {
        auto& children = hubTemplate["children"];
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i]["name"] == name) {
                children.erase(i);
                WriteHub();
                return;
            }
        // FAIL leaves only this helper. The test is marked as failed but its caller carries on
        // with the template unchanged.
        FAIL() << "no hub child " << name;
    }
    bool CheckerMentions(const std::string& text) {
        for (const ContentError& e : ContentChecker::CheckFolder(content))
            if (e.ToString().find(text) != std::string::npos) return true;
        return false;
    }
    // Steps with a fixed frame time, so waits do not depend on the machine: 90 frames are 1.5
    // seconds of engine time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60.0);
    }

    fs::path content;
    nlohmann::json hubTemplate;

private:
    fs::path _previousRoot;
};

TEST_F(MissingManagerTest, EachServiceManagerCanBeMissingAndTheKitRunsWithout) {
    const char* optional[] = {"SoundManager",
                              "VibrationManager",
                              "ABTestingManager",
                              "I18nManager",
                              "RequestManager",
                              "AnalyticsManager",
                              "AdsManager",
                              "MmpManager",
                              "SocialManager",
                              "AnalyticsServiceManager",
                              "PushNotificationManager",
                              "SettingManager"};
    const nlohmann::json whole = hubTemplate;
    for (const char* name : optional) {
        SCOPED_TRACE(name);
        // Puts back the managers removed in earlier passes, so exactly one is missing at a time.
        hubTemplate = whole;
        RemoveChild(name);
        // Without this, Start could build the hub from the cached template, which still has the
        // manager.
        Resources::ClearCache();
        LogCapture log;
        KSManager& kit = Start();
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("no active ") + name));
        Frames(90);  // the ad SDK comes up, ads load, the banner shows
        // Compared as a difference further down, because stored games from earlier passes may
        // still be counted.
        int games = data().GetPlayerGameCount();
        kit.OnGameStarted(3);
        // The hub's reference to a removed manager is empty, so direct calls on a manager are
        // guarded here. The calls on the hub and the settings window are not: coping with the gap
        // is their job.
        if (kit.adsManager) kit.adsManager->ShowInterstitial([] {}, -1, true);
        Frames(30);
        kit.OnGameFinished(true, 4.5f);
        SettingsWindow::Open();
        if (kit.soundManager) kit.soundManager->PlayEffect("Win", 1.0f, "", 0.03f);
        if (kit.vibrationManager) kit.vibrationManager->LightImpact(0.03f, "");
        Frames(10);
        engine->SetApplicationPaused(true);  // the session ends and is posted
        engine->SetApplicationPaused(false);
        Frames(10);
        EXPECT_EQ(data().GetPlayerGameCount(), games + 1);
        EXPECT_TRUE(CheckerMentions(std::string("no active ") + name));
        // Ends this pass's hub so that the next Start builds a new one from the changed template.
        Quit();
    }
}

TEST_F(MissingManagerTest, WithoutItsStoreOrItsConfigurationTheKitDoesNotStart) {
    const nlohmann::json whole = hubTemplate;
    RemoveChild("KSDataManager");
    {
        LogCapture log;
        // Called directly because Start returns a reference to the hub, and here there must be
        // none.
        KSBootstrapper::ExecuteKSManager();
        EXPECT_FALSE(KSManager::instance);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "no active KSDataManager"));
    }
    EXPECT_TRUE(CheckerMentions("no active KSDataManager"));

    hubTemplate = whole;
    // Relies on the template root's first component being the one that holds ksConfig. The store
    // is back in place by now, so the missing configuration is the only reason left for not
    // starting.
    hubTemplate["components"][0]["ksConfig"] = nullptr;
    WriteHub();
    Resources::ClearCache();
    LogCapture log;
    KSBootstrapper::ExecuteKSManager();
    EXPECT_FALSE(KSManager::instance);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no configuration"));
    EXPECT_TRUE(CheckerMentions("no configuration"));
}
