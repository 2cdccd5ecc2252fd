#pragma once
// Placement of an entity: local position, rotation and scale relative to the parent.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace wisp {

enum class Space { World, Self };

class Transform : public Component {
public:
    const char* TypeName() const override { return "Transform"; }

    Vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p) { _localPosition = p; Touch(); }
    Quat localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q) { _localRotation = glm::normalize(q); Touch(); }
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s) { _localScale = s; Touch(); }
    Vec3 localEulerAngles() const { return math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }
    // World scale, ignoring rotation skew.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * math::Forward(); }
    Vec3 right() const { return rotation() * math::Right(); }
    Vec3 up() const { return rotation() * math::Up(); }

    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = math::Up());
    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& path) const;

    // Rises on every change of this transform's local values, for caches downstream.
    uint32_t version() const { return _version; }
    // Stamps of one process-wide clock that rises with every change of placement: the last
    // change of this transform (local values, parent, or its entity's layer) and the last change
    // anywhere in its subtree, so systems that mirror placements visit only what changed.
    uint64_t changeStamp() const { return _changeStamp; }
    uint64_t subtreeChangeStamp() const { return _subtreeChangeStamp; }
    static uint64_t LastChangeStamp();
    // Records a change other than the local values (re-parenting, a layer change).
    void MarkChanged();

private:
    void Touch() {
        ++_version;
        MarkChanged();
    }
    // The newest change stamp from this transform up to the root.
    uint64_t ChainStamp() const;
    Vec3 _localPosition{0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1};
    uint32_t _version = 0;
    uint64_t _changeStamp = 0;
    uint64_t _subtreeChangeStamp = 0;
    // World values as last computed, each with the newest change stamp on the chain it saw
    // (0: not computed yet; real stamps start at 1).
    mutable Mat4 _world{1};
    mutable uint64_t _worldStamp = 0;
    mutable Mat4 _worldInverse{1};
    mutable uint64_t _worldInverseStamp = 0;
    mutable Quat _worldRotation{1, 0, 0, 0};
    mutable uint64_t _worldRotationStamp = 0;
};

} // namespace wisp
