/*
 * Records and expires the points of a trail and edits the ends of its colour gradient. LateUpdate
 * drops old points from the front and appends the current position at the back, so the list stays
 * in time order.
 */
#include "engine/render/TrailRenderer.h"
#include "engine/content/Reflection.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace wisp {

Color TrailRenderer::startColor() const { return colorGradient.Evaluate(0); }
Color TrailRenderer::endColor() const { return colorGradient.Evaluate(1); }
void TrailRenderer::SetStartColor(const Color& color) { SetEndKey(color, true); }
void TrailRenderer::SetEndColor(const Color& color) { SetEndKey(color, false); }

// Edits copies of the keys and sets both lists back together. With a single key, first and last
// are the same, so setting one end changes both.
void TrailRenderer::SetEndKey(const Color& color, bool first) {
    auto colorKeys = colorGradient.colorKeys();
    auto alphaKeys = colorGradient.alphaKeys();
    if (colorKeys.empty()) colorKeys.push_back({Vec3(1), first ? 0.0f : 1.0f});
    if (alphaKeys.empty()) alphaKeys.push_back({1, first ? 0.0f : 1.0f});
    (first ? colorKeys.front() : colorKeys.back()).color = Vec3(color);
    (first ? alphaKeys.front() : alphaKeys.back()).alpha = color.a;
    colorGradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void TrailRenderer::LateUpdate() {
    double now = Time::timeAsDouble();
    auto expired = _points.begin();
    while (expired != _points.end() && now - expired->time > double(time)) ++expired;
    _points.erase(_points.begin(), expired);
    // Expiry has already run, so a trail that no longer emits still shortens.
    if (!emitting) return;
    Vec3 head = transform().position();
    if (_points.empty() || glm::distance(_points.back().position, head) >= minVertexDistance)
        _points.push_back({head, now});
}

WISP_FIELDS(TrailRenderer, emitting, time, minVertexDistance, startWidth, endWidth, colorGradient)

}  // namespace wisp
