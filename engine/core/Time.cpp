/*
 * Reads the running engine's time state. Scaled time and delta switch to their fixed-step values
 * while a fixed step runs; the unscaled and real-time readings do not.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace wisp {
namespace {
const TimeState& State() { return Engine::Get().time(); }
} // namespace

// Float precision fades as a run grows: at 16384 seconds neighbouring values lie about 2 ms apart,
// which timeAsDouble avoids.
float Time::time() { return float(State().inFixedStep ? State().fixedTime : State().time); }
double Time::timeAsDouble() { return State().inFixedStep ? State().fixedTime : State().time; }
float Time::deltaTime() { return State().inFixedStep ? kFixedDeltaTime : State().deltaTime; }
float Time::unscaledTime() { return float(State().unscaledTime); }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return float(State().realtimeSinceStartup); }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Get().time().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return State().frameCount; }

} // namespace wisp
