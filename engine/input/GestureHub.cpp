/*
 * Keeps the list of gesture recognizers and fans each pointer call out to them. The four pointer
 * methods go through Dispatch, which first drops entries whose owner is gone and then walks a copy
 * of the list.
 */
#include "engine/input/GestureHub.h"

#include "engine/input/InputSystem.h"

#include <algorithm>

namespace wisp {

GestureHub& GestureHub::Get() { return InputSystem::Get().gestures(); }

void GestureHub::Add(std::shared_ptr<GestureRecognizer> recognizer, const Object* owner) {
    if (!recognizer) return;
    std::erase_if(_recognizers, [](const Entry& e) { return e.Orphaned(); });
    auto same = [&](const Entry& e) { return e.recognizer == recognizer; };
    if (std::find_if(_recognizers.begin(), _recognizers.end(), same) != _recognizers.end()) return;
    // The last field records whether an owner was given, since a null Ref alone cannot tell an
    // owner that died from one that was never set.
    _recognizers.push_back({std::move(recognizer), owner, owner != nullptr});
}

void GestureHub::Remove(const GestureRecognizer* recognizer) {
    std::erase_if(_recognizers, [&](const Entry& e) { return e.recognizer.get() == recognizer; });
}

size_t GestureHub::count() const {
    return size_t(
        std::count_if(_recognizers.begin(), _recognizers.end(), [](const Entry& e) { return !e.Orphaned(); }));
}

template <class F>
void GestureHub::Dispatch(F&& f) {
    std::erase_if(_recognizers, [](const Entry& e) { return e.Orphaned(); });
    // Listeners may add or remove recognizers, or destroy owners, while being notified.
    std::vector<Entry> snapshot = _recognizers;
    // Orphaned is asked again here because an earlier listener may have destroyed this entry's
    // owner. A recognizer removed during the pass is still called, kept alive by the copy.
    for (const Entry& e : snapshot)
        if (!e.Orphaned()) f(*e.recognizer);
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

}  // namespace wisp
