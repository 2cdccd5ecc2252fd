#include "engine/input/GestureHub.h"

#include "engine/input/InputSystem.h"

#include <algorithm>

namespace wisp {

GestureHub& GestureHub::Get() { return InputSystem::Get().gestures(); }

void GestureHub::Add(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    if (std::find(_recognizers.begin(), _recognizers.end(), recognizer) != _recognizers.end()) return;
    _recognizers.push_back(std::move(recognizer));
}

void GestureHub::Remove(const GestureRecognizer* recognizer) {
    std::erase_if(_recognizers, [&](const auto& r) { return r.get() == recognizer; });
}

template <class F> void GestureHub::Dispatch(F&& f) {
    std::erase_if(_recognizers, [](const auto& r) { return r->IsOrphaned(); });
    // Listeners may add or remove recognizers while being notified.
    std::vector<std::shared_ptr<GestureRecognizer>> snapshot = _recognizers;
    for (const auto& r : snapshot)
        if (!r->IsOrphaned()) f(*r);
}

void GestureHub::PointerDown(Vec2 position) {
    Dispatch([&](GestureRecognizer& r) { r.PointerDown(position); });
}
void GestureHub::PointerMove(Vec2 position) {
    Dispatch([&](GestureRecognizer& r) { r.PointerMove(position); });
}
void GestureHub::PointerUp(Vec2 position) {
    Dispatch([&](GestureRecognizer& r) { r.PointerUp(position); });
}
void GestureHub::PointerCancel() {
    Dispatch([](GestureRecognizer& r) { r.PointerCancel(); });
}

} // namespace wisp
