#pragma once
// Frame timing of the desktop loop: how long the work of each frame took (input, game, drawing,
// without the wait for the display) and how often frames came. Feeds the F3 overlay and the
// summary the program prints when it ends. Time the loop spends without drawing (window
// minimised or hidden) is no frame interval, so it does not drag the frames per second down.
#include <array>
#include <cstddef>
#include <string>

namespace wisp {

class FrameStats {
public:
    static constexpr size_t kWindow = 120;

    // One frame that began at `begin` (seconds on the loop's clock) and took `workSeconds`.
    // Its interval runs from the previous frame's begin, unless there was none or a pause.
    void Add(double begin, double workSeconds);
    // The loop stopped drawing: the time until the next frame is not counted.
    void Pause() { _havePrevious = false; }

    size_t frames() const { return _frames; }
    // Over every frame so far.
    double averageWorkMs() const;
    double averageIntervalMs() const;
    double worstWorkMs() const { return _worstWork * 1000.0; }
    // Over the last kWindow frames.
    double recentWorkMs() const;
    double recentFps() const;
    // A ring of recent work times in ms, oldest first, for a graph.
    std::array<float, kWindow> History() const;
    // "600 frames: work 4.1 ms average (worst 9.0 ms), 60.0 frames per second".
    std::string Summary() const;

private:
    std::array<double, kWindow> _work{};
    std::array<double, kWindow> _interval{};  // negative: none (first frame, after a pause)
    size_t _frames = 0;
    size_t _intervals = 0;
    double _totalWork = 0;
    double _totalInterval = 0;
    double _worstWork = 0;
    double _previousBegin = 0;
    bool _havePrevious = false;
};

}  // namespace wisp
