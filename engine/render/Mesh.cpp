/*
 * Derives normals and bounds from a mesh's arrays, checks them, and loads meshes from JSON or OBJ
 * text. LoadFile picks the parser by extension, and ParseJson fills in what the file left out
 * before it validates and measures the result. A mesh field in content goes through the reflection
 * trait, which returns a shared primitive or asks the load context for an asset.
 */
#include "engine/render/Mesh.h"

#include "engine/content/ContentJson.h"
#include "engine/content/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace wisp {

// Sums the normals of the faces around each vertex, then normalises. For (0,0,0), (0,1,0), (1,0,0)
// the cross product is (0,0,-1), so the face looks towards -z.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0));
    // Written as t + 2 < size because size - 2 would wrap around on an empty list. One or two
    // leftover indices are ignored.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Bad indices are skipped, since ParseJson calls this before Validate has checked them.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product's length is twice the area: larger faces weigh more.
        Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        n = math::Normalized(n);
        // A vertex that no triangle uses, or whose faces cancel out, has no direction of its own;
        // up stands in for it.
        if (n == Vec3(0)) n = math::Up();
    }
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _boundsMin = _boundsMax = Vec3(0);
        return;
    }
    // Starts from a real vertex, not zero, which would pull the origin into the box: x values 2
    // and 5 must give 2 to 5, not 0 to 5.
    _boundsMin = _boundsMax = vertices.front();
    for (const Vec3& v : vertices) {
        _boundsMin = glm::min(_boundsMin, v);
        _boundsMax = glm::max(_boundsMax, v);
    }
}

// Reports the first mismatch found. A mesh with empty arrays passes, so ParseJson tests for
// missing vertices itself.
std::string Mesh::Validate() const {
    if (normals.size() != vertices.size()) return "normals and vertices differ in count";
    if (uv.size() != vertices.size()) return "uv and vertices differ in count";
    if (triangles.size() % 3 != 0) return "triangle indices are not a multiple of 3";
    for (uint32_t i : triangles)
        if (i >= vertices.size()) return "triangle index " + std::to_string(i) + " past the vertices";
    return "";
}

// Recalculating normals or bounds alone leaves the version as it was; this is the call that raises
// it.
void Mesh::MarkChanged() {
    RecalculateBounds();
    ++_version;
}

std::shared_ptr<Mesh> Mesh::ParseJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object with vertices and triangles";
        return nullptr;
    }
    // Reads an array of n-number arrays into `out`. An absent key succeeds and leaves `out` empty,
    // which the code below uses to tell that normals or uv must be filled in.
    auto readVectors = [&json](const char* key, int n, auto& out) -> std::string {
        auto it = json.find(key);
        if (it == json.end()) return "";
        if (!it->is_array()) return std::string(key) + ": expected an array";
        out.resize(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& v = (*it)[i];
            if (!v.is_array() || int(v.size()) != n)
                return std::string(key) + ": element " + std::to_string(i) + " needs " + std::to_string(n) + " numbers";
            for (int c = 0; c < n; ++c) {
                if (!v[size_t(c)].is_number())
                    return std::string(key) + ": element " + std::to_string(i) + " is not numeric";
                out[i][c] = v[size_t(c)].get<float>();
            }
        }
        return "";
    };
    auto mesh = std::make_shared<Mesh>();
    // All three reads run before the loop starts; the first error in the order vertices, normals,
    // uv is the one reported.
    for (std::string err : {readVectors("vertices", 3, mesh->vertices), readVectors("normals", 3, mesh->normals),
                            readVectors("uv", 2, mesh->uv)}) {
        if (!err.empty()) {
            error = err;
            return nullptr;
        }
    }
    if (auto it = json.find("triangles"); it != json.end()) {
        if (!it->is_array()) {
            error = "triangles: expected an array of indices";
            return nullptr;
        }
        for (const nlohmann::json& i : *it) {
            // Refuses negative numbers and also fractions, even 1.0.
            if (!i.is_number_unsigned()) {
                error = "triangles: expected non-negative integers";
                return nullptr;
            }
            mesh->triangles.push_back(i.get<uint32_t>());
        }
    }
    if (mesh->vertices.empty()) {
        error = "the mesh has no vertices";
        return nullptr;
    }
    // The missing arrays have to be filled before Validate, which demands one normal and one uv
    // per vertex.
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    if (mesh->uv.empty()) mesh->uv.assign(mesh->vertices.size(), Vec2(0));
    // With 3 vertices the highest valid index is 2, so a triangle naming 3 is refused here.
    if (std::string err = mesh->Validate(); !err.empty()) {
        error = err;
        return nullptr;
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return nullptr;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::shared_ptr<Mesh> mesh;
    // extension() gives just the last part, ".json" for "rock.mesh.json". Whatever is not ".obj"
    // is read as JSON.
    if (file.extension() == ".obj") {
        mesh = ParseObj(text, error);
    } else {
        nlohmann::json json;
        std::string location;
        if (!ParseContentJson(text, json, location, error)) {
            // Returns here with the file already named, as the line after the branches would add
            // it a second time.
            error = file.string() + " at " + location + ": " + error;
            return nullptr;
        }
        mesh = ParseJson(json, error);
    }
    if (!mesh) error = file.string() + ": " + error;
    return mesh;
}

namespace reflect {
std::string Traits<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& m, const Json& v, LoadContext& ctx) {
    static const std::string kPrefix = "primitive:";
    // rfind with position 0 tests for the prefix at the start only, without searching the rest of
    // the string.
    if (v.is_string() && v.get<std::string>().rfind(kPrefix, 0) == 0) {
        PrimitiveType type;
        if (!Mesh::ParsePrimitive(v.get<std::string>().substr(kPrefix.size()), type))
            return "unknown primitive (box, sphere, capsule, cylinder, plane, quad)";
        // This is the instance shared by all users of the shape; code that edits vertices needs
        // CreatePrimitive instead.
        m = Mesh::Primitive(type);
        return "";
    }
    if (v.is_null()) {
        m = nullptr;
        return "";
    }
    if (!v.is_string()) return "expected a resource path or \"primitive:<shape>\"";
    std::string err;
    auto asset = ctx.LoadAsset(typeid(Mesh), v.get<std::string>(), err);
    if (!asset) return err;
    // The static cast relies on LoadAsset returning a Mesh when asked for typeid(Mesh). On failure
    // `m` keeps its old value.
    m = std::static_pointer_cast<Mesh>(asset);
    return "";
}
}  // namespace reflect

namespace {
const bool g_registered = [] {
    Resources::RegisterLoader<Mesh>({".mesh.json", ".obj"}, [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<Asset>(Mesh::LoadFile(file, error));
    });
    return true;
}();
}  // namespace

}  // namespace wisp
