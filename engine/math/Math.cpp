/*
 * Stateless rotation, vector and scalar helpers on top of GLM, with angles in degrees. Several of
 * them return a fixed result for degenerate input, such as zero vectors or equal bounds, where the
 * plain formula would divide by zero. ToEuler undoes the axis order Euler builds, and
 * RotateTowards combines Angle with Slerp.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace wisp::math {

Quat Identity() { return Quat(1, 0, 0, 0); }

// The axis may have any length except zero, since normalising divides by it.
Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat Euler(const Vec3& d) {
    // z first, then x, then y: q = qy * qx * qz. A zero angle is the identity, which multiplies
    // out exactly, so only the turned axes are built and multiplied (animation curves mostly
    // turn one); adding +0 gives each zero component the sign the full product gives it.
    Quat q(1, 0, 0, 0);
    bool turned = false;
    const auto apply = [&](float degrees, const Vec3& axis) {
        if (degrees == 0) return;
        // Each new factor goes on the right, so the calls below must run y, x, z to give qy * qx *
        // qz.
        q = turned ? q * AngleAxis(degrees, axis) : AngleAxis(degrees, axis);
        turned = true;
    };
    apply(d.y, Up());
    apply(d.x, Right());
    apply(d.z, Forward());
    return Quat(q.w + 0.0f, q.x + 0.0f, q.y + 0.0f, q.z + 0.0f);
}

Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

namespace {
float Wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 and the next line lifts it to 270.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Snaps values a hair below 360 to 0, so rounding noise around a zero angle doesn't show up as
    // a full turn.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}
} // namespace

Vec3 ToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Rotation matrix of R = Ry * Rx * Rz; m[col][row].
    glm::mat3 m = glm::mat3_cast(q);
    float sinX = -m[2][1]; // row 1, column 2
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Close to 90 degrees of pitch all four terms used here shrink towards zero, and atan2 would
    // read noise.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Vec3 Normalized(const Vec3& v) {
    float len = glm::length(v);
    return len <= kEpsilonLength ? Vec3(0) : v / len;
}

Vec2 Normalized(const Vec2& v) {
    float len = glm::length(v);
    return len <= kEpsilonLength ? Vec2(0) : v / len;
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 z = Normalized(forward);
    if (z == Vec3(0)) return Identity();
    Vec3 x = Normalized(glm::cross(up, z));
    // A zero cross product also results from a zero up vector. The 0.9 test picks a helper axis
    // that is not parallel to z.
    if (x == Vec3(0)) {
        // Forward parallel to up: pick any perpendicular right.
        x = Normalized(glm::cross(std::fabs(z.y) < 0.9f ? Up() : Forward(), z));
    }
    Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The cap at 1
    // keeps acos in range.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Nearly equal rotations give exactly 0, which RotateTowards tests before it divides by the
    // angle.
    return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(2.0f * std::acos(d));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a maximum of 30, t is 1/3. A negative maximum is clamped to 0 by
    // Slerp, so the rotation doesn't turn away.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // Negating b leaves its rotation unchanged but makes the blend take the shorter way round.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

float Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // Returning the target itself lets repeated steps land on it exactly. The zero test matters
    // for a negative maxDelta, which would otherwise reach the division below.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
// Works for falling ranges too: from 10 to 0, the value 2.5 gives 0.75.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// floor rounds down for negative values as well, so Repeat(-30, 360) is 330. The clamp catches
// rounding at the edges.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    // Exactly half a turn stays +180.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

} // namespace wisp::math
