/*
 * Connects the settings controls to the hub's managers and moves between a main page, a language
 * page and the debug window. Awake takes the hub reference and hides the window, Init loads the
 * stored values into the controls before attaching their listeners, and Prepare then draws both
 * pages off screen. Prepare and Show share the _preparing flag: Show clears it and puts the parts
 * back, so a player's opening wins over the warm-up.
 */
#include "kit/settings/SettingsWindow.h"
#include "engine/content/Reflection.h"

#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "kit/ads/AdsManager.h"
#include "kit/audio/SoundManager.h"
#include "kit/audio/VibrationManager.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/ABTestingManager.h"
#include "kit/services/I18nManager.h"
#include "kit/services/I18nResourcesManager.h"
#include "kit/settings/LangSelector.h"
#include "kit/settings/SettingManager.h"
#include "kit/settings/SettingsDebugWindow.h"

#include <memory>

using namespace wisp;

void SettingsWindow::Awake() {
    ksManager = KSManager::instance;
    entity().SetActive(false);
}

bool SettingsWindow::Open() {
    KSManager* hub = KSManager::instance.Get();
    if (!hub || !hub->settingManager) return false;
    hub->settingManager->Show();
    return true;
}

void SettingsWindow::Show() {
    // Must come first: the parts may still be off screen from an unfinished warm-up.
    EndPreparing();
    entity().SetActive(true);
    ShowMainPage();
}

void SettingsWindow::ShowMainPage() {
    buttonsParent->SetActive(true);
    langsContent->SetActive(false);
}

void SettingsWindow::ShowLanguagePage() {
    buttonsParent->SetActive(false);
    langsContent->SetActive(true);
    // Choosing a language returns to the main page without touching the other entries, so their
    // marks are brought up to date on the next visit.
    for (const Ref<LangSelector>& entry : langSelectors)
        if (entry) entry->Refresh();
}

void SettingsWindow::Back() {
    if (debugWindow->entity().activeSelf())
        debugWindow->Back();
    else if (langsContent->activeSelf())
        ShowMainPage();
    else
        entity().SetActive(false);
}

void SettingsWindow::Update() {
    // During the warm-up the window is active but out of sight, and the key must not act on it.
    if (!_preparing && Input::GetKeyDown(Key::Escape)) Back();
}

Routine SettingsWindow::Prepare() {
    // Not in the hub's first frame, which is long enough already.
    co_await NextFrame{};
    co_await NextFrame{};
    // The player opened the window during the wait, so it is being drawn anyway.
    if (entity().activeSelf()) co_return;
    // The root is the canvas itself: its parts move aside, off the screen's right edge.
    _preparing = true;
    _homePositions.clear();
    // On a screen 1080 wide the shift is 4 * 1080 + 10000 = 14320.
    Vec2 aside(4 * Input::screenSize().x + 10000, 0);
    for (Entity* part : entity().children())
        if (auto* rect = part->GetComponent<RectTransform>()) {
            // The position is saved before the shift, so EndPreparing can restore it exactly
            // instead of subtracting.
            _homePositions.emplace_back(rect, rect->anchoredPosition);
            rect->anchoredPosition += aside;
        }
    entity().SetActive(true);
    ShowMainPage();
    co_await NextFrame{};
    // A cleared flag means Show took over during the frame; going on would change the player's
    // page or hide the window.
    if (!_preparing) co_return;
    ShowLanguagePage();
    co_await NextFrame{};
    if (!_preparing) co_return;
    EndPreparing();
    entity().SetActive(false);
}

void SettingsWindow::EndPreparing() {
    // Does nothing outside a warm-up, which lets Show call it on every opening.
    if (!_preparing) return;
    _preparing = false;
    // A part destroyed in the meantime is skipped.
    for (auto& [rect, position] : _homePositions)
        if (rect) rect->anchoredPosition = position;
    _homePositions.clear();
}

