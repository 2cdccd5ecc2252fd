/*
 * Computes the view and projection matrices from the transform and the lens fields at each call,
 * so a moved camera needs no update step.
 */
#include "engine/render/Camera.h"
#include "engine/content/Reflection.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace wisp {

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

// With a 90 degree view and aspect 1, a point at (5, 0, 5) in camera space has clip x 5 and w 5,
// so x is 1, the right edge. Behind the camera w is negative and x, y come out mirrored; check z
// first. In the camera's own plane w is 0, and the centre is returned instead of dividing.
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = viewMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    if (clip.w == 0) return {0.5f, 0.5f, view.z};
    return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, view.z};
}

Camera* Camera::main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : engine->FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

WISP_FIELDS(Camera, fieldOfView, nearClipPlane, farClipPlane, clearColor)

}  // namespace wisp
