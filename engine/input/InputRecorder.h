#pragma once
// Writes the input feed to a file as the frames apply it, one JSON object per line with its
// frame number, for InputReplay to give back, and last the frame the recording ended on:
//   {"frame":41,"input":"pointer_down","x":540,"y":1170}
#include "engine/core/Event.h"

#include <fstream>
#include <string>

namespace wisp {

class InputRecorder {
public:
    // Starts recording on the running engine's input; `ok()` tells whether the file opened.
    explicit InputRecorder(const std::string& path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool ok() const { return bool(_out); }

private:
    std::ofstream _out;
    Event<>::ListenerId _listener = 0;
};

}  // namespace wisp
