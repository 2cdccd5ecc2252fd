// Broken content must never crash the program. Copies of content/, each with one seeded
// mutation, go through `wisprun --check-content` and a short headless run: both must end with
// status 0 or 1 (no signal, no sanitizer report, no hang), and every copy a run stops on must
// have been rejected by the checker.
#include "support/ProgramRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Worker threads share one atomic counter and take the next case number from it. For that case a
// worker copies the content, lets a Mutator seeded with the base seed plus the case number damage
// one file of the copy, and starts the program on it twice, first as a check and then as a run.
// Results go into a vector with one slot per case, so the workers need no lock. The assertions
// come after the threads are joined, on the test's own thread and in case order, which keeps the
// output readable.
constexpr uint32_t kSeed = 20240611;
constexpr int kCases = 240;
// Generous: sanitizer builds on a loaded 2-core machine.
constexpr double kTimeLimitSeconds = 60;
// Path relative to the content folder. RemoveManager relies on this file holding a non-empty
// "children" array.
const std::string kHub = "KSManager.template.json";
// The quotes are part of the marker, so replacing it swaps a whole JSON string for bare text:
// "speed": "__mutation__" becomes "speed": 1e400.
const std::string kMarker = "\"__mutation__\"";

enum class Kind {
    DeleteKey,
    DeleteElement,
    ChangeType,
    HugeNumber,
    DeepNesting,
    BadReference,
    Truncate,
    RemoveManager
};
// Apply draws uniformly from this list, so a kind missing here is never tried. Adding or
// reordering entries changes which mutation a given case number stands for.
constexpr Kind kKinds[] = {Kind::DeleteKey,   Kind::DeleteElement, Kind::ChangeType, Kind::HugeNumber,
                           Kind::DeepNesting, Kind::BadReference,  Kind::Truncate,   Kind::RemoveManager};

// A file that cannot be opened reads as empty text, which json::parse then refuses with an
// exception. Binary mode keeps the byte counts exact for the truncated sounds and pictures.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// program starts.
void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

template <class T>
const T& Pick(std::mt19937& rng, const std::vector<T>& items) {
    // The list must not be empty: size() - 1 would wrap round to a huge upper bound. How the
    // distribution maps raw numbers is left to the standard library, so a seed may give other
    // mutations with another library.
    return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(rng)];
}

// Every node below the root, by JSON pointer.
void Nodes(const json& node, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    // Parents come before their children: {"a": [1, 2]} yields /a, /a/0 and /a/1. Scalars add
    // nothing of their own.
    if (node.is_object())
        for (auto& [key, value] : node.items()) {
            out.push_back(at / key);
            Nodes(value, at / key, out);
        }
    else if (node.is_array())
        for (size_t i = 0; i < node.size(); ++i) {
            out.push_back(at / i);
            Nodes(node[i], at / i, out);
        }
}

// The root is never in the result, so a caller that wants it has to add it. The pointers are
// paths, not references into the document.
std::vector<json::json_pointer> NodesWhere(const json& doc, const std::function<bool(const json&)>& keep) {
    std::vector<json::json_pointer> all, out;
    Nodes(doc, json::json_pointer(), all);
    for (auto& p : all)
        if (keep(doc.at(p))) out.push_back(p);
    return out;
}

struct Mutation {
    std::string file;  // relative to the content folder
    std::string description;
};

// The sequence of draws from _rng is what makes a case repeatable; an extra draw anywhere shifts
// the choices after it.
class Mutator {
public:
    Mutator(fs::path source, uint32_t seed) : _source(std::move(source)), _rng(seed) {
        for (const auto& entry : fs::recursive_directory_iterator(_source))
            if (entry.is_regular_file()) {
                std::string rel = fs::relative(entry.path(), _source).generic_string();
                (rel.ends_with(".json") ? _jsonFiles : _otherFiles).push_back(rel);
            }
        // Directory iteration has no defined order. Sorting makes the same seed pick the same file
        // on each machine.
        std::sort(_jsonFiles.begin(), _jsonFiles.end());
        std::sort(_otherFiles.begin(), _otherFiles.end());
    }

