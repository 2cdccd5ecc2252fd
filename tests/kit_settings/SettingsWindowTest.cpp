// The settings window as the player uses it: switches and sliders that follow each other and
// store what they show, the language page, the privacy button, the version line and its hidden
// double tap, and a layout that fits a phone and a small window.
#include "SettingsFixture.h"

#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "kit/audio/SoundManager.h"
#include "kit/core/ADataManager.h"
#include "kit/services/I18nManager.h"
#include "kit/services/I18nResourcesManager.h"
#include "kit/settings/LangSelector.h"

using namespace wisp;

namespace {

// Works the settings window through element paths and checks each gesture in several places: the
// widget, the stored data, and the sound, haptic or ad service behind it. Tests launch the kit,
// open the window and inject input, and Relaunch starts the kit again on the same stored data to
// see what start-up makes of it. Row visibility is settled in Init, so it is tested on fresh
// copies of the template, not on the running window. The start-up pass that draws the window off
// screen affects tests that look at the first frames.
const std::string kRows = "Panel/Buttons/PanelBts/";

class SettingsWindowTest : public SettingsFixture {
protected:
    Toggle& Switch(const std::string& row) { return *W(kRows + row + "/Switch")->GetComponent<Toggle>(); }
    Slider& SliderOf(const std::string& row) { return *W(kRows + row + "/Slider")->GetComponent<Slider>(); }
    // The vibration row is itself the toggle, while the sound rows hold theirs in a "Switch"
    // child.
    Toggle& Vibration() { return *W(kRows + "Vibration")->GetComponent<Toggle>(); }
    // Reads the alpha as drawn, because the On and Off marks show the state by their opacity: 1 is
    // visible, 0 is not.
    float MarkAlpha(const std::string& path) { return W(path)->GetComponent<Image>()->renderAlpha(); }

