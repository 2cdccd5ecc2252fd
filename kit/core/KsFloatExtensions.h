#pragma once
// Number formatting for timers.
#include <string>

namespace ks {

class KsFloatExtensions {
public:
    KsFloatExtensions() = delete;

    // Whole seconds as minutes and seconds, "mm:ss" (75.9 gives "01:15", 3600 gives "60:00").
    static std::string ToStringTime(float that);
};

} // namespace ks
