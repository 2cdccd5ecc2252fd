#pragma once
// Scaled and real time of the running engine.
namespace wisp {

struct TimeState {
    double time = 0;          // scaled
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double realtimeSinceStartup = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    int frameCount = 0;
};

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    static float time();
    static float deltaTime();        // fixedDeltaTime inside FixedUpdate, as engines do
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale); // negative values clamp to 0
    static int frameCount();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
};

} // namespace wisp
