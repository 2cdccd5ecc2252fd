#pragma once
// Number texts for the interface: ordinals and thousands separators.
#include <string>

namespace ks {

class KsIntegerExtensions {
public:
    KsIntegerExtensions() = delete;

    // How numbers are grouped for display (English, United States).
    struct Culture {
        const char* name;
        char groupSeparator;
        int groupSize;
    };
    static constexpr Culture ci{"en-us", ',', 3};

    // English ordinal: "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "112th".
    static std::string ToStringWithSuffix(int num);
    // Grouped digits without decimals: 1234567 gives "1,234,567".
    static std::string ToDisplay(int num);
};

} // namespace ks
