/*
 * Sends each line to stderr, to a log file and to the registered sinks, all configured through one
 * state shared by the static functions. The minimum level and the on/off switch affect stderr
 * alone; the file and the sinks get every level. LogCapture is itself a sink that stores lines for
 * later searching.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <ctime>
#include <map>

namespace wisp {
namespace {

struct LogState {
    FILE* file = nullptr;
    bool toStderr = true;
    LogLevel minStderr = LogLevel::Info;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    // Built on first use, so logging also works from static initialisers that run before this
    // file's own.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.toStderr && level >= s.minStderr)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    if (s.file) {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
        std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LevelName(level), int(text.size()), text.data());
        // Flushing after each line keeps the lines already written if the process crashes later.
        std::fflush(s.file);
    }
    if (!s.sinks.empty()) {
        LogLine line{level, std::string(text)};
        // The map is ordered by id, so sinks run in the order they were added.
        for (auto& [id, sink] : s.sinks) sink(line);
    }
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    // If the file can't be opened the pointer is null, and Write simply skips the file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetStderr(bool enabled) { State().toStderr = enabled; }
void Log::SetMinimumStderrLevel(LogLevel level) { State().minStderr = level; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids count up and aren't handed out again after removal, so an old id can't remove a newer
    // sink.
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

// The sink holds this object's address, which is why the class can't be copied and must unregister
// in its destructor.
LogCapture::LogCapture() : _sink(Log::AddSink([this](const LogLine& line) { _lines.push_back(line); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const LogLine& l : _lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    // Counts matching lines, not occurrences; a line with the text twice adds one.
    for (const LogLine& l : _lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace wisp
