#pragma once
// How many pixels the 3D scene is drawn with. A software rasteriser (and a phone's GPU on a
// high-density screen) spends its time per pixel, so the scene may be drawn smaller and scaled
// up, while the UI keeps the screen's full resolution. The size is capped by a pixel count and,
// when dynamic, follows the measured frame time: a step down as soon as frames come late, a step
// up only after a steady spell, and a longer spell each time a step up did not hold.
#include <algorithm>

namespace wisp {

struct SceneResolutionSettings {
    // Off: the scene draws straight into the drawable at the phone screen's own size.
    bool offscreen = false;
    // The most and the fewest pixels the scene is drawn with (0: no cap; a quarter of each side).
    int maxPixels = 0;
    int minPixels = 0;
    bool dynamic = false;
    double targetFrameSeconds = 1.0 / 60.0;
};

struct SceneSize {
    int width = 0, height = 0;
    bool operator==(const SceneSize&) const = default;
};

class SceneResolution {
public:
    // Frames averaged before each decision (half a second at 60 fps).
    static constexpr int kWindow = 30;
    // Each step scales both sides by this (about 0.8 of the pixels); a step down for frames far
    // too slow may take up to three at once.
    static constexpr float kStep = 0.9f;
    // Steady windows before a step up; doubled after each step up that did not hold, halved
    // after one that did.
    static constexpr int kFirstRaiseAfter = 4;
    static constexpr int kLongestRaiseAfter = 64;

    void Configure(const SceneResolutionSettings& settings);
    const SceneResolutionSettings& settings() const { return _settings; }

    // The scene's size this frame for a phone screen of this many drawable pixels, after a
    // frame that lasted `frameSeconds` (counted only when dynamic).
    SceneSize Next(int viewWidth, int viewHeight, double frameSeconds);
    // The dynamic share of the capped size's sides, in (0, 1].
    float level() const { return _level; }

private:
    void Decide(float floorLevel);
    SceneResolutionSettings _settings;
    float _level = 1;
    double _windowSeconds = 0;
    int _windowFrames = 0;
    int _steadyWindows = 0;
    int _raiseAfter = kFirstRaiseAfter;
    int _windowsSinceRaise = -1;  // -1: the last step was not a raise
};

}  // namespace wisp
