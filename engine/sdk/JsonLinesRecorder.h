#pragma once
// Keeps records in memory and appends each one as a line of JSON to a file, so a session of
// the SDK stand-ins can be read back by a person or a test.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <vector>

namespace wisp {

class JsonLinesRecorder {
public:
    explicit JsonLinesRecorder(std::filesystem::path file) : _file(std::move(file)) {}

    // Adds "time" (milliseconds since the Unix epoch) in front of the record's members.
    void Append(nlohmann::ordered_json record);

    const std::vector<nlohmann::ordered_json>& records() const { return _records; }

    // Every record of a JSON-lines file; lines that are not JSON are skipped.
    static std::vector<nlohmann::ordered_json> ReadFile(const std::filesystem::path& file);

private:
    std::filesystem::path _file;
    std::vector<nlohmann::ordered_json> _records;
    bool _warned = false;
};

} // namespace wisp
