#include "kit/settings/SettingsWindow.h"
#include "engine/content/Reflection.h"

#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/CanvasScaler.h"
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
    entity().SetActive(true);
    buttonsParent->SetActive(true);
    langsContent->SetActive(false);
}

void SettingsWindow::Init() {
    KSManager& hub = *ksManager;
    const KSConfig& config = *hub.ksConfig;

    if (auto* scaler = entity().GetComponentInParent<CanvasScaler>()) {
        Vec2 screen = Input::screenSize();
        scaler->matchWidthOrHeight = screen.x > screen.y ? 0.69f : 0.0f;
    }

    I18nManager& i18n = *hub.i18nManager;
    const auto& tables = i18n.i18NResourcesManager->i18ns;
    bLang->entity().SetActive(tables.size() > 1);
    if (tables.size() >= 2) {
        iLang->sprite = i18n.GetCurrentSprite();
        bLang->onClick.Add([this] {
            buttonsParent->SetActive(false);
            langsContent->SetActive(true);
        });
        auto onChoose = [this] {
            iLang->sprite = ksManager->i18nManager->GetCurrentSprite();
            buttonsParent->SetActive(true);
            langsContent->SetActive(false);
        };
        LangSelector* entryTemplate = langSelectors.at(0).Get();
        for (const auto& [code, table] : tables) {
            LangSelector* entry = entryTemplate;
            if (code != "EN") {
                entry = Instantiate(entryTemplate->entity(), langsContent.Get())->GetComponent<LangSelector>();
                langSelectors.emplace_back(entry);
            }
            entry->Init(code, onChoose);
        }
    }

    auto hide = [this] { entity().SetActive(false); };
    bClose->onClick.Add(hide);
    bCloseBlackBG->onClick.Add(hide);
    bDataPrivacy->onClick.Add([this] { ksManager->adsManager->DisplayGDPR(); });

    bVibration->entity().SetActive(config.Vibration);
    bVibration->SetIsOn(hub.dataManager->GetVibration());
    bVibration->onValueChanged.Add([this](bool on) {
        ksManager->dataManager->SetVibration(on);
        ksManager->vibrationManager->LightImpact(0.03f, "");
    });

    SoundManager& sound = *hub.soundManager;
    soundEffectsParent->SetActive(config.SoundEffect);
    bSoundEffect->SetIsOn(sound.AreEffectsEnabled());
    sSoundEffect->SetValue(sound.GetEffectsVolume() * 10);
    LinkSwitchAndSlider(
        *bSoundEffect, *sSoundEffect, [this](bool on) { ksManager->soundManager->EnableEffects(on); },
        [this](float value) { ksManager->soundManager->SetEffectsVolume(value / 10); });
    soundMusicParent->SetActive(config.SoundMusic);
    bSoundMusic->SetIsOn(sound.IsMusicEnabled());
    sSoundMusic->SetValue(sound.GetMusicVolume() * 10);
    LinkSwitchAndSlider(
        *bSoundMusic, *sSoundMusic, [this](bool on) { ksManager->soundManager->EnableMusic(on); },
        [this](float value) { ksManager->soundManager->SetMusicVolume(value / 10); });

    std::string version = "v" + Application::Get().version() + "  sdk" + KSConfig::VERSION;
    if (std::string sample = hub.abTestingManager->GetPlayerSample(); !sample.empty()) version += " (" + sample + ")";
    tVersion->text = version;
    bVersion->onClick.Add(this, &SettingsWindow::OnVersionTap);

    panelBts->SetActive(soundEffectsParent->activeSelf() || soundMusicParent->activeSelf() ||
                        bVibration->entity().activeSelf() || bLang->entity().activeSelf());

    debugWindow->Init();
}

void SettingsWindow::LinkSwitchAndSlider(Toggle& toggle, Slider& slider, std::function<void(bool)> switchAction,
                                         std::function<void(float)> sliderAction) {
    // While the slider drives the switch, the switch leaves the slider where the player put it:
    // raising it from 0 switches on at the dragged volume instead of jumping to 10.
    auto sliderDriving = std::make_shared<bool>(false);
    Ref<Slider> sliderRef = &slider;
    Ref<Toggle> toggleRef = &toggle;
    toggle.onValueChanged.Add([=](bool on) {
        switchAction(on);
        if (!*sliderDriving && sliderRef) sliderRef->SetValue(on ? 10.0f : 0.0f);
    });
    slider.onValueChanged.Add([=](float value) {
        *sliderDriving = true;
        if (toggleRef) toggleRef->SetIsOn(value != 0);
        *sliderDriving = false;
        sliderAction(value);
    });
}

void SettingsWindow::OnVersionTap() {
    float now = Time::unscaledTime();
    if (now - _versionLastClick < kDebugDoubleTap) debugWindow->entity().SetActive(true);
    _versionLastClick = now;
}

WISP_FIELDS(SettingsWindow, bClose, bCloseBlackBG, bDataPrivacy, buttonsParent, panelBts, soundEffectsParent,
            bSoundEffect, sSoundEffect, soundMusicParent, bSoundMusic, sSoundMusic, bVibration, bLang, iLang,
            langsContent, langSelectors, tVersion, bVersion, debugWindow)