    // Applies one mutation to the copy in `dir`.
    Mutation Apply(const fs::path& dir) {
        Kind kind = kKinds[std::uniform_int_distribution<size_t>(0, std::size(kKinds) - 1)(_rng)];
        // These two kinds are dealt with before Edit: this one works on the hub alone, and
        // truncation works on bytes, not on parsed JSON.
        if (kind == Kind::RemoveManager) return RemoveManager(dir);
        if (kind == Kind::Truncate) {
            // Mostly JSON, sometimes a sound or a picture.
            const std::string& file = Pick(_rng, _rng() % 4 ? _jsonFiles : _otherFiles);
            std::string text = ReadFile(dir / file);
            // The remainder is always below the size, so a non-empty file loses at least one byte:
            // 500 bytes keep between 0 and 499.
            size_t keep = text.empty() ? 0 : _rng() % text.size();
            WriteFile(dir / file, text.substr(0, keep));
            return {file, "truncated to " + std::to_string(keep) + " bytes"};
        }
        // The hub and its configuration draw a quarter of the edits: they reach the most code.
        std::string file = _rng() % 4 ? Pick(_rng, _jsonFiles) : _rng() % 2 ? kHub : "KSConfigData.asset.json";
        json doc = json::parse(ReadFile(dir / file));
        std::string description = Edit(kind, doc);
        // The whole file is written anew, so its layout may change as well, but the values outside
        // the mutation stay equal.
        std::string text = doc.dump(1);
        // Huge numbers and deep nesting go in as text after the dump. A json value cannot hold
        // 1e400 as a number, and dumping a tree 100000 levels deep would recurse that far in the
        // test itself.
        if (size_t at = text.find(kMarker); at != std::string::npos) text.replace(at, kMarker.size(), _raw);
        WriteFile(dir / file, text);
        return {file, description};
    }

private:
    // Changes doc in place and returns the description. A kind that finds no suitable node breaks
    // out of the switch, and the case then runs with unchanged values.
    std::string Edit(Kind kind, json& doc) {
        auto any = [](const json&) { return true; };
        switch (kind) {
            case Kind::DeleteKey: {
                auto objects = NodesWhere(doc, [](const json& j) { return j.is_object() && !j.empty(); });
                // NodesWhere leaves the root out, yet the top-level keys should be candidates too.
                // An empty pointer addresses the whole document.
                if (doc.is_object() && !doc.empty()) objects.push_back(json::json_pointer());
                if (objects.empty()) break;
                auto at = Pick(_rng, objects);
                auto it = doc.at(at).begin();
                // Object iterators only step one at a time, hence advance instead of an addition.
                std::advance(it, long(_rng() % doc.at(at).size()));
                // Copied before the erase, which destroys the element the iterator points to.
                std::string key = it.key();
                doc.at(at).erase(key);
                return "deleted " + at.to_string() + "/" + key;
            }
            case Kind::DeleteElement: {
                auto arrays = NodesWhere(doc, [](const json& j) { return j.is_array() && !j.empty(); });
                if (arrays.empty()) break;
                auto at = Pick(_rng, arrays);
                size_t i = _rng() % doc.at(at).size();
                doc.at(at).erase(i);
                return "deleted " + at.to_string() + "/" + std::to_string(i);
            }
            case Kind::ChangeType: {
                static const std::vector<json> kValues = {
                    nullptr, true, 0, -7, 3.5, "text", json::array(), json::object(), json::array({1, 2, 3})};
                auto nodes = NodesWhere(doc, any);
                if (nodes.empty()) break;
                auto at = Pick(_rng, nodes);
                const json& value = Pick(_rng, kValues);
                doc.at(at) = value;
                return "set " + at.to_string() + " to " + value.dump();
            }
            case Kind::HugeNumber: {
                // Each value lies just or far outside some number type: 2147483648 is one more
                // than a signed 32-bit integer holds, 1e39 is too large for a float and 1e400 for
                // a double.
                static const std::vector<std::string> kNumbers = {"1e400",
                                                                  "-1e400",
                                                                  "2147483648",
                                                                  "-2147483649",
                                                                  "1e39",
                                                                  "18446744073709551616",
                                                                  "9223372036854775808"};
                auto numbers = NodesWhere(doc, [](const json& j) { return j.is_number(); });
                // Two times in three a number is replaced by a number. Otherwise any node will do,
                // so the value also lands where text or an object stood.
                auto nodes = numbers.empty() || _rng() % 3 == 0 ? NodesWhere(doc, any) : numbers;
                if (nodes.empty()) break;
                auto at = Pick(_rng, nodes);
                _raw = Pick(_rng, kNumbers);
                doc.at(at) = "__mutation__";
                return "set " + at.to_string() + " to " + _raw;
            }
            case Kind::DeepNesting: {
                size_t depth = _rng() % 2 ? 20000 : 100000;
                bool objects = _rng() % 2;
                _raw.clear();
                // The object form opens two brackets per level, so a depth of 100000 nests 200000
                // deep. A depth of 2 gives {"children": [{"children": []}]}.
                for (size_t i = 0; i < depth; ++i) _raw += objects ? "{\"children\": [" : "[";
                for (size_t i = 0; i < depth; ++i) _raw += objects ? "]}" : "]";
                auto nodes = NodesWhere(doc, any);
                if (nodes.empty()) break;
                auto at = Pick(_rng, nodes);
                doc.at(at) = "__mutation__";
                return "nested " + at.to_string() + " " + std::to_string(depth) + " deep";
            }
            case Kind::BadReference: {
                static const std::vector<std::string> kRefs = {
                    "@#2147483648", "@#99", "@#-1", "@Missing/Entity", "@", "@@", "@#99999999999999999999"};
                static const std::vector<std::string> kPaths = {"../outside", "/etc/passwd", "Missing/Asset",
                                                                "",           "Kit",         "KSManager"};
                auto strings = NodesWhere(doc, [](const json& j) { return j.is_string(); });
                if (strings.empty()) break;
                auto at = Pick(_rng, strings);
                // A reference is replaced by another string starting with "@", and other text by a
                // path-like one, so the new value keeps the form of the old.
                bool isRef = doc.at(at).get<std::string>().starts_with("@");
                doc.at(at) = isRef ? Pick(_rng, kRefs) : Pick(_rng, kPaths);
                return "set " + at.to_string() + " to " + doc.at(at).dump();
            }
            default:
                break;
        }
        return "left unchanged";
    }

