/*
 * Stateless polynomial curves that map 0 to 0 and 1 to 1; t is not clamped, so OutQuad(2) falls
 * back to 0.
 */
#include "kit/core/UtilsEase.h"

namespace ks {

float UtilsEase::InQuad(float t) { return t * t; }
float UtilsEase::OutQuad(float t) { return t * (2 - t); }
float UtilsEase::InOutQuad(float t) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; }

float UtilsEase::InCubic(float t) { return t * t * t; }
float UtilsEase::OutCubic(float t) {
    const float u = t - 1;
    return u * u * u + 1;
}
float UtilsEase::InOutCubic(float t) {
    // The second branch is 4(t - 1)^3 + 1, which meets the first at 0.5.
    return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
}

float UtilsEase::InQuart(float t) { return t * t * t * t; }
float UtilsEase::OutQuart(float t) {
    const float u = t - 1;
    // An even power loses the sign of u, hence the subtraction; OutCubic and OutQuint add.
    return 1 - u * u * u * u;
}
float UtilsEase::InOutQuart(float t) {
    const float u = t - 1;
    return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
}

float UtilsEase::InQuint(float t) { return t * t * t * t * t; }
float UtilsEase::OutQuint(float t) {
    const float u = t - 1;
    return u * u * u * u * u + 1;
}
float UtilsEase::InOutQuint(float t) {
    const float u = t - 1;
    // At t = 0.5, u^5 is -1/32, so both branches give 0.5.
    return t < 0.5f ? 16 * t * t * t * t * t : 1 + 16 * u * u * u * u * u;
}

} // namespace ks
