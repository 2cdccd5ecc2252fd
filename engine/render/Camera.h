#pragma once
// The viewpoint the scene is drawn from: a perspective camera at its entity's transform,
// looking along +z with y up (left-handed, as everywhere in the engine). Clip space is the
// OpenGL one (x right, y up, depth -1..1), so the desktop renderer uses the matrices as they are.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace wisp {

class Camera : public Component {
public:
    WISP_TYPE(Camera, Component)

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Width over height; the desktop player sets it from the window.
    float aspect = 9.0f / 19.5f;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};

    // World to camera space (no scale).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // x, y in 0..1 from the bottom-left of the view; z the distance in front of the camera.
    Vec3 WorldToViewportPoint(const Vec3& world) const;

    // The enabled camera on an active entity tagged "MainCamera", else the first enabled one.
    static Camera* main();
};

}  // namespace wisp
