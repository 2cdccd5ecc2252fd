/*
 * Turns the device language into a two-letter code, keeps the chosen code in the data manager, and
 * serves texts and flag sprites for it from the resources manager. A text element registers itself
 * here when it wakes and asks for its text by key; a language change is stored first, then the
 * registered elements ask again. The hub and its data manager must exist before Awake runs, since
 * both are used there unchecked. The resources manager may be absent: lookups then fall back to
 * the key, "EN" or null.
 */
#include "kit/services/I18nManager.h"
#include "engine/content/Reflection.h"

#include "engine/platform/Application.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"
#include "kit/services/I18nElement.h"
#include "kit/services/I18nResourcesManager.h"

#include <algorithm>

using wisp::SystemLanguage;

void I18nManager::Awake() {
    // Registers with the hub before choosing a language: elements reach this manager through the
    // hub, and InitLanguage may already refresh them and raise onChange.
    ksManager()->i18nManager = this;
    InitLanguage();
}

void I18nManager::InitLanguage() {
    // A stored language wins over the device's, so the player's choice survives a restart and a
    // later change of the device language is not followed.
    if (ksManager()->dataManager->HasLanguage()) return;
    SetLanguage(LanguageCode(wisp::Application::Get().systemLanguage()));
}

std::string I18nManager::LanguageCode(SystemLanguage language) {
    // The codes double as asset names: the tables in "I18n" and the flags in "Sprites/I18n" are
    // looked up by them, so changing one here means renaming its assets and leaves codes already
    // stored on devices without a table.
    switch (language) {
        case SystemLanguage::Afrikaans:
            return "AF";
        case SystemLanguage::Arabic:
            return "AR";
        case SystemLanguage::Basque:
        case SystemLanguage::Catalan:
        case SystemLanguage::Spanish:
            return "ES";
        case SystemLanguage::Belarusian:
        case SystemLanguage::Russian:
        case SystemLanguage::Ukrainian:
            return "RU";
        case SystemLanguage::Bulgarian:
            return "BG";
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return "ZH";
        case SystemLanguage::Czech:
            return "CS";
        case SystemLanguage::Danish:
            return "DA";
        case SystemLanguage::Dutch:
            return "NL";
        case SystemLanguage::Estonian:
            return "ET";
        case SystemLanguage::Faroese:
            return "FO";
        case SystemLanguage::Finnish:
            return "FI";
        case SystemLanguage::French:
            return "FR";
        case SystemLanguage::German:
            return "DE";
        case SystemLanguage::Greek:
            return "EL";
        // The older ISO 639 code, like "IN" for Indonesian below. A table named "HE" or "ID" would
        // not be found.
        case SystemLanguage::Hebrew:
            return "IW";
        case SystemLanguage::Hungarian:
            return "HU";
        case SystemLanguage::Icelandic:
            return "IS";
        case SystemLanguage::Indonesian:
            return "IN";
        case SystemLanguage::Italian:
            return "IT";
        case SystemLanguage::Japanese:
            return "JA";
        case SystemLanguage::Korean:
            return "KO";
        case SystemLanguage::Latvian:
            return "LV";
        case SystemLanguage::Lithuanian:
            return "LT";
        case SystemLanguage::Norwegian:
            return "NO";
        case SystemLanguage::Polish:
            return "PL";
        case SystemLanguage::Portuguese:
            return "PT";
        case SystemLanguage::Romanian:
            return "RO";
        case SystemLanguage::SerboCroatian:
            return "SH";
        case SystemLanguage::Slovak:
            return "SK";
        case SystemLanguage::Slovenian:
            return "SL";
        case SystemLanguage::Swedish:
            return "SV";
        case SystemLanguage::Thai:
            return "TH";
        case SystemLanguage::Turkish:
            return "TR";
        case SystemLanguage::Vietnamese:
            return "VI";
        default:
            return "EN";  // English, Hindi, unknown
    }
}

std::string I18nManager::StoredLanguage() const { return ksManager()->dataManager->GetLanguage(); }

std::string I18nManager::GetString(const std::string& key) const {
    if (!i18NResourcesManager) return key;
    std::string text = i18NResourcesManager->GetString(key, StoredLanguage());
    return text.empty() ? key : text;
}

std::string I18nManager::GetLanguage() const {
    std::string lang = StoredLanguage();
    // The stored code itself is left alone: with "FO" stored and no such table loaded, this
    // answers "EN" while StoredLanguage still answers "FO".
    return i18NResourcesManager && i18NResourcesManager->GetStrings(lang) ? lang : "EN";
}

void I18nManager::SetLanguage(const std::string& lang) {
    // Must come before the refresh, because UpdateText comes back through GetString, which reads
    // the stored code.
    ksManager()->dataManager->SetLanguage(lang);
    // An element's refresh may create or destroy others: walk a copy.
    std::vector<wisp::Ref<I18nElement>> elements = _elements;
    // The handles are tested one by one during the walk, since an earlier refresh may have
    // destroyed a later element.
    for (const auto& element : elements)
        if (element) element->UpdateText();
    // Raised last, so listeners find the texts already switched. It is raised even when the
    // language is the same as before.
    onChange.Invoke();
}

std::shared_ptr<wisp::Sprite> I18nManager::GetLangSprite(const std::string& lang) const {
    return i18NResourcesManager ? i18NResourcesManager->GetSprite(lang) : nullptr;
}

std::shared_ptr<wisp::Sprite> I18nManager::GetCurrentSprite() const { return GetLangSprite(GetLanguage()); }

// Duplicates are not checked: an element added twice is refreshed twice, and DelElement drops both
// entries.
void I18nManager::AddElement(I18nElement* element) { _elements.emplace_back(element); }

void I18nManager::DelElement(I18nElement* element) {
    // Dead handles go too, so the list cannot grow with elements torn down unannounced.
    std::erase_if(_elements, [element](const wisp::Ref<I18nElement>& e) { return !e || e.Get() == element; });
}

WISP_FIELDS(I18nManager, i18NResourcesManager)
