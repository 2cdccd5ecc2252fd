/*
 * Stamps each record with the wall-clock time, keeps it in memory and appends it to a file as one
 * line of JSON. The file is opened anew for each append, so no handle stays open between calls,
 * and reading a file back needs no recorder object.
 */
#include "engine/sdk/JsonLinesRecorder.h"

#include "engine/log/Log.h"

#include <chrono>
#include <fstream>

namespace wisp {

void JsonLinesRecorder::Append(nlohmann::ordered_json record) {
    using namespace std::chrono;
    // An ordered object keeps insertion order, so the time comes first. A record with its own
    // "time" member replaces the value but not the position.
    nlohmann::ordered_json line;
    line["time"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    for (auto& [key, value] : record.items()) line[key] = value;
    _records.push_back(line);

    std::ofstream out(_file, std::ios::app);
    out << line.dump() << '\n';
    out.flush();
    // A failed open also sets the stream's fail state, so this one test covers both opening and
    // writing. The flag limits the warning to one per recorder.
    if (!out && !_warned) {
        _warned = true;
        Log::Warning("Cannot write " + _file.string() + "; records are kept in memory only");
    }
}

std::vector<nlohmann::ordered_json> JsonLinesRecorder::ReadFile(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a bad line yields a discarded value, so a half-written last line
        // costs only itself. A file that cannot be opened gives an empty list.
        auto record = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!record.is_discarded()) records.push_back(std::move(record));
    }
    return records;
}

} // namespace wisp
