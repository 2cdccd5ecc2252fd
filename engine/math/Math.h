#pragma once
// Coordinate conventions: y up, z forward, x right (left-handed); positive yaw turns
// clockwise seen from above; Euler angles in degrees, applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace wisp {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr float kEpsilonLength = 0.00001f;

inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Right() { return {1, 0, 0}; }
inline Vec3 Up() { return {0, 1, 0}; }

Quat Identity();
// Rotation from Euler angles in degrees (z, then x, then y).
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
// Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up leans to `up`; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up());
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle between two rotations in degrees.
float Angle(const Quat& a, const Quat& b);
// Angle between two vectors in degrees, 0..180.
float Angle(const Vec3& from, const Vec3& to);
// Angle from `from` to `to` in degrees, signed by the turn around `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// Unit vector, or zero for vectors of length <= 0.00001.
Vec3 Normalized(const Vec3& v);
Vec2 Normalized(const Vec2& v);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
float Lerp(float a, float b, float t);       // t clamped to [0, 1]
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float InverseLerp(float a, float b, float v); // clamped to [0, 1]
float Clamp01(float v);
float Repeat(float t, float length);
float DeltaAngle(float current, float target); // shortest signed difference in degrees
Quat Slerp(const Quat& a, const Quat& b, float t);

} // namespace math
} // namespace wisp
