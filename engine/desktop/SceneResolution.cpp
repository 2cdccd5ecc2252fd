#include "engine/desktop/SceneResolution.h"

#include <cmath>

namespace wisp {
namespace {

// Average frame times above this share of the target step down; below the lower one they count
// as steady. Between the two the size holds.
constexpr double kLate = 1.12;
constexpr double kSteady = 1.03;
// A step up that fails within this many windows was one too many.
constexpr int kRaiseProbation = 2;
// Without a floor of its own, the scene keeps at least a quarter of each side.
constexpr double kLowestSide = 0.25;

}  // namespace

void SceneResolution::Configure(const SceneResolutionSettings& settings) {
    _settings = settings;
    if (!settings.dynamic) _level = 1;
}

SceneSize SceneResolution::Next(int viewWidth, int viewHeight, double frameSeconds) {
    viewWidth = std::max(viewWidth, 1);
    viewHeight = std::max(viewHeight, 1);
    if (!_settings.offscreen) return {viewWidth, viewHeight};
    double pixels = double(viewWidth) * double(viewHeight);
    auto sideFor = [&](int count) { return count > 0 ? std::min(1.0, std::sqrt(count / pixels)) : 1.0; };
    double cap = sideFor(_settings.maxPixels);
    double floor = std::min(_settings.minPixels > 0 ? sideFor(_settings.minPixels) : kLowestSide, cap);
    if (_settings.dynamic && frameSeconds > 0) {
        // One long frame (a level loading) weighs no more than two late ones.
        _windowSeconds += std::min(frameSeconds, 2 * _settings.targetFrameSeconds);
        if (++_windowFrames == kWindow) Decide(float(floor / cap));
    }
    double side = std::max(cap * _level, floor);
    return {std::clamp(int(std::lround(viewWidth * side)), 1, viewWidth),
            std::clamp(int(std::lround(viewHeight * side)), 1, viewHeight)};
}

void SceneResolution::Decide(float floorLevel) {
    double average = _windowSeconds / _windowFrames;
    _windowSeconds = 0;
    _windowFrames = 0;
    if (_windowsSinceRaise >= 0 && ++_windowsSinceRaise > kRaiseProbation) {
        // The step up held: the next one may come sooner.
        _windowsSinceRaise = -1;
        _raiseAfter = std::max(_raiseAfter / 2, kFirstRaiseAfter);
    }
    double target = _settings.targetFrameSeconds;
    if (average > target * kLate) {
        _steadyWindows = 0;
        if (_level <= floorLevel) return;
        if (_windowsSinceRaise >= 0) {  // one step up too many: back to where it held
            _level = std::max(_level * kStep, floorLevel);
            _raiseAfter = std::min(_raiseAfter * 2, kLongestRaiseAfter);
            _windowsSinceRaise = -1;
            return;
        }
        // Far too slow, a bigger step: to the size whose pixels fit the time, as if they were all
        // that counted, but no more than three ordinary steps at once.
        float step = float(std::clamp(std::sqrt(target / average), double(kStep * kStep * kStep), double(kStep)));
        _level = std::max(_level * step, floorLevel);
        return;
    }
    if (average > target * kSteady) {
        _steadyWindows = 0;
        return;
    }
    if (_level >= 1 || ++_steadyWindows < _raiseAfter) return;
    _steadyWindows = 0;
    _level = std::min(_level / kStep, 1.0f);
    _windowsSinceRaise = 0;
}

}  // namespace wisp
