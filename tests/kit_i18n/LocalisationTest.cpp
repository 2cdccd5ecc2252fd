// Localisation with the real kit and content: the language from the device on a fresh install,
// lookups in the stored language, live texts following a change, and the shipped tables.
#include "support/KitFixture.h"

#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "kit/core/AResourcesManager.h"
#include "kit/services/I18nElement.h"
#include "kit/services/I18nManager.h"
#include "kit/services/I18nResourcesManager.h"

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <fstream>
#include <set>

using namespace wisp;

namespace {

class LocalisationTest : public KitFixture {
protected:
    I18nManager& i18n() { return *hub().i18nManager; }

    // A text widget with an element on it, under a canvas.
    Text* Label(const std::string& key) {
        if (!canvas) {
            canvas = Entity::Create("Canvas");
            canvas->AddComponent<RectTransform>();
            canvas->AddComponent<Canvas>();
        }
        Entity* e = Entity::Create(key, canvas);
        e->AddComponent<RectTransform>();
        auto* text = e->AddComponent<Text>();
        text->text = key;
        e->AddComponent<I18nElement>();
        return text;
    }
    Entity* canvas = nullptr;
};

TEST_F(LocalisationTest, DeviceLanguageTable) {
    struct Case {
        SystemLanguage language;
        const char* code;
    };
    const Case cases[] = {{SystemLanguage::Catalan, "ES"},       {SystemLanguage::Basque, "ES"},
                          {SystemLanguage::Spanish, "ES"},       {SystemLanguage::Ukrainian, "RU"},
                          {SystemLanguage::Belarusian, "RU"},    {SystemLanguage::ChineseTraditional, "ZH"},
                          {SystemLanguage::Hebrew, "IW"},        {SystemLanguage::Indonesian, "IN"},
                          {SystemLanguage::SerboCroatian, "SH"}, {SystemLanguage::Portuguese, "PT"},
                          {SystemLanguage::Hindi, "EN"},         {SystemLanguage::English, "EN"},
                          {SystemLanguage::Unknown, "EN"}};
    for (const Case& c : cases) EXPECT_EQ(I18nManager::LanguageCode(c.language), c.code) << LanguageName(c.language);
}

TEST_F(LocalisationTest, FreshInstallTakesTheDeviceLanguageOnce) {
    Launch({.language = SystemLanguage::Catalan});
    EXPECT_TRUE(data().HasLanguage());
    EXPECT_EQ(data().GetLanguage(), "ES");
    EXPECT_EQ(i18n().GetLanguage(), "ES");
    EXPECT_EQ(i18n().GetString("PLAY"), "JUGAR");

    // Later launches keep the stored language whatever the device says.
    Relaunch({.language = SystemLanguage::German});
    EXPECT_EQ(i18n().GetLanguage(), "ES");
}

TEST_F(LocalisationTest, StoredLanguageWithoutATableShowsKeys) {
    Launch();
    data().SetLanguage("XX");
    LogCapture log;
    EXPECT_EQ(i18n().GetLanguage(), "EN");
    EXPECT_EQ(i18n().GetString("PLAY"), "PLAY");
    EXPECT_EQ(i18n().GetString("SETTINGS"), "SETTINGS");
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Couldn't find"));
    EXPECT_TRUE(i18n().GetCurrentSprite());  // the English flag
}

TEST_F(LocalisationTest, MissingKeyShowsTheKeyAndLogsIt) {
    Launch({.language = SystemLanguage::French});
    LogCapture log;
    EXPECT_EQ(i18n().GetString("NOPE"), "NOPE");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[KSManager.i18nManager] Couldn't find the FR translation for \"NOPE\""));
}

TEST_F(LocalisationTest, SetLanguageRefreshesEveryLiveTextThenNotifiesOnce) {
    Launch();
    Text* play = Label("PLAY");
    Text* music = Label("MUSIC");  // a kit text, from the base table
    Text* gone = Label("NEXT");
    EXPECT_EQ(play->text, "PLAY");
    EXPECT_EQ(music->text, "Music");
    DestroyImmediate(&gone->entity());

    int changes = 0;
    std::string seenByListener;
    i18n().onChange.Add([&] {
        ++changes;
        seenByListener = play->text;
    });
    i18n().SetLanguage("DE");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seenByListener, "SPIELEN");  // texts are refreshed before listeners run
    EXPECT_EQ(music->text, "Musik");
    EXPECT_EQ(data().GetLanguage(), "DE");
    EXPECT_EQ(i18n().GetCurrentSprite(), i18n().GetLangSprite("DE"));

