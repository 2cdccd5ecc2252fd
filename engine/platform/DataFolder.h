#pragma once
// Where the program keeps the player's data (preferences, logs): the folder given on the command
// line (--data-dir), else $WISPRUN_DATA_DIR, else $XDG_DATA_HOME/wisprun, else
// ~/.local/share/wisprun. The folder is created on first use.
#include <filesystem>

namespace wisp {

class DataFolder {
public:
    // The resolved folder, created if missing (a failure to create it is logged).
    static std::filesystem::path Path();
    // Resolves without creating anything.
    static std::filesystem::path Resolve();
    // An explicit folder that wins over the environment; an empty path removes it.
    static void SetOverride(const std::filesystem::path& folder);
};

} // namespace wisp
