#pragma once
// The one place gestures are registered. The input system feeds it, once per frame, the
// primary pointer's presses that no UI widget took; it passes them to every recognizer in the
// order they were added.
#include "engine/input/GestureRecognizer.h"

#include <memory>
#include <vector>

namespace wisp {

class GestureHub {
public:
    // The hub of the running engine.
    static GestureHub& Get();

    void Add(std::shared_ptr<GestureRecognizer> recognizer);
    void Remove(const GestureRecognizer* recognizer);
    size_t count() const { return _recognizers.size(); }

    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void PointerCancel();

private:
    template <class F> void Dispatch(F&& f);
    std::vector<std::shared_ptr<GestureRecognizer>> _recognizers;
};

} // namespace wisp
