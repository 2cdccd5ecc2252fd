/*
 * Builds each event as one JSON line in memory and writes it to the current sink, which all the
 * static calls share. Open and Capture close the previous sink first, so one destination is active
 * at a time, and Event returns early when there is none.
 */
#include "game/run/Trace.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>

namespace {

struct Sink {
    // Set only when Open made the stream; out then points into it. After Capture it stays empty
    // and out points to the caller's stream.
    std::unique_ptr<std::ofstream> file;
    std::ostream* out = nullptr;
};

Sink& State() {
    // Built on first use, so tracing works even from another file's static initialiser.
    static Sink sink;
    return sink;
}

void AppendEscaped(std::string& line, std::string_view text) {
    line += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                line += "\\\"";
                break;
            case '\\':
                line += "\\\\";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\t':
                line += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    line += buf;
                } else {
                    line += c;
                }
        }
    }
    line += '"';
}

// Shortest text that reads back as the same value: stable across runs and machines.
template <class T>
void AppendNumber(std::string& line, T value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // If the conversion fails, an empty range is appended and the line stays as it was.
    line.append(buf, ec == std::errc() ? end : buf);
}

// Fixed notation with four decimals, so 1.5 seconds is written as 1.5000 and long runs don't
// switch to an exponent.
void AppendTime(std::string& line, double seconds) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 4);
    line.append(buf, ec == std::errc() ? end : buf);
}

}  // namespace

bool Trace::enabled() { return State().out != nullptr; }

bool Trace::Open(const std::string& path) {
    Close();
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    // The old sink is closed by now, so a failed open leaves tracing off.
    if (!*file) {
        wisp::Log::Error("Trace: cannot write " + path);
        return false;
    }
    // The move below hands over ownership but leaves the stream at the same address, so this
    // pointer stays good.
    State().out = file.get();
    State().file = std::move(file);
    return true;
}

void Trace::Capture(std::ostream& out) {
    Close();
    State().out = &out;
}

void Trace::Close() {
    Sink& sink = State();
    // Flushing must come before the reset, which may destroy the stream out points to. A captured
    // stream is only let go, not closed.
    if (sink.out) sink.out->flush();
    sink.out = nullptr;
    sink.file.reset();
}

void Trace::Event(std::string_view name, std::initializer_list<Field> fields) {
    Sink& sink = State();
    if (!sink.out) return;
    std::string line = "{\"frame\":";
    AppendNumber(line, wisp::Time::frameCount());
    line += ",\"time\":";
    AppendTime(line, wisp::Time::timeAsDouble());
    line += ",\"event\":";
    AppendEscaped(line, name);
    for (const Field& f : fields) {
        line += ',';
        AppendEscaped(line, f.name);
        line += ':';
        switch (f.kind) {
            case Field::Kind::Int:
                AppendNumber(line, f.i);
                break;
            case Field::Kind::Float:
                // Narrowing back to float keeps the digits short: 0.1f held as a double would
                // print as 0.10000000149011612 instead of 0.1.
                AppendNumber(line, static_cast<float>(f.d));
                break;
            case Field::Kind::Double:
                AppendNumber(line, f.d);
                break;
            case Field::Kind::Bool:
                line += f.b ? "true" : "false";
                break;
            case Field::Kind::Text:
                AppendEscaped(line, f.s);
                break;
        }
    }
    line += "}\n";
    sink.out->write(line.data(), std::streamsize(line.size()));
    // Flushed per event, so the lines written so far reach the file even if the game dies later.
    sink.out->flush();
}
