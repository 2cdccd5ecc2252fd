/*
 * Listens to the input system's applied event and writes one JSON line per event, then a closing
 * line with the current frame when it is destroyed.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputTapeFormat.h"

#include <charconv>

namespace wisp {
namespace {

// Shortest text that reads back as the same float, so a replay puts the pointer exactly there.
void AppendFloat(std::string& line, float value) {
    char buf[32];
    // Without a precision argument to_chars picks the shortest form that reads back exactly, so
    // 540.0f becomes 540.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    line.append(buf, ec == std::errc() ? end : buf);
}

}  // namespace

InputRecorder::InputRecorder(const std::string& path) : _out(path, std::ios::binary | std::ios::trunc) {
    // With no file there is no listener, so _listener stays 0 and the destructor does nothing.
    if (!_out) return;
    _listener = InputSystem::Get().applied.Add([this](const InputSystem::RawInput& input) {
        std::string line = "{\"frame\":" + std::to_string(Time::frameCount()) + ",\"input\":\"";
        line += input_tape::NameOf(input.kind);
        line += '"';
        switch (input.kind) {
            case InputSystem::RawInput::Kind::KeyDown:
            case InputSystem::RawInput::Kind::KeyUp:
                line += ",\"key\":" + std::to_string(int(input.key));
                break;
            case InputSystem::RawInput::Kind::FocusLost:
            case InputSystem::RawInput::Kind::AdClose:
            case InputSystem::RawInput::Kind::ConsentAccept:
            case InputSystem::RawInput::Kind::ConsentDecline: break;
            // What remains are the pointer kinds, which carry a position.
            default:
                line += ",\"x\":";
                AppendFloat(line, input.position.x);
                line += ",\"y\":";
                AppendFloat(line, input.position.y);
        }
        line += "}\n";
        _out << line;
        _out.flush();
    });
}

InputRecorder::~InputRecorder() {
    if (!_listener) return;
    _out << "{\"frame\":" << Time::frameCount() << ",\"input\":\"" << input_tape::kEnd << "\"}\n";
    // The listener captures this, so it must be removed. Engine::Current is tested because the
    // engine may already be gone, and InputSystem::Get would add a system that is not there.
    if (Engine* engine = Engine::Current())
        if (InputSystem* input = engine->GetSystem<InputSystem>()) input->applied.Remove(_listener);
}

}  // namespace wisp
