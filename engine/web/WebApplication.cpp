#include "engine/web/WebApplication.h"

#include "engine/log/Log.h"
#include "engine/web/BrowserText.h"

#include <emscripten/emscripten.h>

namespace wisp {
namespace {

// clang-format off
EM_JS(char*, BrowserLanguage, (), {
    const tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    const size = lengthBytesUTF8(tag) + 1;
    const text = _malloc(size);
    stringToUTF8(tag, text, size);
    return text;
});

// The new tab gets no handle on this page (no opener); false when the browser blocked it.
EM_JS(int, OpenInNewTab, (const char* address), {
    const tab = window.open(UTF8ToString(address), "_blank");
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// clang-format on

}  // namespace

SystemLanguage WebApplication::LanguageFromTag(std::string_view tag) {
    // "zh-Hant-TW" -> "zh_Hant_TW": the locale reader knows territories and the Chinese scripts.
    std::string locale(tag);
    for (char& c : locale)
        if (c == '-') c = '_';
    if (locale.rfind("zh_Hant", 0) == 0) return SystemLanguage::ChineseTraditional;
    if (locale.rfind("zh_Hans", 0) == 0) return SystemLanguage::ChineseSimplified;
    return LanguageFromLocale(locale);
}

SystemLanguage WebApplication::systemLanguage() const { return LanguageFromTag(TakeBrowserText(BrowserLanguage())); }

bool WebApplication::Launch(const std::string& address) {
    if (OpenInNewTab(address.c_str())) return true;
    Log::Warning("Cannot open \"" + address + "\": the browser blocked the new tab");
    return false;
}

}  // namespace wisp
