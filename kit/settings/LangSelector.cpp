/*
 * Ties one flag button to a language code: a click passes the code to the localisation manager,
 * and Refresh compares it with the current language to show or hide the mark.
 */
#include "kit/settings/LangSelector.h"
#include "engine/content/Reflection.h"

#include "kit/core/KSManager.h"
#include "kit/services/I18nManager.h"

void LangSelector::Init(const std::string& lang, std::function<void()> onChoose) {
    _lang = lang;
    wisp::Ref<I18nManager> i18n = KSManager::instance->i18nManager;
    if (i18n) icon->sprite = i18n->GetLangSprite(lang);
    // Earlier listeners go first, so a second Init replaces the click action instead of adding
    // another.
    bLang->onClick.RemoveAll();
    // The language is set before onChoose runs, so the callback already sees the new one.
    bLang->onClick.Add([i18n, lang, onChoose = std::move(onChoose)] {
        if (!i18n) return;
        i18n->SetLanguage(lang);
        if (onChoose) onChoose();
    });
    Refresh();
}

void LangSelector::Refresh() {
    I18nManager* i18n = KSManager::instance ? KSManager::instance->i18nManager.Get() : nullptr;
    if (current) current->SetActive(i18n && _lang == i18n->GetLanguage());
}

WISP_FIELDS(LangSelector, bLang, icon, current)
