/*
 * Runs a test screen with two faces, an access prompt and a list of debug buttons; Reset picks
 * between them from a stored flag whenever the screen is enabled. Init must run once before use,
 * as it attaches the listeners and creates the built-in buttons. The input buttons share one value
 * editor: opening it stores that button's action in _currentInputAction, and OK runs it. Game code
 * adds its buttons through the static methods, which reach the window by way of the hub.
 */
#include "kit/settings/SettingsDebugWindow.h"
#include "engine/content/Reflection.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Text.h"
#include "kit/ads/AdsManager.h"
#include "kit/core/ADataManager.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/ABTestingManager.h"
#include "kit/services/SessionOutbox.h"
#include "kit/settings/SettingManager.h"
#include "kit/settings/SettingsWindow.h"

#include <charconv>
#include <cmath>

using namespace wisp;

namespace {
const Color kTextBlack{0, 0, 0, 1};
const Color kTextRed{1, 0, 0, 1};

// Looked up on each call rather than kept; the hub must exist by then.
KSManager& Hub() { return *KSManager::instance; }
}  // namespace

void SettingsDebugWindow::Init() {
    bClose->onClick.Add([this] { entity().SetActive(false); });
    WireAccessPrompt();
    bMaxDebugger->onClick.Add([] { AdNetwork::Get().ShowMediationDebugger(); });
    WireSampleChooser();
    WireValueEditor();

    Button* delay = CreateButton("Change Interstitial Delay");
    SetupCustomWindow(
        *delay,
        [](const std::string& text) {
            float value = 0;
            if (!ParseDecimal(text, value)) return false;
            Hub().adsManager->delayInterstitialOverride = value;
            return true;
        },
        [] {
            const AdsManager& ads = *Hub().adsManager;
            // A negative override counts as unset, so the editor then opens on the configured
            // interval.
            float shown = ads.delayInterstitialOverride >= 0 ? ads.delayInterstitialOverride
                                                             : Hub().ksConfig->InterstitialInterval;
            return FormatDecimal(shown);
        });
    Button* timeScale = CreateButton("Change Timescale");
    SetupCustomWindow(
        *timeScale,
        [](const std::string& text) {
            float value = 0;
            if (!ParseDecimal(text, value)) return false;
            Time::SetTimeScale(value);
            return true;
        },
        [] { return FormatDecimal(Time::timeScale()); });
}

void SettingsDebugWindow::WireAccessPrompt() {
    bPwdCancel->onClick.Add([this] { entity().SetActive(false); });
    // Any edit takes back the red text and the message of a failed attempt.
    pwdInput->onValueChanged.Add([this](const std::string&) {
        pwdInput->SetTextColor(kTextBlack);
        ShowPasswordError(false);
    });
    bPwdOk->onClick.Add([this] {
        if (!IsPasswordValid()) {
            pwdInput->SetTextColor(kTextRed);
            ShowPasswordError(true);
            return;
        }
        // The flag makes later openings skip the prompt. The two panels are swapped by hand here
        // because Reset runs on enabling, and the screen is already enabled.
        Hub().dataManager->SetDebugWindowOpened(true);
        pwdPopup->SetActive(false);
        cheatsWindow->SetActive(true);
    });
}

void SettingsDebugWindow::WireSampleChooser() {
    const std::vector<std::string>& samples = Hub().ksConfig->ABSamples;
    // With no samples configured the button is greyed out and the chooser gets no listeners at
    // all.
    if (samples.empty()) {
        bChooseAB->SetInteractable(false);
        return;
    }
    // "control" is put ahead of the configured names, so two samples give three choices.
    std::vector<std::string> options{"control"};
    options.insert(options.end(), samples.begin(), samples.end());
    abDropdown->SetOptions(options);
    bChooseAB->onClick.Add([this] { abInputWindow->SetActive(true); });
    bAbCancel->onClick.Add([this] { abInputWindow->SetActive(false); });
    bAbOk->onClick.Add([this] {
        // The next launch starts as a fresh install, in the chosen sample. Unsent session
        // documents are no setting of the player's: they survive the wipe.
        std::string outbox = ks::ADataManager::GetString(SessionOutbox::OUTBOX, "");
        // The order matters: the outbox is read before the wipe and written back after it, and the
        // sample is stored after it too, or the wipe would take it. Quitting comes last, so that
        // the next launch reads the new state.
        ks::ADataManager::DeleteAll(true);
        if (!outbox.empty()) ks::ADataManager::SetString(SessionOutbox::OUTBOX, outbox);
        Hub().dataManager->SetPlayerSample(Hub().abTestingManager->ConvertSample(abDropdown->selectedText(), false));
        Application::Get().Quit();
    });
}

