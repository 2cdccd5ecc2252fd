#pragma once
// One entry of the settings window's language page: a flag that switches to its language, and
// a mark while it is the current one.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <functional>
#include <string>

class LangSelector : public wisp::Component {
public:
    WISP_TYPE(LangSelector, wisp::Component)

    wisp::Ref<wisp::Button> bLang;
    wisp::Ref<wisp::Image> icon;
    // Shown while this entry's language is the current one.
    wisp::Ref<wisp::Entity> current;

    const std::string& lang() const { return _lang; }
    // Shows the flag of `lang`; a click sets that language, then runs `onChoose` if given.
    void Init(const std::string& lang, std::function<void()> onChoose);
    // Marks the entry when its language is the current one.
    void Refresh();

private:
    std::string _lang;
};
