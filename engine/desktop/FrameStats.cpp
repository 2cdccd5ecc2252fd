/*
 * Keeps totals for the whole run beside two rings that hold the last kWindow frames. Add writes
 * one slot in both rings and then raises the totals; the averages divide the totals, while the
 * recent figures and History read the rings. _frames serves both as the frame count and as the
 * write position.
 */
#include "engine/desktop/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace wisp {

void FrameStats::Add(double begin, double workSeconds) {
    // An interval of -1 marks a frame with no usable predecessor: it takes its slot in the ring
    // but stays out of the interval sums.
    double interval = _havePrevious ? begin - _previousBegin : -1;
    _previousBegin = begin;
    _havePrevious = true;
    size_t slot = _frames % kWindow;
    _work[slot] = workSeconds;
    _interval[slot] = interval;
    ++_frames;
    _totalWork += workSeconds;
    if (interval >= 0) {
        _totalInterval += interval;
        ++_intervals;
    }
    // The first frames compile shaders and upload content: they would hide the steady state.
    if (_frames > 10) _worstWork = std::max(_worstWork, workSeconds);
}

double FrameStats::averageWorkMs() const { return _frames ? _totalWork / double(_frames) * 1000.0 : 0; }

double FrameStats::averageIntervalMs() const {
    return _intervals ? _totalInterval / double(_intervals) * 1000.0 : 0;
}

double FrameStats::recentWorkMs() const {
    size_t n = std::min(_frames, kWindow);
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += _work[i];
    return n ? sum / double(n) * 1000.0 : 0;
}

double FrameStats::recentFps() const {
    size_t n = std::min(_frames, kWindow), counted = 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        if (_interval[i] >= 0) {
            sum += _interval[i];
            ++counted;
        }
    // Three counted intervals of 0.02 s give 3 / 0.06 = 50; with none counted the sum stays 0 and
    // so does the result.
    return sum > 0 ? double(counted) / sum : 0;
}

std::array<float, FrameStats::kWindow> FrameStats::History() const {
    std::array<float, kWindow> out{};
    size_t n = std::min(_frames, kWindow);
    for (size_t i = 0; i < n; ++i) {
        // After 125 frames the oldest one kept is in slot 125 - 120 = 5. After 3 frames the values
        // land in out[117] to out[119], behind zeros.
        size_t slot = (_frames - n + i) % kWindow;
        out[kWindow - n + i] = float(_work[slot] * 1000.0);
    }
    return out;
}

std::string FrameStats::Summary() const {
    char text[200];
    double interval = averageIntervalMs();
    std::snprintf(text, sizeof text,
                  "%zu frames: work %.2f ms per frame on average (worst %.2f ms), %.1f frames per second", _frames,
                  averageWorkMs(), worstWorkMs(), interval > 0 ? 1000.0 / interval : 0.0);
    return text;
}

}  // namespace wisp