void SettingsWindow::Init() {
    KSManager& hub = *ksManager;
    const KSConfig& config = *hub.ksConfig;

    if (auto* scaler = entity().GetComponentInParent<CanvasScaler>()) {
        // The screen's shape is read once, here; a square screen counts as portrait.
        Vec2 screen = Input::screenSize();
        scaler->matchWidthOrHeight = screen.x > screen.y ? 0.69f : 0.0f;
    }

    // Without a localisation manager there is no language to choose.
    static const std::map<std::string, I18nResourcesManager::Table> kNoTables;
    I18nManager* i18n = hub.i18nManager.Get();
    const auto& tables = i18n && i18n->i18NResourcesManager ? i18n->i18NResourcesManager->i18ns : kNoTables;
    // One language leaves nothing to choose, so the button goes and none of the page is wired.
    bLang->entity().SetActive(tables.size() > 1);
    if (tables.size() >= 2) {
        iLang->sprite = i18n->GetCurrentSprite();
        bLang->onClick.Add(this, &SettingsWindow::ShowLanguagePage);
        if (bLangBack) bLangBack->onClick.Add(this, &SettingsWindow::ShowMainPage);
        // Runs after the entry has set the language, so the current sprite is already the new
        // flag.
        auto onChoose = [this] {
            if (I18nManager* current = ksManager->i18nManager.Get()) iLang->sprite = current->GetCurrentSprite();
            ShowMainPage();
        };
        // The list must hold at least the template entry: at() throws on an empty one.
        LangSelector* entryTemplate = langSelectors.at(0).Get();
        for (const auto& [code, table] : tables) {
            LangSelector* entry = entryTemplate;
            // "EN" takes over the template itself and the other codes get a copy of it: with DE,
            // EN and FR, two copies are made and langSelectors ends with three entries.
            if (code != "EN") {
                entry = Instantiate(entryTemplate->entity(), langsContent.Get())->GetComponent<LangSelector>();
                langSelectors.emplace_back(entry);
            }
            entry->Init(code, onChoose);
        }
    }

    // Closing leaves the page as it is; the next Show goes back to the main page.
    auto hide = [this] { entity().SetActive(false); };
    bClose->onClick.Add(hide);
    bCloseBlackBG->onClick.Add(hide);
    bDataPrivacy->onClick.Add([this] {
        if (AdsManager* ads = ksManager->adsManager.Get()) ads->DisplayGDPR();
    });

    bVibration->entity().SetActive(config.Vibration);
    // Set before the listener is added, so loading the stored value neither saves it again nor
    // sets off a vibration.
    bVibration->SetIsOn(hub.dataManager->GetVibration());
    bVibration->onValueChanged.Add([this](bool on) {
        ksManager->dataManager->SetVibration(on);
        if (VibrationManager* vibration = ksManager->vibrationManager.Get()) vibration->LightImpact(0.03f, "");
    });

    // The sound manager lives as long as the hub: the switches below may keep it.
    SoundManager* sound = hub.soundManager.Get();
    soundEffectsParent->SetActive(config.SoundEffect && sound);
    soundMusicParent->SetActive(config.SoundMusic && sound);
    if (sound) {
        // The controls take the stored state before they are linked; linked first, setting the
        // switch would drive the slider and overwrite the volume. The slider runs to 10 and the
        // volume to 1, so 0.5 shows as 5 and comes back as 5 / 10.
        bSoundEffect->SetIsOn(sound->AreEffectsEnabled());
        sSoundEffect->SetValue(sound->GetEffectsVolume() * 10);
        LinkSwitchAndSlider(
            *bSoundEffect, *sSoundEffect, [sound](bool on) { sound->EnableEffects(on); },
            [sound](float value) { sound->SetEffectsVolume(value / 10); });
        bSoundMusic->SetIsOn(sound->IsMusicEnabled());
        sSoundMusic->SetValue(sound->GetMusicVolume() * 10);
        LinkSwitchAndSlider(
            *bSoundMusic, *sSoundMusic,
            [sound](bool on) {
                // Switched off, the music is paused rather than left playing at volume 0, so nothing
                // (a volume re-applied, a resume) can make it heard again.
                sound->EnableMusic(on);
                sound->CheckStartStopMusic();
            },
            [sound](float value) { sound->SetMusicVolume(value / 10); });
    }

    std::string version = "v" + Application::Get().version() + "  sdk" + KSConfig::VERSION;
    if (ABTestingManager* ab = hub.abTestingManager.Get(); ab && !ab->GetPlayerSample().empty())
        version += " (" + ab->GetPlayerSample() + ")";
    tVersion->text = version;
    bVersion->onClick.Add(this, &SettingsWindow::OnVersionTap);

    // Follows the steps that show or hide these four controls, since it reads their result: with
    // none of them left, the panel goes too. Their own flags are read because the window itself is
    // hidden at this point.
    panelBts->SetActive(soundEffectsParent->activeSelf() || soundMusicParent->activeSelf() ||
                        bVibration->entity().activeSelf() || bLang->entity().activeSelf());

    debugWindow->Init();
}

void SettingsWindow::LinkSwitchAndSlider(Toggle& toggle, Slider& slider, std::function<void(bool)> switchAction,
                                         std::function<void(float)> sliderAction) {
    // While the slider drives the switch, the switch leaves the slider where the player put it:
    // raising it from 0 switches on at the dragged volume instead of jumping to 10.
    auto sliderDriving = std::make_shared<bool>(false);
    // The listeners copy their captures, so the flag sits behind a shared pointer: a plain bool
    // would give each its own.
    Ref<Slider> sliderRef = &slider;
    Ref<Toggle> toggleRef = &toggle;
    toggle.onValueChanged.Add([=](bool on) {
        switchAction(on);
        // A tap on the switch sends the slider to 10 or 0, and the slider's listener then passes
        // that value on as the volume.
        if (!*sliderDriving && sliderRef) sliderRef->SetValue(on ? 10.0f : 0.0f);
    });
    slider.onValueChanged.Add([=](float value) {
        *sliderDriving = true;
        // Dragged from 0 to 3, the slider turns the switch on while the flag holds it at 3, and
        // sliderAction(3) then sets the volume to 0.3. Dragged to 0, it turns the switch off.
        if (toggleRef) toggleRef->SetIsOn(value != 0);
        *sliderDriving = false;
        sliderAction(value);
    });
}

void SettingsWindow::OnVersionTap() {
    float now = Time::unscaledTime();
    // Unscaled time keeps the test right when the game is paused or slowed. Taps at 10.0, 10.5 and
    // 10.7 open the window on the third, as each tap is measured from the one before.
    if (now - _versionLastClick < kDebugDoubleTap) debugWindow->entity().SetActive(true);
    _versionLastClick = now;
}

WISP_FIELDS(SettingsWindow, bClose, bCloseBlackBG, bDataPrivacy, buttonsParent, panelBts, soundEffectsParent,
            bSoundEffect, sSoundEffect, soundMusicParent, bSoundMusic, sSoundMusic, bVibration, bLang, iLang,
            langsContent, bLangBack, langSelectors, tVersion, bVersion, debugWindow)
