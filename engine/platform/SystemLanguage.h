#pragma once
// The language the user set for the system, as mobile platforms name it.
#include <string_view>

namespace wisp {

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified, ChineseTraditional,
    Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hindi, Hungarian,
    Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
    Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, Unknown
};

// English name of the language ("ChineseSimplified", "Unknown").
std::string_view LanguageName(SystemLanguage language);

// Reads a POSIX locale name: language[_territory][.codeset][@modifier], e.g. "fr_FR.UTF-8" -> French,
// "zh_TW" -> ChineseTraditional. "C", "POSIX", empty and unknown codes give Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

// The language of messages for this process: LC_ALL, else LC_MESSAGES, else LANG.
SystemLanguage LanguageFromEnvironment();

} // namespace wisp
