#pragma once
// Gives back a recording of InputRecorder: before each frame, the events recorded for that
// frame go into the input feed, in their order. On the same seed and frame times the run
// that follows is the recorded one, up to the frame where the recording ended.
#include "engine/input/InputSystem.h"

#include <string>
#include <vector>

namespace wisp {

class InputReplay {
public:
    // Reads a recording; false with `error` naming the line when it cannot.
    bool Load(const std::string& path, std::string& error);

    // Feeds the events of the frame about to run; call before each frame.
    void BeforeFrame();
    bool finished() const { return _next >= _events.size(); }
    // The last frame the recording ran.
    int endFrame() const { return _endFrame; }

private:
    struct Recorded {
        int frame = 0;
        InputSystem::RawInput input;
    };
    std::vector<Recorded> _events;
    size_t _next = 0;
    int _endFrame = 0;
};

}  // namespace wisp
