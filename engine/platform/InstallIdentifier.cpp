/*
 * Loads an install's identifier from its file, or makes a random UUID and stores it. A new
 * identifier is first written in full to a temporary file, then put in place with link when no
 * file existed, or with rename over a damaged one. If storing fails, a warning is logged and the
 * new identifier is still returned.
 */
#include "engine/platform/InstallIdentifier.h"

#include "engine/log/Log.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <unistd.h>

namespace wisp {
namespace {

std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Writes `text` to a fresh file next to `file` and flushes it to disk.
bool WriteTemporary(const std::filesystem::path& temp, const std::string& text) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    // close runs even after a failed write, so the descriptor is released, and its own failure
    // counts as well.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

} // namespace

std::string InstallIdentifier::NewUuid() {
    std::random_device entropy;
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        uint32_t word = entropy();
        std::memcpy(bytes + i, &word, 4);
    }
    // The high half of the byte becomes 4 and the low half stays random: 0xab turns into 0x4b.
    bytes[6] = (bytes[6] & 0x0f) | 0x40; // version 4
    // The top two bits become 10, so this group starts with 8, 9, a or b: 0xff turns into 0xbf.
    bytes[8] = (bytes[8] & 0x3f) | 0x80; // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// Checks the shape only: upper-case digits and other UUID versions pass too.
bool InstallIdentifier::IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string InstallIdentifier::LoadOrCreate(const std::filesystem::path& file) {
    std::string stored = ReadFirstLine(file);
    if (IsUuid(stored)) return stored;
    bool damaged = std::filesystem::exists(file);

    std::string id = NewUuid();
    // The temporary file shares the target's folder because link and rename cannot cross file
    // systems; the process id keeps concurrent processes from writing to the same one.
    std::filesystem::path temp = file;
    temp += ".";
    temp += std::to_string(::getpid());
    temp += ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!WriteTemporary(temp, id + "\n")) {
        Log::Warning("Cannot store the install identifier in " + file.string() + ": " + std::strerror(errno));
        std::filesystem::remove(temp, ec);
        return id;
    }
    // link() never replaces: if another process stored an identifier first, that one wins.
    if (!damaged) {
        if (::link(temp.c_str(), file.c_str()) == 0) {
            std::filesystem::remove(temp, ec);
            return id;
        }
        // Another process created the file after the first read. Its identifier is used if valid;
        // otherwise the file counts as damaged and is replaced below.
        if (errno == EEXIST) {
            std::string theirs = ReadFirstLine(file);
            if (IsUuid(theirs)) {
                std::filesystem::remove(temp, ec);
                return theirs;
            }
            damaged = true;
        }
    }
    if (damaged) Log::Warning("Replacing the damaged install identifier in " + file.string());
    // Also reached when link failed for another reason, such as a file system without hard links.
    std::filesystem::rename(temp, file, ec);
    if (ec) Log::Warning("Cannot store the install identifier in " + file.string() + ": " + ec.message());
    // After a successful rename the temporary name is gone and this does nothing; after a failed
    // one it cleans up.
    std::filesystem::remove(temp, ec);
    return id;
}

} // namespace wisp
