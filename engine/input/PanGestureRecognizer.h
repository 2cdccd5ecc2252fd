#pragma once
// One-finger drag. The pan begins once the pointer has moved `threshold` pixels from where it was
// pressed (0: at the first movement); from then on every update reports the movement since the
// previous one. Notifications of one press run Began (no movement), Executing (each movement,
// the first one carrying everything moved since the press), then Ended; a press released
// before the pan began reports Failed. So the Executing deltas of a drag add up to its whole
// movement.
#include "engine/input/GestureRecognizer.h"

namespace wisp {

class PanGestureRecognizer : public GestureRecognizer {
public:
    // Movement in pixels needed to begin the pan.
    float threshold = 0;

    // Movement since the previous update, in pixels.
    float deltaX() const { return _delta.x; }
    float deltaY() const { return _delta.y; }
    // Where the pointer is now.
    Vec2 focus() const { return _last; }
    // Movement since the press.
    Vec2 translation() const { return _last - _start; }

    void PointerDown(Vec2 position) override;
    void PointerMove(Vec2 position) override;
    void PointerUp(Vec2 position) override;
    void PointerCancel() override;

private:
    void Finish();
    bool _tracking = false;
    Vec2 _start{0};
    Vec2 _last{0};
    Vec2 _delta{0};
};

} // namespace wisp
