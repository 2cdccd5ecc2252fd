#pragma once
// Frame timing of the desktop loop: how long the work of each frame took (input, game, drawing,
// without the wait for the display) and how often frames came. Feeds the F3 overlay and the
// summary the program prints when it ends.
#include <array>
#include <cstddef>
#include <string>

namespace wisp {

class FrameStats {
public:
    static constexpr size_t kWindow = 120;

    // One frame: `workSeconds` spent on it, `intervalSeconds` since the previous one started.
    void Add(double workSeconds, double intervalSeconds);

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
    std::array<double, kWindow> _interval{};
    size_t _frames = 0;
    double _totalWork = 0;
    double _totalInterval = 0;
    double _worstWork = 0;
};

}  // namespace wisp