    // An element created later starts in the current language.
    EXPECT_EQ(Label("RETRY")->text, "NOCHMAL");
}

TEST_F(LocalisationTest, ElementWithoutATextReportsIt) {
    Launch();
    LogCapture log;
    Entity::Create("bare")->AddComponent<I18nElement>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Text component not found for translation"));
    i18n().SetLanguage("FR");  // nothing registered for it
}

// Every shipped language has the same keys as English in both of its tables, and a flag.
TEST_F(LocalisationTest, ShippedTablesAreComplete) {
    auto keys = [](const std::string& path) {
        std::set<std::string> out;
        auto asset = Resources::Load<TextAsset>(path);
        if (!asset) return out;
        nlohmann::json table = nlohmann::json::parse(asset->text);
        for (auto& [key, value] : table.items()) {
            EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << path << " " << key;
            out.insert(key);
        }
        return out;
    };
    const auto gameKeys = keys("I18n/EN"), kitKeys = keys("I18nBase/EN");
    EXPECT_TRUE(gameKeys.count("BEST"));
    auto tables = ks::AResourcesManager::LoadDictionary<TextAsset>("I18n");
    EXPECT_GE(tables.size(), 8u);
    for (const char* code : {"EN", "FR", "ES", "DE", "IT", "PT"}) EXPECT_TRUE(tables.count(code)) << code;
    for (const auto& [code, table] : tables) {
        SCOPED_TRACE(code);
        EXPECT_EQ(code.size(), 2u);
        EXPECT_EQ(keys("I18n/" + code), gameKeys);
        EXPECT_EQ(keys("I18nBase/" + code), kitKeys);
        auto flag = Resources::Load<Sprite>("Sprites/I18n/" + code);
        ASSERT_TRUE(flag);
        EXPECT_GT(flag->rect().width, flag->rect().height);
    }
}

// The loader on its own, over a scratch content folder.
class TableLoadingTest : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("wisp-i18n-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        Write("I18n/FR.json", R"({"PLAY": "JOUER", "BACK": "RETOUR", "BLANK": ""})");
        Write("I18nBase/FR.json", R"({"BACK": "ARRIÈRE", "SOUND": "Sons"})");
        Write("I18n/DE.json", R"({"PLAY": "SPIELEN", "COUNT": 3})");
        Write("I18n/NONE.json", "{}");
        Write("I18n/BROKEN.json", "[1, 2]");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot(WISP_CONTENT_DIR);
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    I18nResourcesManager& Load() { return *Entity::Create("i18n")->AddComponent<I18nResourcesManager>(); }

    Engine engine;
    std::filesystem::path root;
};

TEST_F(TableLoadingTest, BaseTablesFillInWhatTheGameLacks) {
    LogCapture log;
    auto& tables = Load();
    EXPECT_EQ(tables.GetString("PLAY", "FR"), "JOUER");
    EXPECT_EQ(tables.GetString("BACK", "FR"), "RETOUR");  // the game's text wins
    EXPECT_EQ(tables.GetString("SOUND", "FR"), "Sons");   // only in the base table
    EXPECT_EQ(tables.GetString("SOUND", "DE"), "SOUND");  // German has no base table
    EXPECT_EQ(tables.GetString("BLANK", "FR"), "");
    // Broken entries and tables are reported and left out.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"COUNT\" is not a text"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "I18n/BROKEN is not a JSON object"));
    EXPECT_FALSE(tables.GetStrings("BROKEN"));
    EXPECT_EQ(tables.i18ns.size(), 3u);
    // An empty table answers with the key, silently; so does a language without a table.
    log.Clear();
    EXPECT_EQ(tables.GetString("PLAY", "NONE"), "PLAY");
    EXPECT_EQ(tables.GetString("PLAY", "XX"), "PLAY");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
