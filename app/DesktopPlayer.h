#pragma once
// The windowed game: an SDL window with the GPU renderer, the sound device, the desktop
// platform services and the frame loop on the monotonic clock, one frame per display refresh.
#include "Options.h"

#include <optional>
#include <string>

class DesktopPlayer {
public:
    // A display to open a window on; otherwise `reason` says why not.
    static bool Available(std::string& reason);
    // Plays until the window closes (or --frames / --seconds run out) and returns the exit
    // status; nothing when no window could be opened, so the caller can run headless instead.
    static std::optional<int> Run(const Options& options);
};
