/*
 * Keeps tweens in reusable slots and moves them forward once per AdvanceTweens. Create fills a
 * slot and returns a handle made of its index and generation. Step adds up time, lets Begin read
 * the start value once the delay has passed, and turns the elapsed time into a loop cycle and an
 * eased progress for Apply. End writes the final value, frees the slot and then runs the callback.
 * Getters, setters and callbacks are user code that may end or add tweens, so the generation is
 * compared again after such calls before the record is used further.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace wisp {
namespace {

// Offset along an evenly timed path of points at progress p.
Vec3 PathAt(const std::vector<Vec3>& path, float p) {
    // Fewer than two points make no segment, and size() - 2 below would wrap around.
    if (path.size() < 2) return Vec3(0);
    float u = std::clamp(p, 0.0f, 1.0f) * float(path.size() - 1);
    // With 5 points, p = 0.6 gives u = 2.4: segment 2, 0.4 of the way. At p = 1, u is 4 and the
    // cap keeps j at 3, so the blend weight is 1 and the last point comes out exactly.
    size_t j = std::min(size_t(u), path.size() - 2);
    return glm::mix(path[j], path[j + 1], u - float(j));
}

// Draws points in a cube and keeps those inside the unit ball, since normalizing the corners too
// would favour diagonals. Very short vectors are redrawn because dividing by their length is
// inaccurate.
Vec3 RandomDirection() {
    for (;;) {
        Vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        float len = glm::length(v);
        if (len > 0.01f && len <= 1.0f) return v / len;
    }
}

} // namespace

TweenSystem& TweenSystem::Get() {
    Engine& engine = Engine::Get();
    if (TweenSystem* s = engine.GetSystem<TweenSystem>()) return *s;
    return *engine.AddSystem(std::make_unique<TweenSystem>());
}

// ---- records -------------------------------------------------------------------

Tween TweenSystem::Create(Property property, float duration, const Vec4& end) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
        Record& old = _records[index];
        // A default record wipes the previous tween's settings. Only the generation is carried
        // over, so that handles to the earlier tween still fail to match.
        Record fresh;
        fresh.generation = old.generation;
        fresh.path = std::move(old.path); // keeps its capacity
        fresh.path.clear();
        old = std::move(fresh);
    } else {
        index = uint32_t(_records.size());
        _records.emplace_back();
    }
    Record& r = _records[index];
    r.alive = true;
    r.property = property;
    // A negative duration counts as 0.
    r.duration = std::max(0.0f, duration);
    r.end = end;
    // A new tween may land in a slot the running loop has yet to reach or has already passed. The
    // flag makes it wait for the next frame in both cases.
    if (_advancing) {
        r.fresh = true;
        _fresh.push_back(index);
    }
    ++_active;
    return Tween(index, r.generation);
}

Tween TweenSystem::CreateOn(Transform& t, Property property, float duration, const Vec4& end) {
    Tween handle = Create(property, duration, end);
    Record& r = _records[handle._index];
    r.transform = &t;
    // KillKey and HasKey compare plain addresses, and a base part can sit at another address than
    // the whole object. Lookups therefore have to pass the Object pointer as well.
    r.key = static_cast<const Object*>(&t);
    return handle;
}

TweenSystem::Record* TweenSystem::Find(const Tween& h) {
    return IsLive(h._index, h._generation) ? &_records[h._index] : nullptr;
}

const TweenSystem::Record* TweenSystem::Find(const Tween& h) const {
    return IsLive(h._index, h._generation) ? &_records[h._index] : nullptr;
}

bool TweenSystem::IsLive(uint32_t index, uint32_t generation) const {
    return index < _records.size() && _records[index].alive && _records[index].generation == generation;
}

void TweenSystem::Free(uint32_t index) {
    Record& r = _records[index];
    // A second call does nothing, so a slot can't enter the free list twice.
    if (!r.alive) return;
    r.alive = false;
    // Outdates all handles to this tween. Generation 0 is skipped on wraparound, so no live record
    // ever has it.
    if (++r.generation == 0) r.generation = 1;
    // Let go of whatever the callbacks hold on to.
    r.get = nullptr;
    r.set = nullptr;
    r.onComplete = nullptr;
    r.asset.reset();
    _free.push_back(index);
    --_active;
}

bool TweenSystem::TargetLive(const Record& r) const {
    // Relies on the enum order: a new Transform property has to stand before ShakePosition, or
    // this test misses it.
    if (r.property <= Property::ShakePosition && !r.transform.Get()) return false;
    // The flags tell a target that was never set from one that has since been destroyed.
    if (r.hasTarget && !r.target.Get()) return false;
    if (r.hasAsset && r.asset.expired()) return false;
    return true;
}

// ---- values --------------------------------------------------------------------

void TweenSystem::Begin(Record& r) {
    r.started = true;
    // Callers check TargetLive first, so this is non-null for Transform properties. For Float,
    // Color and Alpha it may be null and stays unused.
    Transform* t = r.transform.Get();
    auto axis = size_t(r.axis);
    switch (r.property) {
    case Property::Position: r.from = Vec4(t->position(), 0); break;
    case Property::LocalPosition: r.from = Vec4(t->localPosition(), 0); break;
    case Property::PositionAxis: r.from = Vec4(t->position()[int(axis)], 0, 0, 0); break;
    case Property::LocalPositionAxis: r.from = Vec4(t->localPosition()[int(axis)], 0, 0, 0); break;
    case Property::Rotation:
    case Property::LocalRotation:
        // Both forms are kept: the quaternion for shortest turns, the Euler angles for full turns
        // and relative ends.
        r.fromRotation = r.property == Property::Rotation ? t->rotation() : t->localRotation();
        r.from = Vec4(math::ToEuler(r.fromRotation), 0);
        break;
    case Property::Scale: r.from = Vec4(t->localScale(), 0); break;
    case Property::ScaleAxis: r.from = Vec4(t->localScale()[int(axis)], 0, 0, 0); break;
    case Property::PunchScale:
        r.from = Vec4(t->localScale(), 0);
        // Punch and shake return early: they have no end value, just a path of offsets around the
        // start.
        BuildPunchPath(r);
        return;
    case Property::ShakePosition:
        r.from = Vec4(t->localPosition(), 0);
        BuildShakePath(r);
        return;
    case Property::Float:
    case Property::Color:
    case Property::Alpha: r.from = r.get(); break;
    }
    // Starting at 2 with an end of 3, a relative tween goes to 5, an absolute one to 3.
    r.to = r.relative ? r.from + r.end : r.end;
    if (r.property == Property::Rotation || r.property == Property::LocalRotation) {
        // Chosen so that turn * fromRotation is the target. A quaternion and its negative are the
        // same rotation, but w < 0 means an angle above 180 degrees: a 270 degree turn has w of
        // about -0.71, and negating it gives 90 degrees the other way.
        Quat turn = math::Euler(Vec3(r.to)) * glm::inverse(r.fromRotation);
        r.turn = turn.w < 0 ? -turn : turn; // at most half a turn
    }
}

void TweenSystem::BuildPunchPath(Record& r) {
    // Out to the punch, then swings back and forth around the start, shrinking to nothing.
    int swings = std::max(1, r.vibrato) + 1;
    r.path.clear();
    r.path.push_back(Vec3(0));
    // With vibrato 3 and spread 0.5 there are 4 swings, at 1, -0.375, 0.5 and -0.125 times shape.
    // A spread of 0 never crosses to the other side of the start.
    for (int i = 1; i <= swings; ++i) {
        float fade = 1 - float(i - 1) / float(swings);
        float side = i % 2 == 1 ? 1.0f : -r.spread;
        r.path.push_back(r.shape * side * fade);
    }
    r.path.push_back(Vec3(0));
}

void TweenSystem::BuildShakePath(Record& r) {
    // Vibrato counts moves per second: 10 over 0.5 s gives 5 moves, so 4 offsets between the two
    // zero points, fading as 0.8, 0.6, 0.4, 0.2. The minimum of 2 leaves at least one offset.
    int moves = std::max(2, int(std::lround(float(r.vibrato) * r.duration)));
    r.path.clear();
    r.path.push_back(Vec3(0));
    Vec3 dir = RandomDirection();
    for (int i = 1; i < moves; ++i) {
        if (i > 1) {
            // Roughly back the other way, turned by up to `randomness` degrees.
            Vec3 axis = math::Normalized(glm::cross(dir, RandomDirection()));
            // A zero axis means the two directions were parallel. Up is tried next, then right in
            // case dir is itself vertical.
            if (axis == Vec3(0)) axis = math::Normalized(glm::cross(dir, math::Up()));
            if (axis == Vec3(0)) axis = math::Right();
            dir = math::AngleAxis(Random::Range(-r.spread, r.spread), axis) * -dir;
        }
        float fade = r.fadeOut ? 1 - float(i) / float(moves) : 1.0f;
        // The product is per component, so a zero in shape keeps that axis still.
        r.path.push_back(dir * r.shape * fade);
    }
    r.path.push_back(Vec3(0)); // ends where it started
}

void TweenSystem::Apply(Record& r, float p, double cycle) {
    // Whole cycles push the blend past the end value: from 0 to 10 in cycle 2 at p = 0.5, s is 2.5
    // and the result 25. Loops other than Incremental pass cycle 0.
    const float s = float(cycle) + p;
    Transform* t = r.transform.Get();
    const auto axis = int(r.axis);
    // Begin stores single-axis values in x, whichever axis they belong to.
    const float scalar = glm::mix(r.from.x, r.to.x, s);
    switch (r.property) {
    case Property::Position: t->SetPosition(glm::mix(Vec3(r.from), Vec3(r.to), s)); break;
    case Property::LocalPosition: t->SetLocalPosition(glm::mix(Vec3(r.from), Vec3(r.to), s)); break;
    case Property::PositionAxis: {
        // Read anew on every write, so the other two axes can be moved by something else
        // meanwhile.
        Vec3 v = t->position();
        v[axis] = scalar;
        t->SetPosition(v);
        break;
    }
    case Property::LocalPositionAxis: {
        Vec3 v = t->localPosition();
        v[axis] = scalar;
        t->SetLocalPosition(v);
        break;
    }
    case Property::Rotation:
    case Property::LocalRotation: {
        Quat q;
        if (r.rotateMode == RotateMode::FullTurns) {
            // Blending angles keeps whole turns: 0 to 720 degrees spins twice, while as a
            // quaternion start and end would coincide.
            q = math::Euler(glm::mix(Vec3(r.from), Vec3(r.to), s));
        } else {
            float angle = glm::angle(r.turn);
            // A turn this small has no well-defined axis, so the start rotation stands in for it.
            q = angle < 1e-6f ? r.fromRotation : glm::angleAxis(angle * s, glm::axis(r.turn)) * r.fromRotation;
        }
        if (r.property == Property::Rotation)
            t->SetRotation(q);
        else
            t->SetLocalRotation(q);
        break;
    }
    case Property::Scale: t->SetLocalScale(glm::mix(Vec3(r.from), Vec3(r.to), s)); break;
    case Property::ScaleAxis: {
        Vec3 v = t->localScale();
        v[axis] = scalar;
        t->SetLocalScale(v);
        break;
    }
    // Uses p rather than s, so offsets don't pile up over incremental cycles.
    case Property::PunchScale: t->SetLocalScale(Vec3(r.from) + PathAt(r.path, p)); break;
    case Property::ShakePosition: t->SetLocalPosition(Vec3(r.from) + PathAt(r.path, p)); break;
    case Property::Float:
    case Property::Color: r.set(glm::mix(r.from, r.to, s)); break;
    case Property::Alpha: {
        // The current colour is fetched again so that RGB changes made during the tween survive;
        // only alpha is replaced.
        Vec4 c = r.get();
        c.w = glm::mix(r.from.w, r.to.w, s);
        r.set(c);
        break;
    }
    }
}

void TweenSystem::FinalProgress(const Record& r, float& p, double& cycle) const {
    if (r.cycles < 0) {
        // An endless tween has no last cycle, so the one it is in now counts as the last.
        double pos = std::max(0.0, r.elapsed - r.delay);
        cycle = r.duration > 0 ? std::floor(pos / r.duration) : 0;
    } else {
        cycle = r.cycles - 1;
    }
    // Odd cycles of a Yoyo run backward: with 2 cycles the last one is cycle 1, and the tween
    // finishes on its start value.
    bool backward = r.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0;
    p = EaseValue(r.ease, backward ? 0.0f : 1.0f, r.easeParam);
    if (r.loopType != LoopType::Incremental) cycle = 0;
}

// ---- running -------------------------------------------------------------------

void TweenSystem::Step(uint32_t index, float dt) {
    Record& r = _records[index];
    if (!TargetLive(r)) {
        Free(index);
        return;
    }
    // While time stands still a started tween writes nothing. One not yet started goes on, so it
    // can begin even with dt 0.
    if (r.started && dt <= 0) return;
    r.elapsed += double(dt);
    const double pos = r.elapsed - double(r.delay);
    // Begin waits for the delay to pass, so the start value is the one found then, not the one at
    // creation.
    if (pos < 0) return;
    const uint32_t generation = r.generation;
    if (!r.started) {
        Begin(r);
        if (!IsLive(index, generation)) return;
    }
    if (r.duration <= 0) {
        // Without a duration the tween ends at once, or, when endless, rewrites its final value on
        // each step.
        if (r.cycles >= 0) {
            End(index, true);
        } else {
            float p;
            double cycle;
            FinalProgress(r, p, cycle);
            Apply(r, p, cycle);
        }
        return;
    }
    const double done = pos / double(r.duration);
    if (r.cycles >= 0 && done >= double(r.cycles)) {
        End(index, true);
        return;
    }
    // With duration 2 and delay 1, elapsed 4.5 gives done = 1.75: cycle 1, local 0.75. A Yoyo is
    // on its way back there and eases 0.25 instead.
    const double cycle = std::floor(done);
    const float local = float(done - cycle);
    const bool backward = r.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0;
    const float p = EaseValue(r.ease, backward ? 1 - local : local, r.easeParam);
    Apply(r, p, r.loopType == LoopType::Incremental ? cycle : 0);
}

void TweenSystem::End(uint32_t index, bool complete) {
    Record& r = _records[index];
    if (!complete || !TargetLive(r)) {
        Free(index);
        return;
    }
    const uint32_t generation = r.generation;
    // A tween completed during its delay still needs its start and end values worked out.
    if (!r.started) {
        Begin(r);
        if (!IsLive(index, generation)) return;
    }
    float p;
    double cycle;
    FinalProgress(r, p, cycle);
    Apply(r, p, cycle);
    if (!IsLive(index, generation)) return; // a setter ended it
    // Moved out first because Free clears it. Running it last lets the callback start a tween that
    // reuses this very slot.
    std::function<void()> callback = std::move(r.onComplete);
    Free(index);
    if (callback) callback();
}

void TweenSystem::AdvanceTweens() {
    const TimeState& time = Engine::Get().time();
    _advancing = true;
    // Records appended during the loop lie beyond this count.
    const size_t count = _records.size();
    for (size_t i = 0; i < count; ++i) {
        const Record& r = _records[i];
        if (!r.alive || r.fresh) continue;
        Step(uint32_t(i), r.realTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    _advancing = false;
    for (uint32_t i : _fresh) _records[i].fresh = false;
    _fresh.clear();
}

void TweenSystem::OnShutdown() {
    // Frees directly instead of going through End, so no final values are written and no callbacks
    // run.
    for (size_t i = 0; i < _records.size(); ++i) Free(uint32_t(i));
    _fresh.clear();
}

int TweenSystem::KillKey(const void* key, bool complete) {
    // Tweens without a key hold null, so a null key would match all of them.
    if (!key) return 0;
    // Callbacks of completed tweens may start new tweens on the same target: those stay.
    std::vector<std::pair<uint32_t, uint32_t>> doomed;
    for (size_t i = 0; i < _records.size(); ++i)
        if (_records[i].alive && _records[i].key == key) doomed.emplace_back(uint32_t(i), _records[i].generation);
    int ended = 0;
    for (auto [index, generation] : doomed) {
        // The callback of an earlier tween in the list may have ended this one or reused its slot.
        if (!IsLive(index, generation)) continue;
        if (TargetLive(_records[index])) ++ended; // those of a destroyed target end silently anyway
        End(index, complete);
    }
    return ended;
}

bool TweenSystem::HasKey(const void* key) const {
    if (!key) return false;
    // Tweens of a destroyed target keep their slot until their next step, so they are filtered out
    // here.
    for (const Record& r : _records)
        if (r.alive && r.key == key && TargetLive(r)) return true;
    return false;
}

} // namespace wisp
