#pragma once
// A choice among text options. A click opens the option list over all other UI; a click on an
// option chooses it, a click anywhere else closes the list. The caption text shows the chosen
// option.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace wisp {

class Dropdown : public Selectable {
public:
    WISP_TYPE(Dropdown, Selectable)

    Ref<Text> captionText;
    // The open list: rows of itemHeight canvas units (0: the dropdown's own height).
    float itemHeight = 0;
    Color itemColor = colors::White;
    Color selectedItemColor{0.85f, 0.85f, 0.85f, 1};
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1};
    Event<int> onValueChanged;

    const std::vector<std::string>& options() const { return _options; }
    // Keeps the chosen index inside the new options, without notifying.
    void SetOptions(const std::vector<std::string>& options);
    void ClearOptions() { SetOptions({}); }

    // Index of the chosen option (0 when there are none).
    int value() const { return _value; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    // The chosen option's text, "" when there are none.
    std::string selectedText() const;

    bool expanded() const { return _expanded; }
    void Show();
    void Hide() { _expanded = false; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnClick() override { Show(); }

private:
    void Set(int value, bool notify);
    void RefreshShownValue();
    std::vector<std::string> _options;
    int _value = 0;
    bool _expanded = false;
};

}  // namespace wisp
