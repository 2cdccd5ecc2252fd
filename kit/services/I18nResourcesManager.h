#pragma once
// The language tables: one JSON text asset per language code in "I18n" (key -> text), each
// completed with the kit's base table "I18nBase/<code>" where one exists (the game's text wins
// over the base's). Loaded once, on creation. Flags are the sprites "Sprites/I18n/<code>".
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <map>
#include <memory>
#include <string>

class I18nResourcesManager : public wisp::Component {
public:
    WISP_TYPE(I18nResourcesManager, wisp::Component)

    using Table = std::map<std::string, std::string>;

    // By language code, in code order.
    std::map<std::string, Table> i18ns;

    // Null when no table of that language was loaded.
    const Table* GetStrings(const std::string& lang) const;
    // The translation, or the key itself when there is none; a key missing from a table that
    // has entries is logged as an error.
    std::string GetString(const std::string& key, const std::string& lang) const;
    std::shared_ptr<wisp::Sprite> GetSprite(const std::string& lang) const;

    void Awake() override;

private:
    // A JSON object of strings; members that are not strings are logged and skipped. False
    // (logged) when the text is not a JSON object.
    static bool ParseTable(const std::string& assetPath, const std::string& text, Table& table);
};
