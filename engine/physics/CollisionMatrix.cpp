/*
 * Edits a symmetric bit table of which layers meet, directly or from a settings document. The
 * logging Apply delegates to the collecting one, which defines layer names first and then clears
 * the bits of the ignored pairs through Set, so a pair may name a layer that the same document
 * defines. At static initialisation the same parser is also registered as a content check.
 */
#include "engine/physics/CollisionMatrix.h"

#include "engine/content/ContentChecker.h"
#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

namespace wisp {

// Writes both rows so that Meets(a, b) equals Meets(b, a); out-of-range layers are dropped
// silently, which also keeps the shifts valid.
void CollisionMatrix::Set(int a, int b, bool meet) {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return;
    if (meet) {
        _rows[size_t(a)] |= 1u << b;
        _rows[size_t(b)] |= 1u << a;
    } else {
        _rows[size_t(a)] &= ~(1u << b);
        _rows[size_t(b)] &= ~(1u << a);
    }
}

void CollisionMatrix::Apply(const nlohmann::json& settings, const std::string& origin) {
    ContentErrors problems;
    Apply(settings, problems);
    for (const ContentError& p : problems) Log::Error(origin + ": " + p.location + ": " + p.message);
}

// A bad entry is reported and skipped while its neighbours still apply. Pairs only ever clear
// bits, so applying a second document cannot make layers meet again.
void CollisionMatrix::Apply(const nlohmann::json& settings, ContentErrors& problems) {
    auto report = [&](const std::string& where, const std::string& what) { problems.push_back({"", where, what}); };
    if (!settings.is_object()) {
        report("/", "expected an object");
        return;
    }
    if (auto it = settings.find("layers"); it != settings.end()) {
        if (!it->is_array())
            report("/layers", "expected an array of layer names");
        else
            for (size_t i = 0; i < it->size(); ++i) {
                const auto& name = (*it)[i];
                std::string where = "/layers/" + std::to_string(i);
                if (!name.is_string() || name.get<std::string>().empty())
                    report(where, "expected a layer name");
                else if (Layers::Define(name.get<std::string>()) < 0)
                    report(where, "no free layer left");
            }
    }
    if (auto it = settings.find("ignore"); it != settings.end()) {
        if (!it->is_array()) {
            report("/ignore", "expected an array of layer pairs");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& pair = (*it)[i];
            std::string where = "/ignore/" + std::to_string(i);
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                report(where, "expected a pair of layer names");
                continue;
            }
            int layers[2];
            bool known = true;
            for (int k = 0; k < 2; ++k) {
                std::string name = pair[size_t(k)].get<std::string>();
                // -2 stands for the wildcard, to keep it apart from the -1 of an unknown name.
                layers[k] = name == "*" ? -2 : Layers::NameToLayer(name);
                if (layers[k] == -1) {
                    report(where + "/" + std::to_string(k), "unknown layer '" + name + "'");
                    known = false;
                }
            }
            // Tested after both names were looked up, so a pair with two unknown names yields two
            // problems.
            if (!known) continue;
            // With layers {5, -2} the test passes for a = 5 and each b, which clears row 5 and bit
            // 5 of the other rows.
            for (int a = 0; a < Layers::kCount; ++a)
                for (int b = 0; b < Layers::kCount; ++b)
                    if ((layers[0] == -2 || layers[0] == a) && (layers[1] == -2 || layers[1] == b)) Set(a, b, false);
        }
    }
}

namespace {
// A scratch matrix: the checker only wants the problems.
const bool g_checked = [] {
    ContentChecker::AddDocumentCheck(
        "settings/physics.json",
        [](const nlohmann::json& document, ContentErrors& problems) { CollisionMatrix().Apply(document, problems); });
    return true;
}();
}  // namespace

}  // namespace wisp
