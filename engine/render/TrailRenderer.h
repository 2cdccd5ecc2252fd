#pragma once
// A ribbon left behind a moving entity. While `emitting`, the entity's world position is
// recorded once it has moved `minVertexDistance` from the last point; points older than `time`
// seconds (scaled game time) fall off the end. Colour runs along `colorGradient` from the
// newest point (0) to the oldest (1); start and end colour are its end keys.
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace wisp {

class TrailRenderer : public Renderer {
public:
    WISP_TYPE(TrailRenderer, Renderer)

    struct Point {
        Vec3 position;
        double time;  // game time it was laid
    };

    bool emitting = true;
    float time = 5;
    float minVertexDistance = 0.1f;
    float startWidth = 1;
    float endWidth = 0;
    Gradient colorGradient;

    // The gradient's first keys (colour and alpha).
    Color startColor() const;
    void SetStartColor(const Color& color);
    // The gradient's last keys.
    Color endColor() const;
    void SetEndColor(const Color& color);

    // Oldest first.
    const std::vector<Point>& points() const { return _points; }
    int positionCount() const { return int(_points.size()); }
    void Clear() { _points.clear(); }

    void LateUpdate() override;

private:
    void SetEndKey(const Color& color, bool first);
    // Keeps its storage once grown to the trail's length, so a running trail does not allocate.
    std::vector<Point> _points;
};

}  // namespace wisp
