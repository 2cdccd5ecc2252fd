#pragma once
// Text handed over from the page's JavaScript: a UTF-8 copy made with malloc, or null.
#include <cstdlib>
#include <string>

namespace wisp {

inline std::string TakeBrowserText(char* text) {
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

}  // namespace wisp
