#pragma once
// The hidden test screen behind the settings window's version line. An access code (the
// configuration's game key) unlocks it once per install; behind it: debug buttons (two built
// in, more from game code), the ad network's mediation debugger, and a chooser that forces the
// device into an A/B sample by wiping the store and quitting.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

#include <functional>
#include <memory>
#include <string>

class SettingsDebugWindow : public wisp::Component {
public:
    WISP_TYPE(SettingsDebugWindow, wisp::Component)

    // The current value an input button shows when it opens the value editor.
    using CurrentValueSetter = std::function<std::string()>;
    // Applies an edited value; false when the text is not a value it takes, which leaves the
    // editor open.
    using InputAction = std::function<bool(const std::string&)>;

    wisp::Ref<wisp::Entity> pwdPopup;
    wisp::Ref<wisp::InputField> pwdInput;
    wisp::Ref<wisp::Button> bPwdCancel;
    wisp::Ref<wisp::Button> bPwdOk;
    // Says that the code typed is wrong, until it is edited.
    wisp::Ref<wisp::Entity> pwdError;
    wisp::Ref<wisp::Entity> cheatsWindow;
    wisp::Ref<wisp::Button> bClose;
    std::shared_ptr<wisp::Template> pfDebugButton;
    wisp::Ref<wisp::Entity> cheatsContent;
    wisp::Ref<wisp::Button> bMaxDebugger;
    wisp::Ref<wisp::Button> bChooseAB;
    wisp::Ref<wisp::Entity> abInputWindow;
    wisp::Ref<wisp::Dropdown> abDropdown;
    wisp::Ref<wisp::Button> bAbCancel;
    wisp::Ref<wisp::Button> bAbOk;
    wisp::Ref<wisp::Entity> customInputWindow;
    wisp::Ref<wisp::InputField> customInput;
    wisp::Ref<wisp::Button> bInputCancel;
    wisp::Ref<wisp::Button> bInputOk;

    // Wires the window; the settings window calls it once.
    void Init();
    // The access prompt until the code was entered on this device, the debug buttons after.
    void Reset();
    // Closes what is on top: an open editor or chooser, else the whole window.
    void Back();
    bool IsPasswordValid() const;
    // A new debug button under the list, with no click listener.
    wisp::Button* CreateButton(const std::string& buttonTitle);
    // A click on `button` opens the value editor on currentValue() ("" without one); its OK
    // applies onValidate.
    void SetupCustomWindow(wisp::Button& button, InputAction onValidate, CurrentValueSetter currentValue);

    // Add entries to the debug window of the hub's settings window, from anywhere once the kit
    // is up.
    static wisp::Button* AddDirectCustomDebug(const std::string& buttonTitle, std::function<void()> onClick);
    static wisp::Button* AddInputCustomDebug(const std::string& buttonTitle, InputAction onValidate,
                                             CurrentValueSetter currentValue);

    // Decimal text of a value, and its parse: a finite number and nothing else.
    static std::string FormatDecimal(float value);
    static bool ParseDecimal(const std::string& text, float& value);

    void OnEnable() override { Reset(); }

private:
    static SettingsDebugWindow& HubDebugWindow();
    void WireAccessPrompt();
    void ShowPasswordError(bool show);
    void WireSampleChooser();
    void WireValueEditor();

    InputAction _currentInputAction;
};
