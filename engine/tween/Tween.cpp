/*
 * Creates tweens, adjusts them and ends them, while their state lives in records held by
 * TweenSystem. A factory asks the system for a record and fills in what that kind of tween needs;
 * the Tween it returns holds just an index and a generation. Each setting and control looks the
 * record up again through Find, which gives null once the tween has ended, so chained calls on an
 * ended or empty handle do nothing. Kill and IsTweening by target search by key, which SetTarget
 * also sets.
 */
#include "engine/tween/Tween.h"

#include "engine/content/Asset.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace wisp {

// ---- transform tweens ----------------------------------------------------------

Tween Tween::Move(Transform& t, const Vec3& end, float duration) {
    return TweenSystem::Get().CreateOn(t, TweenSystem::Property::Position, duration, Vec4(end, 0));
}

// The end value sits in x whichever axis is chosen, with the axis stored beside it: Move(t,
// Axis::Y, 3, 1) keeps (3, 0, 0, 0) and axis Y.
Tween Tween::Move(Transform& t, Axis axis, float end, float duration) {
    TweenSystem& sys = TweenSystem::Get();
    Tween h = sys.CreateOn(t, TweenSystem::Property::PositionAxis, duration, Vec4(end, 0, 0, 0));
    // Find is used without a null test here and in the other factories, so CreateOn and Create
    // must return a live tween.
    sys.Find(h)->axis = axis;
    return h;
}

Tween Tween::LocalMove(Transform& t, const Vec3& end, float duration) {
    return TweenSystem::Get().CreateOn(t, TweenSystem::Property::LocalPosition, duration, Vec4(end, 0));
}

Tween Tween::LocalMove(Transform& t, Axis axis, float end, float duration) {
    TweenSystem& sys = TweenSystem::Get();
    Tween h = sys.CreateOn(t, TweenSystem::Property::LocalPositionAxis, duration, Vec4(end, 0, 0, 0));
    sys.Find(h)->axis = axis;
    return h;
}

Tween Tween::Rotate(Transform& t, const Vec3& end, float duration, RotateMode mode) {
    TweenSystem& sys = TweenSystem::Get();
    Tween h = sys.CreateOn(t, TweenSystem::Property::Rotation, duration, Vec4(end, 0));
    // The mode is stored, not resolved here, because the start rotation is not read until the
    // tween starts.
    sys.Find(h)->rotateMode = mode;
    return h;
}

Tween Tween::LocalRotate(Transform& t, const Vec3& end, float duration, RotateMode mode) {
    TweenSystem& sys = TweenSystem::Get();
    Tween h = sys.CreateOn(t, TweenSystem::Property::LocalRotation, duration, Vec4(end, 0));
    sys.Find(h)->rotateMode = mode;
    return h;
}

Tween Tween::Scale(Transform& t, const Vec3& end, float duration) {
    return TweenSystem::Get().CreateOn(t, TweenSystem::Property::Scale, duration, Vec4(end, 0));
}

Tween Tween::Scale(Transform& t, float end, float duration) { return Scale(t, Vec3(end), duration); }

Tween Tween::Scale(Transform& t, Axis axis, float end, float duration) {
    TweenSystem& sys = TweenSystem::Get();
    Tween h = sys.CreateOn(t, TweenSystem::Property::ScaleAxis, duration, Vec4(end, 0, 0, 0));
    sys.Find(h)->axis = axis;
    return h;
}

// There is no end value to give, so Vec4(0) is passed and the push goes into shape. spread holds
// the elasticity here but an angle in degrees in ShakePosition; an elasticity of 1.5 is stored as
// 1.
Tween Tween::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    TweenSystem& sys = TweenSystem::Get();
    Tween h = sys.CreateOn(t, TweenSystem::Property::PunchScale, duration, Vec4(0));
    TweenSystem::Record& r = *sys.Find(h);
    r.shape = punch;
    r.vibrato = vibrato;
    r.spread = std::clamp(elasticity, 0.0f, 1.0f);
    return h;
}

Tween Tween::ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool fadeOut) {
    TweenSystem& sys = TweenSystem::Get();
    Tween h = sys.CreateOn(t, TweenSystem::Property::ShakePosition, duration, Vec4(0));
    TweenSystem::Record& r = *sys.Find(h);
    r.shape = strength;
    r.vibrato = vibrato;
    r.spread = std::clamp(randomness, 0.0f, 180.0f);
    r.fadeOut = fadeOut;
    return h;
}