void SettingsDebugWindow::WireValueEditor() {
    bInputCancel->onClick.Add([this] { customInputWindow->SetActive(false); });
    bInputOk->onClick.Add([this] {
        // A refused text keeps the editor open for another try: "abc" for the time scale fails to
        // parse and stays, "0.5" is applied and closes. An empty action accepts whatever was
        // typed.
        if (_currentInputAction && !_currentInputAction(customInput->text())) return;
        customInputWindow->SetActive(false);
    });
}

// Runs on every enabling, so a chooser or editor left open when the screen was closed does not
// reappear.
void SettingsDebugWindow::Reset() {
    bool opened = Hub().dataManager->GetDebugWindowOpened();
    pwdPopup->SetActive(!opened);
    cheatsWindow->SetActive(opened);
    abInputWindow->SetActive(false);
    customInputWindow->SetActive(false);
    ShowPasswordError(false);
}

void SettingsDebugWindow::ShowPasswordError(bool show) {
    // The message is optional: a window without one still turns the text red.
    if (pwdError) pwdError->SetActive(show);
}

void SettingsDebugWindow::Back() {
    // One call closes one layer, so with the editor open it takes two calls to leave the screen.
    if (customInputWindow->activeSelf())
        customInputWindow->SetActive(false);
    else if (abInputWindow->activeSelf())
        abInputWindow->SetActive(false);
    else
        entity().SetActive(false);
}

bool SettingsDebugWindow::IsPasswordValid() const {
    // No configured code opens nothing: an empty key must not leave the screen unlocked.
    const std::string& code = Hub().ksConfig->gameKsId;
    // The match is exact: case and surrounding spaces count.
    return !code.empty() && pwdInput->text() == code;
}

// The template's root must carry a Button; a Text below it is optional, and without one the title
// is dropped. The new entity belongs to the list, so callers must not delete the returned button.
Button* SettingsDebugWindow::CreateButton(const std::string& buttonTitle) {
    Entity* entry = Instantiate(*pfDebugButton, cheatsContent.Get());
    auto* button = entry->GetComponent<Button>();
    button->onClick.RemoveAll();
    if (auto* title = entry->GetComponentInChildren<Text>(true)) title->text = buttonTitle;
    return button;
}

void SettingsDebugWindow::SetupCustomWindow(Button& button, InputAction onValidate, CurrentValueSetter currentValue) {
    // currentValue is asked at click time, so the editor shows the value as it is now. onValidate
    // is copied into the shared slot, not moved, because the same button can be clicked again.
    button.onClick.Add([this, onValidate = std::move(onValidate), currentValue = std::move(currentValue)] {
        customInputWindow->SetActive(true);
        customInput->SetText(currentValue ? currentValue() : "");
        _currentInputAction = onValidate;
    });
}

// Needs a running hub whose settings window was created and has its debug window set; without a
// window template there is none to add to.
SettingsDebugWindow& SettingsDebugWindow::HubDebugWindow() {
    return *Hub().settingManager->settingsWindow->debugWindow;
}

Button* SettingsDebugWindow::AddDirectCustomDebug(const std::string& buttonTitle, std::function<void()> onClick) {
    Button* button = HubDebugWindow().CreateButton(buttonTitle);
    button->onClick.Add(std::move(onClick));
    return button;
}

Button* SettingsDebugWindow::AddInputCustomDebug(const std::string& buttonTitle, InputAction onValidate,
                                                 CurrentValueSetter currentValue) {
    SettingsDebugWindow& window = HubDebugWindow();
    Button* button = window.CreateButton(buttonTitle);
    window.SetupCustomWindow(*button, std::move(onValidate), std::move(currentValue));
    return button;
}

std::string SettingsDebugWindow::FormatDecimal(float value) {
    char text[32];
    // to_chars ignores the locale and writes the shortest text that parses back to the same float,
    // such as "0.1" or "30", which fits well within 32 characters. It adds no terminating zero, so
    // the string is built from the range.
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool SettingsDebugWindow::ParseDecimal(const std::string& text, float& value) {
    float parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be consumed: "1,5" stops at the comma and fails, as do "" and " 2".
    // "inf" does parse and is turned away by the finite test. On failure `value` keeps what it
    // had.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

WISP_FIELDS(SettingsDebugWindow, pwdPopup, pwdInput, pwdError, bPwdCancel, bPwdOk, cheatsWindow, bClose, pfDebugButton,
            cheatsContent, bMaxDebugger, bChooseAB, abInputWindow, abDropdown, bAbCancel, bAbOk, customInputWindow,
            customInput, bInputCancel, bInputOk)
