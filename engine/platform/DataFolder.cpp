/*
 * Picks the data folder from an ordered list of sources, where the first usable one wins. The
 * choice is made anew on each call, so a changed override or environment variable counts from the
 * next call on.
 */
#include "engine/platform/DataFolder.h"

#include "engine/log/Log.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <system_error>

namespace wisp {
namespace {

std::filesystem::path& Override() {
    // A function-local static exists from first use, whatever the order of static initialisation.
    static std::filesystem::path folder;
    return folder;
}

// Unset and empty variables count as absent.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = Env("HOME")) return home;
    // Without HOME, the user database is asked, then the temporary folder serves as last resort.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

} // namespace

std::filesystem::path DataFolder::Resolve() {
    if (!Override().empty()) return Override();
    if (const char* dir = Env("WISPRUN_DATA_DIR")) return dir;
    // XDG asks to ignore relative values.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "wisprun";
    return HomeFolder() / ".local" / "share" / "wisprun";
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder = Resolve();
    // The error code keeps a failure from throwing; the path is returned even then.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("Cannot create the data folder " + folder.string() + ": " + ec.message());
    return folder;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) { Override() = folder; }

} // namespace wisp
