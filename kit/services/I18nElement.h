#pragma once
// Placed on a text widget: the text as authored is a translation key, shown translated into
// the player's language and refreshed whenever the language changes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "kit/core/BaseManager.h"

#include <string>

class I18nManager;

class I18nElement : public BaseManager {
public:
    WISP_TYPE(I18nElement, BaseManager)

    const std::string& key() const { return _key; }
    void UpdateText();

    void Awake() override;
    void OnTeardownNotQuitting() override;

private:
    I18nManager* Localisation() const;

    std::string _key;
    wisp::Ref<wisp::Text> _text;
};
