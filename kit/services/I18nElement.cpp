#include "kit/services/I18nElement.h"
#include "engine/content/Reflection.h"

#include "engine/log/Log.h"
#include "kit/core/KSManager.h"
#include "kit/services/I18nManager.h"

void I18nElement::Awake() {
    _text = GetComponent<wisp::Text>();
    if (!_text) {
        wisp::Log::Error("Text component not found for translation");
        return;
    }
    _key = _text->text;
    // Without the kit (a screen tried out on its own) the key stays on show.
    if (!Localisation()) return;
    UpdateText();
    Localisation()->AddElement(this);
}

I18nManager* I18nElement::Localisation() const {
    KSManager* hub = ksManager();
    return hub ? hub->i18nManager.Get() : nullptr;
}

void I18nElement::UpdateText() {
    I18nManager* i18n = Localisation();
    if (_text && i18n) _text->text = i18n->GetString(_key);
}

void I18nElement::OnTeardownNotQuitting() {
    // The hub may already be gone when a scene is torn down after it.
    if (I18nManager* i18n = Localisation()) i18n->DelElement(this);
}

WISP_FIELDS(I18nElement)
