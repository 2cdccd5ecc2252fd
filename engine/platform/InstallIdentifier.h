#pragma once
// Random identifiers made once per install and kept in the data folder.
#include <filesystem>
#include <string>

namespace wisp {

class InstallIdentifier {
public:
    // A random version-4 UUID, lower-case, 36 characters with hyphens. Drawn from the system's
    // entropy, never from the seeded engine generator: two installs must not share one.
    static std::string NewUuid();
    static bool IsUuid(const std::string& text);

    // The identifier stored in `file`; made and stored on first use. A damaged file is
    // replaced. When the file cannot be written the identifier lasts for this run only.
    static std::string LoadOrCreate(const std::filesystem::path& file);
};

} // namespace wisp
