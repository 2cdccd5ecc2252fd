#pragma once
// Conversions between the engine's GLM types and Bullet's. Both use the same axes, so these
// are plain copies.
#include "engine/math/Math.h"

#include <LinearMath/btTransform.h>

namespace wisp::bt {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

} // namespace wisp::bt
