#pragma once
// A subsystem plugged into the frame (physics, input, tweens, rendering, audio...).
// Systems run in the fixed order of SystemOrder.h, each at its own phases.
namespace wisp {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Phase 1, after every FixedUpdate of one fixed step: simulate and report contacts.
    virtual void FixedStep(float dt) { (void)dt; }
    // Phase 2.
    virtual void SampleInput() {}
    // Phase 5.
    virtual void AdvanceTweens() {}
    // Phase 7 (desktop only).
    virtual void Render() {}
    // Phase 8, after deferred destruction.
    virtual void EndFrame() {}
    // The running scene is being replaced or the engine is shutting down.
    virtual void OnShutdown() {}
};

} // namespace wisp
