#pragma once
// Chooses and persists the player's language and answers translations by key. The language is
// taken from the device once per install and changed by the settings window; every live
// I18nElement follows a change, then onChange is raised.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Sprite.h"
#include "kit/core/BaseManager.h"

#include <memory>
#include <string>
#include <vector>

class I18nElement;
class I18nResourcesManager;

class I18nManager : public BaseManager {
public:
    WISP_TYPE(I18nManager, BaseManager)

    wisp::Ref<I18nResourcesManager> i18NResourcesManager;
    // Raised after each language change.
    wisp::Event<> onChange;

    // The language code a device language maps to ("ES" for Catalan, "EN" for anything unknown).
    static std::string LanguageCode(wisp::SystemLanguage language);

    // The translation in the stored language; the key itself when there is none or it is "".
    std::string GetString(const std::string& key) const;
    // The stored language when a table exists for it, else "EN".
    std::string GetLanguage() const;
    // Stores the language, refreshes every live element, then raises onChange.
    void SetLanguage(const std::string& lang);
    std::shared_ptr<wisp::Sprite> GetLangSprite(const std::string& lang) const;
    std::shared_ptr<wisp::Sprite> GetCurrentSprite() const;

    void AddElement(I18nElement* element);
    void DelElement(I18nElement* element);

    // On a fresh install, the device's language.
    void InitLanguage();

    void Awake() override;

private:
    std::string StoredLanguage() const;

    std::vector<wisp::Ref<I18nElement>> _elements;
};
