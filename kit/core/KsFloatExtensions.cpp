#include "kit/core/KsFloatExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ks {
namespace {
// At least two digits, the sign before them.
std::string TwoDigits(long value) {
    std::string digits = std::to_string(std::labs(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}
} // namespace

std::string KsFloatExtensions::ToStringTime(float that) {
    // Truncated like an int cast, kept inside the int range (NaN counts as 0).
    double clamped = std::isnan(that) ? 0.0
                                      : std::clamp(double(that), double(std::numeric_limits<int>::min()),
                                                   double(std::numeric_limits<int>::max()));
    long seconds = long(clamped);
    return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

} // namespace ks
