/*
 * Parses JSON text through an event handler that counts nesting, so a document that is too deep is
 * refused while it is read and not after it is built. On failure the handler keeps a character
 * offset or a flag, and ParseContentJson goes over the text again to turn that into a line and
 * column. Both ReadContentJson forms build on it, the one with a single text on the one with a
 * list.
 */
#include "engine/content/ContentJson.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace wisp {
namespace {

using Json = nlohmann::json;

// Builds the document through the library's own builder, refusing to open a level past the
// limit and keeping where the parser failed.
class LimitedBuilder {
public:
    // The false asks the library's builder not to throw on errors; failures here are told by
    // return values.
    explicit LimitedBuilder(Json& out) : _dom(out, false) {}

    bool null() { return _dom.null(); }
    bool boolean(bool v) { return _dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return _dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return _dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return _dom.number_float(v, s); }
    bool string(Json::string_t& v) { return _dom.string(v); }
    bool binary(Json::binary_t& v) { return _dom.binary(v); }
    bool start_object(std::size_t n) { return Open() && _dom.start_object(n); }
    bool key(Json::string_t& v) { return _dom.key(v); }
    bool end_object() {
        --_depth;
        return _dom.end_object();
    }
    bool start_array(std::size_t n) { return Open() && _dom.start_array(n); }
    bool end_array() {
        --_depth;
        return _dom.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // Syntax errors point at the last character read; a number too big at its start.
        if (e.id == 406)
            _errorOffset = position >= token.size() ? position - token.size() : 0;
        else
            _errorOffset = position ? position - 1 : 0;
        _message = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        if (size_t colon = _message.find(": "); _message.rfind("[json.", 0) == 0 && colon != std::string::npos)
            _message = _message.substr(colon + 2);
        // Reached with the tag still in place when the message has no ": " to cut at, as for a
        // number that is too big.
        if (size_t at = _message.find("] "); _message.rfind("[json.", 0) == 0 && at != std::string::npos)
            _message = _message.substr(at + 2);
        return false;
    }

    bool tooDeep = false;
    std::size_t errorOffset() const { return _errorOffset; }
    const std::string& message() const { return _message; }

private:
    // Counts before the library's builder sees the bracket: level 256 is accepted, the 257th sets
    // tooDeep. The false return ends the parse without a parse_error call, so the flag is the only
    // trace.
    bool Open() {
        if (++_depth <= kMaxJsonDepth) return true;
        tooDeep = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> _dom;
    int _depth = 0;
    std::size_t _errorOffset = 0;
    std::string _message;
};

// Offset of the bracket that opens the first level past the limit.
size_t TooDeepOffset(const std::string& text) {
    // The start events carry no position, so the bracket is found by a second scan. Brackets
    // inside strings do not count, and the character after a backslash is skipped so that an
    // escaped quote does not end the string.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return text.size();
}

std::string LineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool ReadText(const std::filesystem::path& file, std::string& text) {
    // Binary mode keeps newlines as they are in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

}  // namespace

bool ParseContentJson(const std::string& text, Json& out, std::string& location, std::string& message) {
    // Parsed aside, so a failure leaves the caller's document as it was.
    Json parsed;
    LimitedBuilder builder(parsed);
    if (Json::sax_parse(text, &builder)) {
        out = std::move(parsed);
        return true;
    }
    if (builder.tooDeep) {
        location = LineAndColumn(text, TooDeepOffset(text));
        message = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } else {
        location = LineAndColumn(text, builder.errorOffset());
        message = "invalid JSON: " + builder.message();
    }
    return false;
}

bool ReadContentJson(const std::filesystem::path& file, Json& out, ContentErrors& errors) {
    std::string text;
    if (!ReadText(file, text)) {
        errors.push_back({file.string(), "", "cannot read the file"});
        return false;
    }
    std::string location, message;
    if (ParseContentJson(text, out, location, message)) return true;
    errors.push_back({file.string(), location, message});
    return false;
}

bool ReadContentJson(const std::filesystem::path& file, Json& out, std::string& error) {
    ContentErrors errors;
    if (ReadContentJson(file, out, errors)) return true;
    // A failed read adds exactly one error, so there is a front element.
    error = errors.front().ToString();
    return false;
}

}  // namespace wisp
