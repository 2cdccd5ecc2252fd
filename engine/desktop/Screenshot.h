#pragma once
// Writes what the window shows to a PNG file.
#include <filesystem>
#include <string>

namespace wisp {

class Screenshot {
public:
    // Reads the current draw buffer (width × height pixels from the bottom-left) and writes it,
    // top row first, as an RGB PNG. False, with the reason, when the file cannot be written.
    static bool Capture(int width, int height, const std::filesystem::path& file, std::string& error);
};

}  // namespace wisp