Tween Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

// ---- getter and setter tweens --------------------------------------------------

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    // Calling an empty std::function would throw once the tween runs, so it is refused here and
    // the caller gets a handle that names no tween.
    if (!get || !set) {
        Log::Error("Tween::To needs a getter and a setter");
        return {};
    }
    TweenSystem& sys = TweenSystem::Get();
    Tween h = sys.Create(TweenSystem::Property::Float, duration, Vec4(end, 0, 0, 0));
    TweenSystem::Record& r = *sys.Find(h);
    // The record's getter and setter work on Vec4 whatever is animated, so a float travels in x
    // and these wrappers pack and unpack it.
    r.get = [get = std::move(get)] { return Vec4(get(), 0, 0, 0); };
    r.set = [set = std::move(set)](Vec4 v) { set(v.x); };
    return h;
}

Tween Tween::ToColor(std::function<Vec4()> get, std::function<void(Vec4)> set, const Vec4& end, float duration) {
    if (!get || !set) {
        Log::Error("Tween::ToColor needs a getter and a setter");
        return {};
    }
    TweenSystem& sys = TweenSystem::Get();
    Tween h = sys.Create(TweenSystem::Property::Color, duration, end);
    TweenSystem::Record& r = *sys.Find(h);
    r.get = std::move(get);
    r.set = std::move(set);
    return h;
}

Tween Tween::ToAlpha(std::function<Vec4()> get, std::function<void(Vec4)> set, float endAlpha, float duration) {
    if (!get || !set) {
        Log::Error("Tween::ToAlpha needs a getter and a setter");
        return {};
    }
    TweenSystem& sys = TweenSystem::Get();
    // The end alpha sits in w, where a colour keeps it; get and set still pass the whole colour,
    // so RGB can be written back unchanged.
    Tween h = sys.Create(TweenSystem::Property::Alpha, duration, Vec4(0, 0, 0, endAlpha));
    TweenSystem::Record& r = *sys.Find(h);
    r.get = std::move(get);
    r.set = std::move(set);
    return h;
}

// ---- by target -----------------------------------------------------------------

int Tween::Kill(const Object* target, bool complete) { return TweenSystem::Get().KillKey(target, complete); }
int Tween::Kill(const Asset* target, bool complete) { return TweenSystem::Get().KillKey(target, complete); }
bool Tween::IsTweening(const Object* target) { return TweenSystem::Get().HasKey(target); }
bool Tween::IsTweening(const Asset* target) { return TweenSystem::Get().HasKey(target); }

// ---- settings ------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, float param) {
    if (auto* r = TweenSystem::Get().Find(*this)) {
        r->ease = ease;
        r->easeParam = param;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int cycles, LoopType type) {
    if (auto* r = TweenSystem::Get().Find(*this)) {
        // A negative count becomes -1, endless, and 0 becomes one run: -5 gives -1, 0 gives 1, 3
        // stays 3.
        r->cycles = cycles < 0 ? -1 : std::max(1, cycles);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->relative = relative;
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->realTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(const Object* owner, std::function<void()> callback) {
    if (!owner) return OnComplete(std::move(callback));
    // The Ref is tested when the tween completes, not now, so an owner destroyed in between just
    // drops the callback.
    return OnComplete([owner = Ref<const Object>(owner), callback = std::move(callback)] {
        if (owner) callback();
    });
}

Tween& Tween::SetTarget(const Object* target) {
    auto* r = TweenSystem::Get().Find(*this);
    if (r && target) {
        r->target = target;
        // The flag tells a tween whose target has gone from one that never had a target. key is
        // overwritten, so after a second SetTarget the tween is found through the latest target.
        r->hasTarget = true;
        r->key = target;
    }
    return *this;
}

Tween& Tween::SetTarget(const std::shared_ptr<const Asset>& target) {
    auto* r = TweenSystem::Get().Find(*this);
    if (r && target) {
        r->asset = target;
        r->hasAsset = true;
        r->key = target.get();
    }
    return *this;
}

// ---- control -------------------------------------------------------------------

bool Tween::IsActive() const { return _generation != 0 && TweenSystem::Get().Find(*this) != nullptr; }

void Tween::Kill(bool complete) {
    TweenSystem& sys = TweenSystem::Get();
    // End takes a bare index, so Find must first confirm that the generation still matches;
    // otherwise an old handle could end a newer tween in the same slot.
    if (sys.Find(*this)) sys.End(_index, complete);
}

}  // namespace wisp
