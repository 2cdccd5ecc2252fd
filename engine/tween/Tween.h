#pragma once
// Tweens: animate one value of a target over a duration.
//
//   Tween::Move(transform, {0, 0.5f, 0}, 0.5f).SetRelative();
//   Tween::LocalMove(cam, offset, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(this, &Menu::Shown);
//   Tween::Scale(t, 1.4f, 1.5f).SetLoops(-1, LoopType::Yoyo);
//   Tween::To([&] { return fov; }, [&](float v) { fov = v; }, 90, 2).SetTarget(camera);
//   Tween::Kill(&transform);         // every tween of that target, left where it is
//   Tween::Kill(&transform, true);   // ... completed first: end value and callbacks
//
// The start value is read when the tween starts (after its delay). A tween whose target is
// destroyed ends silently. Tweens run on scaled time unless SetRealTime() is asked; the
// default ease is OutQuad. A Tween is a small handle: copying it is free, and it reads as
// inactive once its tween has ended.
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace wisp {

class Asset;
class Object;
class Transform;

enum class LoopType {
    Restart,      // every cycle runs from the start to the end again
    Yoyo,         // every other cycle runs backwards
    Incremental,  // every cycle continues from where the previous one ended
};

enum class RotateMode {
    Shortest,   // the shortest way to the end rotation (at most half a turn)
    FullTurns,  // Euler angles are turned through as numbers: 360 is a whole turn
};

class Tween {
public:
    enum class Axis { X, Y, Z };

    // ---- transform tweens (the transform is the target) ----
    static Tween Move(Transform& t, const Vec3& end, float duration);
    static Tween Move(Transform& t, Axis axis, float end, float duration);
    static Tween LocalMove(Transform& t, const Vec3& end, float duration);
    static Tween LocalMove(Transform& t, Axis axis, float end, float duration);
    // End rotation in Euler degrees.
    static Tween Rotate(Transform& t, const Vec3& end, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform& t, const Vec3& end, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween Scale(Transform& t, const Vec3& end, float duration);
    static Tween Scale(Transform& t, float end, float duration);
    static Tween Scale(Transform& t, Axis axis, float end, float duration);
    // Swings the local scale out by `punch` and back to where it was: `vibrato` swings after
    // the first push, each back-swing `elasticity` (0..1) of the push, fading to the start.
    static Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    // Shakes the local position around where it was and ends there: about `vibrato` moves a
    // second, each up to `strength` per axis, turning by up to `randomness` degrees away from
    // straight back; with `fadeOut` the moves shrink to nothing by the end.
    static Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                               bool fadeOut = true);

    // ---- values through a getter and a setter (no target unless SetTarget is called) ----
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    // RGBA colours.
    static Tween ToColor(std::function<Vec4()> get, std::function<void(Vec4)> set, const Vec4& end, float duration);
    // Alpha only; RGB stays as it is.
    static Tween ToAlpha(std::function<Vec4()> get, std::function<void(Vec4)> set, float endAlpha, float duration);

    // ---- by target ----
    // Ends every tween of `target`; with `complete`, each first jumps to its end value and runs
    // its callback. Returns how many ended.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Asset* target, bool complete = false);
    static bool IsTweening(const Object* target);
    static bool IsTweening(const Asset* target);

    // ---- settings (chainable; no effect on an ended tween) ----
    Tween& SetEase(Ease ease, float param = 0);
    Tween& SetDelay(float seconds);
    // `cycles` runs in all, -1 for endless.
    Tween& SetLoops(int cycles, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetRealTime(bool realTime = true);
    // Runs when the tween reaches its end (or is completed through Kill). A tween whose target
    // is destroyed never calls back; with an owner the callback also runs only while that owner
    // is live, so a callback into some other object is safe when that object dies first.
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnComplete(const Object* owner, std::function<void()> callback);
    template <class T>
    Tween& OnComplete(T* owner, void (T::*method)()) {
        return OnComplete(static_cast<const Object*>(owner), [owner, method] { (owner->*method)(); });
    }
    // Binds the tween to an object or an asset: found and killed through it, and ended
    // silently when it goes away (use it when the getter and setter reach into it).
    Tween& SetTarget(const Object* target);
    Tween& SetTarget(const std::shared_ptr<const Asset>& target);

    // ---- control ----
    bool IsActive() const;
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    Tween() = default;

private:
    friend class TweenSystem;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    uint32_t _index = 0;
    uint32_t _generation = 0;  // 0 names no tween
};

}  // namespace wisp
