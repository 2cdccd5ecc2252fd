#pragma once
// The kit's settings window, opened from the game's home screen: switches and sliders for
// effects and music, a vibration switch, the language page, the privacy button, the version
// line, and behind two quick taps on it the debug window. Created once, hidden, by the
// settings manager; Init() wires it without storing anything. The back key (Esc on the
// desktop) closes whatever is on top: a debug popup, the debug window, the language page, then
// the window itself.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <functional>
#include <utility>
#include <vector>

class KSManager;
class LangSelector;
class SettingsDebugWindow;

class SettingsWindow : public wisp::Component {
public:
    WISP_TYPE(SettingsWindow, wisp::Component)

    static inline const wisp::Color COLOR_ON{1, 1, 1, 1};
    static inline const wisp::Color COLOR_OFF{0.7f, 0.7f, 0.7f, 1};
    // Two taps on the version line closer than this (real seconds) open the debug window.
    static constexpr float kDebugDoubleTap = 0.3f;

    wisp::Ref<wisp::Button> bClose;
    wisp::Ref<wisp::Button> bCloseBlackBG;
    wisp::Ref<wisp::Button> bDataPrivacy;
    wisp::Ref<wisp::Entity> buttonsParent;
    wisp::Ref<wisp::Entity> panelBts;
    wisp::Ref<wisp::Entity> soundEffectsParent;
    wisp::Ref<wisp::Toggle> bSoundEffect;
    wisp::Ref<wisp::Slider> sSoundEffect;
    wisp::Ref<wisp::Entity> soundMusicParent;
    wisp::Ref<wisp::Toggle> bSoundMusic;
    wisp::Ref<wisp::Slider> sSoundMusic;
    wisp::Ref<wisp::Toggle> bVibration;
    wisp::Ref<wisp::Button> bLang;
    wisp::Ref<wisp::Image> iLang;
    wisp::Ref<wisp::Entity> langsContent;
    // Back from the language page to the main page.
    wisp::Ref<wisp::Button> bLangBack;
    // The first is the entry template, and the entry of "EN"; Init adds one per other language.
    std::vector<wisp::Ref<LangSelector>> langSelectors;
    wisp::Ref<wisp::Text> tVersion;
    wisp::Ref<wisp::Button> bVersion;
    wisp::Ref<SettingsDebugWindow> debugWindow;

    wisp::Ref<KSManager> ksManager;

    // Opens the hub's settings window (a developer shortcut of the desktop player uses it);
    // false when the kit is not running.
    static bool Open();

    virtual void Init();
    // Shows the window on its main page.
    void Show();
    // Closes what is on top (see above); what the back key does.
    void Back();
    // Draws the window once, off screen, a page a frame, then hides it again: its first real
    // opening then finds its texts laid out and its images and draws ready, instead of
    // paying for them in one long frame. Run on an active component (the window is hidden);
    // Show() during it simply shows the window.
    wisp::Routine Prepare();

    void Awake() override;
    void Update() override;

private:
    void ShowMainPage();
    void ShowLanguagePage();
    void EndPreparing();
    // A switch and a 0..10 slider that follow each other.
    void LinkSwitchAndSlider(wisp::Toggle& toggle, wisp::Slider& slider, std::function<void(bool)> switchAction,
                             std::function<void(float)> sliderAction);
    void OnVersionTap();

    float _versionLastClick = 0;
    bool _preparing = false;
    std::vector<std::pair<wisp::Ref<wisp::RectTransform>, wisp::Vec2>> _homePositions;
};
