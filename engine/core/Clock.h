#pragma once
// Where real time comes from: the monotonic clock on the desktop, a virtual one headless.
#include <chrono>

namespace wisp {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0; // seconds
};

class SteadyClock final : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class VirtualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0;
};

} // namespace wisp
