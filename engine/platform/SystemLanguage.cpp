/*
 * Works out the system language from a POSIX locale or a hyphenated language tag.
 * LanguageFromEnvironment picks the variable and LanguageFromLocale splits its value, looking the
 * language code up in a table. Chinese takes a separate path, because there the script or
 * territory decides between the simplified and traditional variants.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

namespace wisp {
namespace {

// LanguageName indexes this array by enumerator value, so the names must stay in the enumerators'
// order. A name too many fails to compile, but a missing one would only leave an empty entry at
// the end.
constexpr std::array<std::string_view, size_t(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "ChineseSimplified",
    "ChineseTraditional", "Czech", "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German",
    "Greek", "Hebrew", "Hindi", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
    "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian",
    "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese", "Unknown"};

// ISO 639 codes (two letters, plus the old ones some systems still use).
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hi", SystemLanguage::Hindi},      {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak}, {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Script or territory, in any of the forms "zh_TW", "zh-Hant-TW", "zh_CN@hans".
SystemLanguage Chinese(std::string_view rest) {
    std::string tags = Lower(rest);
    size_t begin = 0;
    // For "_tw" the first tag is empty and matches nothing, then begin moves to 1 and the tag is
    // "tw". After the last tag, begin is one past the size, which ends the loop.
    while (begin <= tags.size()) {
        size_t end = std::min(tags.find_first_of("_-@", begin), tags.size());
        std::string_view tag = std::string_view(tags).substr(begin, end - begin);
        // The first tag that is recognised decides, so "zh-Hant-CN" is traditional although its
        // territory alone would mean simplified.
        if (tag == "tw" || tag == "hk" || tag == "mo" || tag == "hant") return SystemLanguage::ChineseTraditional;
        if (tag == "cn" || tag == "sg" || tag == "hans") return SystemLanguage::ChineseSimplified;
        begin = end + 1;
    }
    // A bare "zh", or one with only unknown tags, stays plain Chinese.
    return SystemLanguage::Chinese;
}

// Treats a variable set to an empty string like an unset one, so the search goes on to the next
// name.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

// The value must be one of the enumerators, Unknown included; the index is not checked.
std::string_view LanguageName(SystemLanguage language) { return kNames[size_t(language)]; }

SystemLanguage LanguageFromLocale(std::string_view locale) {
    size_t codeset = locale.find('.');
    // Drops the codeset but keeps the modifier behind it: "de_DE.UTF-8@euro" becomes "de_DE@euro",
    // and the language is "de". Without a dot, find gives npos and substr takes the whole text.
    std::string tags(locale.substr(0, codeset));
    if (size_t at = locale.find('@'); at != std::string_view::npos) tags.append(locale.substr(at));
    size_t split = std::min(tags.find_first_of("_-@"), tags.size());
    std::string language = Lower(std::string_view(tags).substr(0, split));
    // Handled before the table, which has no entry for "zh".
    if (language == "zh") return Chinese(std::string_view(tags).substr(split));
    for (const auto& [code, value] : kCodes)
        if (code == language) return value;
    // Locales such as "C" and "POSIX" end here, as their names match no code.
    return SystemLanguage::Unknown;
}

SystemLanguage LanguageFromEnvironment() {
    // In the order of precedence POSIX gives them. The first non-empty variable settles the answer
    // even when its language is unknown: LC_ALL=C gives Unknown although LANG may be fr_FR.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = Env(name)) return LanguageFromLocale(value);
    return SystemLanguage::Unknown;
}

} // namespace wisp
