/*
 * Parses a recording into a list of events in frame order, then hands them to the input feed one
 * frame at a time. Load fills the list and rewinds the cursor; BeforeFrame moves that cursor
 * forward and never back.
 */
#include "engine/input/InputReplay.h"

#include "engine/core/Time.h"
#include "engine/input/InputTapeFormat.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace wisp {
namespace {

// The number after "name": in a line of the recording.
template <class T>
bool Number(std::string_view line, std::string_view name, T& out) {
    // The quotes and colon are part of the search, so a short name like x cannot match inside a
    // longer one. The value must follow the colon without a space.
    std::string key = "\"" + std::string(name) + "\":";
    size_t at = line.find(key);
    if (at == std::string_view::npos) return false;
    const char* begin = line.data() + at + key.size();
    auto [ptr, ec] = std::from_chars(begin, line.data() + line.size(), out);
    return ec == std::errc() && ptr != begin;
}

// The result is a view into the line, so it lasts only until the line changes.
bool Text(std::string_view line, std::string_view name, std::string_view& out) {
    std::string key = "\"" + std::string(name) + "\":\"";
    size_t at = line.find(key);
    if (at == std::string_view::npos) return false;
    size_t begin = at + key.size();
    size_t end = line.find('"', begin);
    if (end == std::string_view::npos) return false;
    out = line.substr(begin, end - begin);
    return true;
}

}  // namespace

bool InputReplay::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    _events.clear();
    _next = 0;
    _endFrame = 0;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty()) continue;
        Recorded r;
        std::string_view name;
        bool ok = Number(line, "frame", r.frame) && Text(line, "input", name);
        // Tested before KindOf, which does not know this name. The closing line sets the end frame
        // and adds no event.
        if (ok && name == input_tape::kEnd) {
            _endFrame = r.frame;
            continue;
        }
        ok = ok && input_tape::KindOf(name, r.input.kind);
        using Kind = InputSystem::RawInput::Kind;
        if (ok && (r.input.kind == Kind::KeyDown || r.input.kind == Kind::KeyUp)) {
            int key = 0;
            // The number becomes a Key that later indexes bitsets of kKeyCount bits, so the range
            // is checked here.
            ok = Number(line, "key", key) && key > 0 && size_t(key) < kKeyCount;
            r.input.key = Key(key);
        } else if (ok && (r.input.kind == Kind::PointerDown || r.input.kind == Kind::PointerMove ||
                          r.input.kind == Kind::PointerUp)) {
            ok = Number(line, "x", r.input.position.x) && Number(line, "y", r.input.position.y);
        }
        // Several events may share a frame, but the number may not drop, because BeforeFrame only
        // walks forward. After frame 41, another 41 passes and a 40 fails.
        if (!ok || (!_events.empty() && r.frame < _events.back().frame)) {
            error = path + ":" + std::to_string(lineNumber) + ": not an input event in frame order";
            return false;
        }
        _events.push_back(r);
        // A recording without a closing line ends on the frame of its last event.
        _endFrame = std::max(_endFrame, r.frame);
    }
    return true;
}

void InputReplay::BeforeFrame() {
    // The counter still shows the frame before the one about to run: at 40, the events recorded
    // for 41 are injected.
    const int coming = Time::frameCount() + 1;
    // Events of frames already gone (a recording started later than frame 1) are dropped.
    while (_next < _events.size() && _events[_next].frame < coming) ++_next;
    while (_next < _events.size() && _events[_next].frame == coming) InputSystem::Inject(_events[_next++].input);
}

}  // namespace wisp
