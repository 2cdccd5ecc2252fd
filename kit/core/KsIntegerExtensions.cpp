/*
 * Turns integers into display text by working on their decimal digits, so negative numbers and the
 * int minimum need no arithmetic.
 */
#include "kit/core/KsIntegerExtensions.h"

namespace ks {

std::string KsIntegerExtensions::ToStringWithSuffix(int num) {
    std::string text = std::to_string(num);
    auto endsWith = [&](const char* suffix) { return text.ends_with(suffix); };
    // The teens go first, or 112 would match "2" below and become "112nd".
    if (endsWith("11") || endsWith("12") || endsWith("13")) return text + "th";
    if (endsWith("1")) return text + "st";
    if (endsWith("2")) return text + "nd";
    if (endsWith("3")) return text + "rd";
    return text + "th";
}

std::string KsIntegerExtensions::ToDisplay(int num) {
    std::string digits = std::to_string(num);
    size_t first = num < 0 ? 1 : 0;
    // Works from the right: 1234567 becomes 1234,567 and then 1,234,567. Counting from `first`
    // keeps -123456 from becoming "-,123,456".
    for (size_t i = digits.size(); i > first + size_t(ci.groupSize); i -= size_t(ci.groupSize))
        digits.insert(i - size_t(ci.groupSize), 1, ci.groupSeparator);
    return digits;
}

} // namespace ks
