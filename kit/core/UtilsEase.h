#pragma once
// Twelve easing curves of t in [0, 1]: In starts slowly, Out ends slowly, InOut is symmetric
// and switches formula at t = 0.5.
namespace ks {

class UtilsEase {
public:
    UtilsEase() = delete;

    static float InQuad(float t);
    static float OutQuad(float t);
    static float InOutQuad(float t);
    static float InCubic(float t);
    static float OutCubic(float t);
    static float InOutCubic(float t);
    static float InQuart(float t);
    static float OutQuart(float t);
    static float InOutQuart(float t);
    static float InQuint(float t);
    static float OutQuint(float t);
    static float InOutQuint(float t);
};

} // namespace ks
