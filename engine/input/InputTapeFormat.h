#pragma once
// The names of input events in recordings, shared by the recorder and the replay.
#include "engine/input/InputSystem.h"

#include <array>
#include <string_view>

namespace wisp::input_tape {

using Kind = InputSystem::RawInput::Kind;

// The last line of a recording: the frame it ended on.
inline constexpr std::string_view kEnd = "end";

inline constexpr std::array<std::pair<Kind, std::string_view>, 9> kNames{{
    {Kind::KeyDown, "key_down"},
    {Kind::KeyUp, "key_up"},
    {Kind::PointerDown, "pointer_down"},
    {Kind::PointerMove, "pointer_move"},
    {Kind::PointerUp, "pointer_up"},
    {Kind::FocusLost, "focus_lost"},
    {Kind::AdClose, "ad_close"},
    {Kind::ConsentAccept, "consent_accept"},
    {Kind::ConsentDecline, "consent_decline"},
}};

inline std::string_view NameOf(Kind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return {};
}

inline bool KindOf(std::string_view name, Kind& kind) {
    for (const auto& [k, n] : kNames)
        if (n == name) {
            kind = k;
            return true;
        }
    return false;
}

}  // namespace wisp::input_tape