    // Removes a manager child of the hub, or one component of a child.
    Mutation RemoveManager(const fs::path& dir) {
        json doc = json::parse(ReadFile(dir / kHub));
        json& children = doc["children"];
        size_t i = _rng() % children.size();
        std::string description;
        // For a child without components this inserts a null, whose size of 0 leads to the branch
        // that removes the whole child.
        json& components = children[i]["components"];
        // A lone component is never taken out, so this branch leaves the child with at least one.
        if (_rng() % 3 == 0 && components.size() > 1) {
            size_t c = _rng() % components.size();
            // The text is put together before the erase, while the element it names still exists.
            description = "removed component " + components[c].value("type", "?") + " of the hub child " +
                          children[i].value("name", "?");
            components.erase(c);
        } else {
            description = "removed the hub child " + children[i].value("name", "?");
            children.erase(i);
        }
        WriteFile(dir / kHub, doc.dump(1));
        return {kHub, description};
    }

    fs::path _source;
    std::mt19937 _rng;
    std::vector<std::string> _jsonFiles, _otherFiles;
    std::string _raw;  // text put in place of the marker
};

bool Crashed(const ProgramRun& r) {
    // The output is searched as well because the undefined behaviour sanitizer by default prints
    // "runtime error:" and carries on, which can still end in status 0.
    return r.signaled || r.timedOut || (r.status != 0 && r.status != 1) ||
           r.output.find("Sanitizer") != std::string::npos || r.output.find("runtime error:") != std::string::npos;
}

struct Outcome {
    Mutation mutation;
    ProgramRun check, run;
};

}  // namespace

TEST(ContentMutation, BrokenContentNeverCrashesAndTheCheckerCatchesWhatARunStopsOn) {
    const fs::path source = WISP_CONTENT_DIR;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path work = fs::temp_directory_path() / ("wisprun-mutation-" + std::to_string(getpid()));
    const fs::path program = BuiltProgram("app/wisprun");
    fs::remove_all(work);

    // Full size from the start: the vector never reallocates while workers hold references into
    // it.
    std::vector<Outcome> outcomes(kCases);
    std::atomic<int> next{0};
    auto worker = [&] {
        // The atomic increment hands each number to exactly one worker. A worker leaves once it
        // draws a number of kCases or above.
        for (int i = next++; i < kCases; i = next++) {
            fs::path dir = work / std::to_string(i);
            fs::path content = dir / "content";
            // This also creates the case folder itself, which the copy below needs as its parent.
            fs::create_directories(dir / "data");
            fs::copy(source, content, fs::copy_options::recursive);
            // One generator per case: a failing case replays alone from its number.
            Mutator mutator(source, kSeed + uint32_t(i));
            Outcome& o = outcomes[size_t(i)];
            o.mutation = mutator.Apply(content);
            std::vector<std::string> env = {"WISPRUN_CONTENT_DIR=" + content.string(),
                                            "WISPRUN_DATA_DIR=" + (dir / "data").string()};
            o.check = ExecProgram(program, {"--check-content"}, env, kTimeLimitSeconds);
            o.run = ExecProgram(program, {"--headless", "--frames", "30", "--seed", "1"}, env, kTimeLimitSeconds);
            // Deleted at once, so no more copies of the content exist together than there are
            // workers.
            fs::remove_all(dir);
        }
    };
    auto start = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when it cannot tell; the clamp turns that into one worker,
    // and 16 cores into four.
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(work);

    int rejected = 0, stopped = 0, crashes = 0;
    for (int i = 0; i < kCases; ++i) {
        const Outcome& o = outcomes[size_t(i)];
        std::string what = "case " + std::to_string(i) + ": " + o.mutation.file + ": " + o.mutation.description;
        rejected += o.check.status == 1;
        stopped += o.run.status != 0;
        bool crashed = Crashed(o.check) || Crashed(o.run);
        crashes += crashed;
        EXPECT_FALSE(Crashed(o.check)) << what << "\n--check-content ended with " << o.check.status
                                       << (o.check.timedOut ? " (time limit)" : "") << ":\n"
                                       << o.check.output;
        EXPECT_FALSE(Crashed(o.run)) << what << "\nthe run ended with " << o.run.status
                                     << (o.run.timedOut ? " (time limit)" : "") << ":\n"
                                     << o.run.output;
        // Crashes have been reported above. The rule runs one way only: the checker may reject
        // content that a short run gets through.
        if (!crashed && o.run.status != 0) {
            EXPECT_EQ(o.check.status, 1) << what << "\nthe run stopped but the checker passed:\n" << o.run.output;
        }
    }
    std::cout << kCases << " mutations: " << rejected << " rejected by the checker, " << stopped << " runs stopped, "
              << crashes << " crashes, " << seconds << " s on " << workers << " workers\n";
}