    // Another window from the same template, set up now (after changing what Init reads).
    SettingsWindow& FreshWindow() {
        // Init is called by hand, so the copy reads the configuration and language tables as they
        // are at this moment.
        Entity* copy = Instantiate(*Resources::Load<Template>("Kit/SettingsWindow"));
        auto* fresh = copy->GetComponent<SettingsWindow>();
        fresh->Init();
        return *fresh;
    }
};

TEST_F(SettingsWindowTest, StartsHiddenAndInitStoresNothing) {
    // Has to exist before Launch, or errors logged while the kit starts would be missed.
    LogCapture log;
    Launch();
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    EXPECT_FALSE(window().entity().activeSelf());
    // Filling the widgets in Init must not run their store handlers. If it did, a default would be
    // saved as though the player had chosen it.
    for (const std::string& key :
         {KSDataManager::VIBRATION, KSDataManager::SOUNDEFFECT, KSDataManager::SOUNDEFFECT_VOLUME,
          KSDataManager::SOUNDMUSIC, KSDataManager::SOUNDMUSIC_VOLUME})
        EXPECT_FALSE(ks::ADataManager::HasKey(key)) << key;

    Open();
    EXPECT_TRUE(Switch("SoundEffects").isOn());
    // The slider runs from 0 to 10 and the volume from 0 to 1, so full volume shows as 10.
    EXPECT_FLOAT_EQ(SliderOf("SoundEffects").value(), 10);
    EXPECT_TRUE(Vibration().isOn());
    EXPECT_FLOAT_EQ(MarkAlpha(kRows + "Vibration/Switch/On"), 1);  // the switch shows its state
    // Setting the vibration switch from code gives no pulse; only a tap does.
    EXPECT_TRUE(haptics->played().empty());
    // Opening the window and running a few frames must not write the default volume either.
    engine->RunFrames(3);
    EXPECT_FALSE(ks::ADataManager::HasKey(KSDataManager::SOUNDEFFECT_VOLUME));
}

TEST_F(SettingsWindowTest, SliderShowsAndStoresTheVolume) {
    Launch();
    // Stored behind the window's back, so a relaunch is needed for the window to pick the value up
    // at start.
    data().SetSoundEffectVolume(0.4f);
    Relaunch();
    Open();
    EXPECT_FLOAT_EQ(SliderOf("SoundEffects").value(), 4);
    // Drags from 40% to 70% of the slider: it moves from 4 to 7 and 0.7 is stored.
    Drag(W(kRows + "SoundEffects/Slider"), 0.4f, 0.7f);
    EXPECT_FLOAT_EQ(SliderOf("SoundEffects").value(), 7);
    EXPECT_FLOAT_EQ(data().GetSoundEffectVolume(), 0.7f);
    EXPECT_TRUE(hub().soundManager->AreEffectsEnabled());
}

TEST_F(SettingsWindowTest, SwitchAndSliderFollowEachOther) {
    Launch();
    Open();
    // Music off: the slider drops to 0 and a zero volume is stored; on again gives full volume.
    Tap(W(kRows + "SoundMusic/Switch"));
    EXPECT_FALSE(Switch("SoundMusic").isOn());
    EXPECT_FLOAT_EQ(SliderOf("SoundMusic").value(), 0);
    EXPECT_FALSE(data().GetSoundMusic());
    EXPECT_FLOAT_EQ(data().GetSoundMusicVolume(), 0);
    EXPECT_FLOAT_EQ(MarkAlpha(kRows + "SoundMusic/Switch/Off"), 1);
    // The volume from before switching off is not remembered: 0 becomes 1 in the store and 10 on
    // the slider.
    Tap(W(kRows + "SoundMusic/Switch"));
    EXPECT_TRUE(data().GetSoundMusic());
    EXPECT_FLOAT_EQ(data().GetSoundMusicVolume(), 1);
    EXPECT_FLOAT_EQ(SliderOf("SoundMusic").value(), 10);

    // Effects slider to 0 switches effects off; raising it again switches on at that volume.
    Drag(W(kRows + "SoundEffects/Slider"), 0.5f, 0);
    EXPECT_FALSE(Switch("SoundEffects").isOn());
    EXPECT_FALSE(data().GetSoundEffect());
    EXPECT_FLOAT_EQ(data().GetSoundEffectVolume(), 0);
    // Raising the slider turns the switch on, but the switch's own jump to full volume must not
    // follow: the slider stays at 3 and 0.3 is stored.
    Drag(W(kRows + "SoundEffects/Slider"), 0, 0.3f);
    EXPECT_TRUE(Switch("SoundEffects").isOn());
    EXPECT_FLOAT_EQ(SliderOf("SoundEffects").value(), 3);
    EXPECT_FLOAT_EQ(data().GetSoundEffectVolume(), 0.3f);
    EXPECT_TRUE(hub().soundManager->CanEffects());
}

TEST_F(SettingsWindowTest, VibrationSwitchStoresAndPulsesWhenOn) {
    Launch();
    Open();
    Tap(W(kRows + "Vibration"));
    EXPECT_FALSE(data().GetVibration());
    EXPECT_TRUE(haptics->played().empty());  // switched off: the pulse is silenced
    EXPECT_FLOAT_EQ(MarkAlpha(kRows + "Vibration/Switch/On"), 0);
    Tap(W(kRows + "Vibration"));
    EXPECT_TRUE(data().GetVibration());
    // Two taps, one pulse: it comes from the second tap, once the new state is on.
    ASSERT_EQ(haptics->played().size(), 1u);
    EXPECT_EQ(haptics->played()[0].preset, HapticPreset::LightImpact);
    EXPECT_FLOAT_EQ(MarkAlpha(kRows + "Vibration/Switch/On"), 1);
}

TEST_F(SettingsWindowTest, RowsFollowTheConfigurationAndTheLanguageCount) {
    Launch();
    KSConfig& config = *hub().ksConfig;
    auto& tables = hub().i18nManager->i18NResourcesManager->i18ns;
    // A copy, because the loop empties the live tables and refills them from here for each case.
    const auto allTables = tables;
    struct Case {
        bool vibration, effects, music;
        std::vector<std::string> languages;
        bool panelShown;
    };
    // The button panel shows when at least one switch is configured or there is more than one
    // language. The last case has no language at all and must behave like the first.
    const Case cases[] = {
        {false, false, false, {"EN"}, false}, {true, false, false, {"EN"}, true},
        {false, true, false, {"EN"}, true},   {false, false, false, {"EN", "FR"}, true},
        {false, false, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vibration << c.effects << c.music << " " << c.languages.size());
        config.Vibration = c.vibration;
        config.SoundEffect = c.effects;
        config.SoundMusic = c.music;
        tables.clear();
        for (const std::string& code : c.languages) tables[code] = allTables.at(code);
        // Created only after the configuration and tables are changed, since Init decides which
        // rows show.
        SettingsWindow& fresh = FreshWindow();
        EXPECT_EQ(fresh.panelBts->activeSelf(), c.panelShown);
        EXPECT_EQ(fresh.bVibration->entity().activeSelf(), c.vibration);
        EXPECT_EQ(fresh.soundEffectsParent->activeSelf(), c.effects);
        EXPECT_EQ(fresh.soundMusicParent->activeSelf(), c.music);
        EXPECT_EQ(fresh.bLang->entity().activeSelf(), c.languages.size() > 1);
        // The template entry stays even with no language, so there is at least one. For EN and FR
        // there are 2 entries, and the content holds 2 + 2 = 4 children.
        size_t entries = c.languages.size() > 1 ? c.languages.size() : 1;
        EXPECT_EQ(fresh.langSelectors.size(), entries);
        // The page's title and back button stay; every entry sits beside them.
        EXPECT_EQ(fresh.langsContent->children().size(), entries + 2);
    }
}

TEST_F(SettingsWindowTest, LanguagePageSwitchesTheLanguage) {
    Launch();
    Open();
    // The same entry objects are used before and after the language change, which is why the
    // French entry can later be compared by pointer.
    auto& entries = window().langSelectors;
    ASSERT_EQ(entries.size(), hub().i18nManager->i18NResourcesManager->i18ns.size());
    EXPECT_EQ(entries[0]->lang(), "EN");  // the template entry itself
    EXPECT_EQ(W("Panel/Buttons/Title")->GetComponent<Text>()->text, "SETTINGS");

    // The page has its own title and marks the current language only.
    Tap(W(kRows + "Language"));
    EXPECT_FALSE(W("Panel/Buttons")->activeSelf());
    EXPECT_TRUE(W("Panel/Langs")->activeSelf());
    EXPECT_EQ(W("Panel/Langs/Title")->GetComponent<Text>()->text, "LANGUAGE");
    LangSelector* french = nullptr;
    for (auto& entry : entries) {
        if (entry->lang() == "FR") french = entry.Get();
        EXPECT_EQ(entry->current->activeSelf(), entry->lang() == "EN") << entry->lang();
    }
    // Stops here if no entry carries FR, since the lines below dereference the pointer.
    ASSERT_TRUE(french);
    EXPECT_EQ(french->icon->sprite, hub().i18nManager->GetLangSprite("FR"));
    engine->Step();  // the page lays its entries out
    // One tap does three things: it stores the language, returns to the main page and rewrites the
    // visible texts without a relaunch.
    Tap(&french->entity());
    EXPECT_EQ(data().GetLanguage(), "FR");
    EXPECT_TRUE(W("Panel/Buttons")->activeSelf());
    EXPECT_FALSE(W("Panel/Langs")->activeSelf());
    EXPECT_EQ(window().iLang->sprite, hub().i18nManager->GetLangSprite("FR"));
    EXPECT_EQ(W("Panel/Buttons/Title")->GetComponent<Text>()->text, "PARAMÈTRES");
    EXPECT_EQ(W(kRows + "SoundMusic/Label")->GetComponent<Text>()->text, "Musique");

    // Back on the page: the mark moved to French; its back button leaves the language as is.
    Tap(W(kRows + "Language"));
    EXPECT_EQ(W("Panel/Langs/Title")->GetComponent<Text>()->text, "LANGUE");
    for (auto& entry : entries) EXPECT_EQ(entry->current->activeSelf(), entry.Get() == french) << entry->lang();
    Tap(W("Panel/Langs/Back"));
    EXPECT_TRUE(W("Panel/Buttons")->activeSelf());
    EXPECT_FALSE(W("Panel/Langs")->activeSelf());
    EXPECT_EQ(data().GetLanguage(), "FR");

    // Reopening the window starts on the main page.
    Tap(W(kRows + "Language"));
    // The close button works from the language page too, so the window is closed here with that
    // page still showing.
    Tap(W("Panel/Close"));
    EXPECT_FALSE(window().entity().activeSelf());
    Open();
    EXPECT_TRUE(W("Panel/Buttons")->activeSelf());
    EXPECT_FALSE(W("Panel/Langs")->activeSelf());
}

TEST_F(SettingsWindowTest, MusicSwitchedOffStaysSilentThroughPauseResumeAndAds) {
    Launch();
    SoundManager& sound = *hub().soundManager;
    sound.PlayMusic("Theme", 1);
    engine->Step();
    // Held for the whole test: the same source must fall silent and later play again, with no
    // second PlayMusic call.
    AudioSource& music = *sound.GetMusicAudiosource();
    ASSERT_TRUE(music.isPlaying());
    Open();
    Tap(W(kRows + "SoundMusic/Switch"));
    EXPECT_FALSE(music.isPlaying());
    // Returning from the background must not restart music that the player switched off.
    engine->SetApplicationPaused(true);
    engine->Step();
    engine->SetApplicationPaused(false);
    engine->Step();
    sound.UnPauseMusic();  // what the end of a full-screen ad does
    // A volume of -1 re-applies the current one without storing anything, and that must not start
    // playback either.
    sound.SetMusicVolume(-1);
    engine->Step();
    EXPECT_FALSE(music.isPlaying());
    Tap(W(kRows + "SoundMusic/Switch"));
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(SettingsWindowTest, BackKeyClosesWhatIsOnTop) {
    // Press and release fall in separate frames, so each call is one complete key press and the
    // next call is seen as a new one.
    auto back = [&] {
        InputSystem::InjectKeyDown(Key::Escape);
        engine->Step();
        InputSystem::InjectKeyUp(Key::Escape);
        engine->Step();
    };
    Launch();
    // Lets the off-screen drawing at start finish, because the window is active for a moment
    // during it and the check below would not be about the key.
    engine->RunFrames(5);
    back();  // nothing open: nothing happens
    EXPECT_FALSE(window().entity().activeSelf());

    Open();
    // Each press undoes one level: first the language page, then the window.
    Tap(W(kRows + "Language"));
    back();
    EXPECT_TRUE(window().entity().activeSelf());
    EXPECT_TRUE(W("Panel/Buttons")->activeSelf());
    EXPECT_FALSE(W("Panel/Langs")->activeSelf());
    back();
    EXPECT_FALSE(window().entity().activeSelf());

    // The debug window's editor, then the debug window, then the settings window.
    data().SetDebugWindowOpened(true);
    OpenDebugWindow();
    // Relies on this being the last entry of the list. A new entry after it would be tapped
    // instead.
    Tap(W("DebugWindow/Cheats/List")->children().back());  // "Change Timescale"
    ASSERT_TRUE(debugWindow().customInputWindow->activeSelf());
    back();
    EXPECT_FALSE(debugWindow().customInputWindow->activeSelf());
    EXPECT_TRUE(debugWindow().entity().activeSelf());
    back();
    EXPECT_FALSE(debugWindow().entity().activeSelf());
    EXPECT_TRUE(window().entity().activeSelf());
    back();
    EXPECT_FALSE(window().entity().activeSelf());
}

TEST_F(SettingsWindowTest, DrawnOnceOffScreenAtStartThenHidden) {
    Launch();
    const float width = float(wisp::Device::Get().screenSize().width);
    // True when the panel's left edge lies past the right edge of the screen, so no part of it can
    // be seen.
    auto offScreen = [&] { return W("Panel")->GetComponent<RectTransform>()->ScreenRect().min.x > width; };
    std::vector<std::string> pages;
    for (int frame = 0; frame < 4; ++frame) {
        engine->Step();
        // Hidden frames are skipped, so the test does not fix on which of the four frames the
        // drawing happens, only on what is drawn.
        if (!window().entity().activeSelf()) continue;
        EXPECT_TRUE(offScreen());
        pages.push_back(W("Panel/Langs")->activeSelf() ? "languages" : "main");
    }
    // Each page is drawn for exactly one frame, main first. A longer pass would add entries to
    // this list.
    EXPECT_EQ(pages, (std::vector<std::string>{"main", "languages"}));
    EXPECT_FALSE(window().entity().activeSelf());
    Open();
    EXPECT_FALSE(offScreen());

    // Opened while it is being drawn off screen, the window simply opens, and stays.
    Relaunch();
    // One frame after the relaunch the pass is under way. The assertion below makes sure of it, or
    // the rest would test an ordinary opening.
    engine->Step();
    ASSERT_TRUE(window().entity().activeSelf());
    Open();
    // Enough frames for the rest of the pass to run out. It must neither hide the opened window
    // nor flip it to the language page.
    engine->RunFrames(3);
    EXPECT_TRUE(window().entity().activeSelf());
    EXPECT_TRUE(W("Panel/Buttons")->activeSelf());
    EXPECT_FALSE(offScreen());
}

TEST_F(SettingsWindowTest, CloseButtonsAndThePanelItself) {
    Launch();
    Open();
    Tap(W("Panel"));  // the panel's own background closes nothing
    EXPECT_TRUE(window().entity().activeSelf());
    Tap(W("Panel/Close"));
    EXPECT_FALSE(window().entity().activeSelf());
    Open();
    // A fixed screen point, so it holds only while the default screen and the panel's size leave
    // the background free there.
    InputSystem::InjectClick(540, 60);  // the dark background below the panel
    engine->Step();
    EXPECT_FALSE(window().entity().activeSelf());
}

TEST_F(SettingsWindowTest, PrivacyButtonOpensTheConsentFormOrThePrivacyPage) {
    Launch();
    // The cast gives access to the local network's settings and overlay. With another network type
    // it throws and the test fails.
    auto& ads = dynamic_cast<LocalAdNetwork&>(AdNetwork::Get());
    Open();
    // Changed with the window already open: the choice between form and page is made at the tap,
    // not in Init.
    ads.settings().configuration.consentGeography = ConsentGeography::Gdpr;
    Tap(W("Panel/Buttons/Privacy"));
    EXPECT_TRUE(ads.overlay().consentForm);
    EXPECT_TRUE(application->openedUrls().empty());
    // The form has to be answered first, so that the second half starts with none on screen.
    ads.AnswerConsentForm(true);

    ads.settings().configuration.consentGeography = ConsentGeography::Other;
    Tap(W("Panel/Buttons/Privacy"));
    EXPECT_FALSE(ads.overlay().consentForm);
    // Exactly one address in total, so the consent branch above opened none.
    ASSERT_EQ(application->openedUrls().size(), 1u);
    EXPECT_EQ(application->openedUrls()[0], hub().ksConfig->DataPrivacyUrl);
}

TEST_F(SettingsWindowTest, VersionLine) {
    Launch();
    // The kit version is written out here and has to change together with the one the window
    // shows.
    const std::string base = "v" + Application::Get().version() + "  sdk2.15.0";
    EXPECT_EQ(window().tVersion->text, base + " (1-control)");
    data().SetPlayerSample("");  // a draw that fell past the last sample
    Relaunch();
    // Without a sample the bracketed part is dropped, not shown empty.
    EXPECT_EQ(window().tVersion->text, base);
    // The forced sample wins over the stored one, which the lines above left blank.
    Relaunch({}, [](KSConfig& config) {
        config.ABSamples = {"a", "b"};
        config.ABForcedSample = "b";
    });
    EXPECT_EQ(window().tVersion->text, base + " (1-b)");
}

TEST_F(SettingsWindowTest, TwoQuickTapsOnTheVersionOpenTheDebugWindow) {
    struct Case {
        double gap;
        bool opens;
    };
    // One gap on each side of the limit: 0.25 s counts as a double tap, 0.35 s does not.
    for (Case c : {Case{0.25, true}, Case{0.35, false}}) {
        SCOPED_TRACE(c.gap);
        // Each case gets its own launch, so the debug window opened by the first cannot affect the
        // second.
        Launch();
        Open();
        engine->Step(0.5);
        Entity* version = W("Panel/Buttons/Version");
        TapAfter(version, 1.0 / 60);
        EXPECT_FALSE(debugWindow().entity().activeSelf());
        // The frame of the second tap is made as long as the gap, and so the gap is the time
        // between the two taps.
        TapAfter(version, c.gap);
        EXPECT_EQ(debugWindow().entity().activeSelf(), c.opens);
        if (c.opens) {
            EXPECT_TRUE(debugWindow().pwdPopup->activeSelf());  // a fresh device asks for the code
        }
    }
}

TEST_F(SettingsWindowTest, CanvasMatchesWidthOnPortraitAndBlendsOnLandscape) {
    Launch();
    EXPECT_FLOAT_EQ(window().GetComponent<CanvasScaler>()->matchWidthOrHeight, 0);
    // A match of 0 follows the width alone; 0.69 brings the height in as well.
    Relaunch({.width = 2340, .height = 1080});
    EXPECT_FLOAT_EQ(window().GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.69f);
}

// On a phone, a small screen and a landscape one every page keeps its texts on screen at a
// readable size, and no two of the controls in reach overlap.
TEST_F(SettingsWindowTest, PagesFitAndStayReadable) {
    struct Screen {
        int width, height;
        float minTextPixels;
    };
    // The text limit shrinks with the screen: 30 pixels at a width of 1080 and 10 at 360 are the
    // same share, 1/36.
    for (Screen screen : {Screen{1080, 2340, 30}, Screen{360, 780, 10}, Screen{2340, 1080, 12}}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        // One sample is configured so that the chooser button is enabled and its page can be
        // checked too.
        Launch({.width = screen.width, .height = screen.height}, [](KSConfig& config) { config.ABSamples = {"a"}; });
        data().SetDebugWindowOpened(true);
        Open();
        // Steps a frame so the page is laid out, then makes two passes: over the drawn texts, and
        // over the controls that a tap can reach.
        auto check = [&](const char* page, size_t controlsInReach) {
            SCOPED_TRACE(page);
            engine->Step();
            Rect bounds{{0, 0}, {float(screen.width), float(screen.height)}};
            std::vector<Rect> controls;
            for (const UIDrawItem& item : UISystem::Get().BuildDrawList()) {
                if (item.kind != UIDrawItem::Kind::Text || item.text.empty()) continue;
                EXPECT_GE(item.fontSize, screen.minTextPixels) << item.text;
                // Both rectangles are axis-aligned, so two opposite corners inside the screen mean
                // the whole text is inside.
                EXPECT_TRUE(bounds.Contains(item.rect.min) && bounds.Contains(item.rect.max)) << item.text;
            }
            for (Selectable* widget : engine->FindObjectsOfType<Selectable>()) {
                Rect r = widget->GetComponent<RectTransform>()->ScreenRect();
                // Asks what a tap on the widget's centre would hit. Anything else on top, or a
                // hidden page, takes it out of the comparison.
                if (UISystem::Get().WidgetAt(r.center()) != widget) continue;  // covered, or not in play
                // Compares only with controls collected so far, so each pair is tested once. The
                // comparisons are strict, so controls that merely touch do not overlap: an edge at
                // 100 against one at 100 passes.
                for (const Rect& other : controls)
                    EXPECT_FALSE(r.min.x < other.max.x && other.min.x < r.max.x && r.min.y < other.max.y &&
                                 other.min.y < r.max.y)
                        << widget->entity().name();
                controls.push_back(r);
            }
            // The loop skips unreachable controls silently, so the exact count is what catches one
            // that is covered or gone. Adding a control to a page means changing its number.
            EXPECT_EQ(controls.size(), controlsInReach);
        };
        check("main", 9);
        Tap(W(kRows + "Language"));
        check("languages", 12);  // the flags, the back and close buttons
        // Choosing a language leads back to the main page, where the version line can be tapped.
        Tap(&window().langSelectors[0]->entity());
        TapAfter(W("Panel/Buttons/Version"), 0.1);
        TapAfter(W("Panel/Buttons/Version"), 0.1);
        check("debug buttons", 5);
        Tap(W("DebugWindow/Cheats/List/ChooseAB"));
        check("sample chooser", 3);
    }
}

}  // namespace
