#pragma once
// The one place gestures are registered. The input system feeds it, once per frame, the
// primary pointer's presses that no UI widget took; it passes them to every recognizer in the
// order they were added. Each recognizer belongs to an owner: once the owner is torn down the
// hub drops the recognizer, so nothing it calls runs on a dead object.
#include "engine/core/Ref.h"
#include "engine/input/GestureRecognizer.h"

#include <memory>
#include <vector>

namespace wisp {

class GestureHub {
public:
    // The hub of the running engine.
    static GestureHub& Get();

    // `owner` is the engine object the recognizer works for (the component that listens to it);
    // nullptr keeps it for as long as the engine runs. Adding a recognizer twice keeps the first.
    void Add(std::shared_ptr<GestureRecognizer> recognizer, const Object* owner);
    void Remove(const GestureRecognizer* recognizer);
    // Recognizers whose owners are live.
    size_t count() const;

    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void PointerCancel();

private:
    struct Entry {
        std::shared_ptr<GestureRecognizer> recognizer;
        Ref<const Object> owner;
        bool owned = false;
        bool Orphaned() const { return owned && !owner; }
    };
    template <class F>
    void Dispatch(F&& f);
    std::vector<Entry> _recognizers;
};

}  // namespace wisp
