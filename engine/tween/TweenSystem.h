#pragma once
// Runs every tween of the engine in the tween phase of the frame. Game code goes through
// Tween; the system is added to the running engine on first use.
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <deque>
#include <vector>

namespace wisp {

class TweenSystem : public EngineSystem {
public:
    // The running engine's tween system, added if it has none yet.
    static TweenSystem& Get();

    void AdvanceTweens() override;
    void OnShutdown() override;

    int activeCount() const { return _active; }

private:
    friend class Tween;

    // Transform properties come first.
    enum class Property : uint8_t {
        Position, LocalPosition, PositionAxis, LocalPositionAxis, Rotation, LocalRotation,
        Scale, ScaleAxis, PunchScale, ShakePosition, Float, Color, Alpha,
    };

    struct Record {
        uint32_t generation = 1;
        bool alive = false;
        bool started = false;
        bool fresh = false; // created while tweens advance: first runs in the next frame
        bool relative = false;
        bool realTime = false;
        bool hasTarget = false;
        bool hasAsset = false;
        Property property = Property::Float;
        Tween::Axis axis = Tween::Axis::X;
        RotateMode rotateMode = RotateMode::Shortest;
        Ease ease = Ease::OutQuad;
        float easeParam = 0;
        float duration = 0;
        float delay = 0;
        int cycles = 1; // -1: endless
        LoopType loopType = LoopType::Restart;
        double elapsed = 0;
        const void* key = nullptr; // identity for Kill and IsTweening
        Ref<Transform> transform;
        Ref<const Object> target;
        std::weak_ptr<const Asset> asset;
        Vec4 end{0};  // as given: absolute, or an offset when relative
        Vec4 from{0}; // read at start
        Vec4 to{0};
        Quat fromRotation{1, 0, 0, 0};
        Quat turn{1, 0, 0, 0}; // Shortest rotations: from -> to
        // PunchScale and ShakePosition: offsets from the start value, evenly spaced in time.
        Vec3 shape{0};
        int vibrato = 10;
        float spread = 0; // elasticity (punch) or randomness in degrees (shake)
        bool fadeOut = true;
        std::vector<Vec3> path;
        std::function<Vec4()> get;
        std::function<void(Vec4)> set;
        std::function<void()> onComplete;
    };

    Tween Create(Property property, float duration, const Vec4& end);
    Tween CreateOn(Transform& t, Property property, float duration, const Vec4& end);
    Record* Find(const Tween& handle);
    const Record* Find(const Tween& handle) const;
    void Free(uint32_t index);
    bool TargetLive(const Record& r) const;
    // Reads the start value and derives the end value. May run user code (getters).
    void Begin(Record& r);
    void BuildPunchPath(Record& r);
    void BuildShakePath(Record& r);
    // Writes the value at eased progress `p` of loop cycle `cycle` (counts for incremental
    // loops only). May run user code (setters).
    void Apply(Record& r, float p, double cycle);
    // Advances by dt; ends the tween (with its callback) when its last cycle is over.
    void Step(uint32_t index, float dt);
    // Ends a tween, jumping to its end value and calling back when `complete`.
    void End(uint32_t index, bool complete);
    void FinalProgress(const Record& r, float& p, double& cycle) const;
    bool IsLive(uint32_t index, uint32_t generation) const;
    int KillKey(const void* key, bool complete);
    bool HasKey(const void* key) const;

    std::deque<Record> _records; // stable addresses: user code may add tweens at any time
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _fresh;
    bool _advancing = false;
    int _active = 0;
};

} // namespace wisp
