#pragma once
// Levelled log to stderr and to a file in the data folder. Tests capture lines with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wisp {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Appends every line to this file from now on; empty path closes it.
    static void SetFile(const std::string& path);
    static void SetStderr(bool enabled);
    static void SetMinimumStderrLevel(LogLevel level);

    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    int _sink;
    std::vector<LogLine> _lines;
};

} // namespace wisp
