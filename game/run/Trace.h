#pragma once
// The game's event trace: one JSON object per line with the frame number and the game time,
// written only when enabled. Same seed and inputs give the same bytes: no wall clock, and
// numbers in their shortest round-trip form.
//
//   Trace::Event("state", {{"state", "Home"}, {"level", 3}, {"special", -1}});
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

class Trace {
public:
    // One named value of an event.
    struct Field {
        enum class Kind { Int, Float, Double, Bool, Text };
        Field(std::string_view n, int v) : name(n), kind(Kind::Int), i(v) {}
        Field(std::string_view n, long long v) : name(n), kind(Kind::Int), i(v) {}
        Field(std::string_view n, float v) : name(n), kind(Kind::Float), d(v) {}
        Field(std::string_view n, double v) : name(n), kind(Kind::Double), d(v) {}
        Field(std::string_view n, bool v) : name(n), kind(Kind::Bool), b(v) {}
        Field(std::string_view n, const char* v) : name(n), kind(Kind::Text), s(v) {}
        Field(std::string_view n, std::string_view v) : name(n), kind(Kind::Text), s(v) {}
        Field(std::string_view n, const std::string& v) : name(n), kind(Kind::Text), s(v) {}
        std::string_view name;
        Kind kind;
        long long i = 0;
        double d = 0;
        bool b = false;
        std::string_view s;
    };

    static bool enabled();
    // Writes events to a file (truncated); false when it cannot be opened.
    static bool Open(const std::string& path);
    // Writes events to a stream the caller keeps alive until Close.
    static void Capture(std::ostream& out);
    static void Close();

    static void Event(std::string_view name, std::initializer_list<Field> fields = {});
};
