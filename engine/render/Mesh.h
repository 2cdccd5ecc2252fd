#pragma once
// Triangle geometry for renderers: the primitive shapes, or simple meshes from content
// (".mesh.json" or Wavefront ".obj").
//
// Conventions: left-handed (x right, y up, z forward); a triangle's front face winds clockwise
// seen from the front, so cross(b - a, c - a) points out of the surface. OBJ files are
// right-handed and are mirrored on x with their winding reversed on load.
//
// A mesh field in content is a resource path ("Meshes/rock") or a primitive ("primitive:box").
//
// ".mesh.json": {"vertices": [[x, y, z], ...], "triangles": [i0, i1, i2, ...],
//                "normals": [[x, y, z], ...] (optional), "uv": [[u, v], ...] (optional)}
#include "engine/content/Asset.h"
#include "engine/content/Reflection.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wisp {

// Sizes follow common engine defaults: box of side 1, sphere of diameter 1, capsule and
// cylinder of height 2 and radius 0.5 along y, plane of 10 × 10 facing up, quad of 1 × 1
// facing -z (towards a camera that looks along +z).
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class Mesh : public Asset {
public:
    const char* TypeName() const override { return "Mesh"; }

    // One shared instance per shape, built on first use.
    static AssetRef<Mesh> Primitive(PrimitiveType type);
    // A fresh copy, free to modify.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // "box", "sphere", "capsule", "cylinder", "plane", "quad".
    static const char* PrimitiveName(PrimitiveType type);
    static bool ParsePrimitive(const std::string& name, PrimitiveType& type);

    // By extension: ".obj" or ".json". Null and `error` on failure.
    static std::shared_ptr<Mesh> LoadFile(const std::filesystem::path& file, std::string& error);
    static std::shared_ptr<Mesh> ParseObj(std::string_view text, std::string& error);
    static std::shared_ptr<Mesh> ParseJson(const nlohmann::json& json, std::string& error);

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<uint32_t> triangles;

    // Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    Vec3 boundsMin() const { return _boundsMin; }
    Vec3 boundsMax() const { return _boundsMax; }

    // "" when normals and uv match the vertices and every triangle indexes a vertex.
    std::string Validate() const;

    // Call after editing the arrays so the GPU copy is rebuilt; also refreshes the bounds.
    void MarkChanged();
    uint32_t version() const { return _version; }

private:
    Vec3 _boundsMin{0};
    Vec3 _boundsMax{0};
    uint32_t _version = 1;
};

namespace reflect {
template <> struct Traits<std::shared_ptr<Mesh>> {
    static const char* Name() { return "mesh"; }
    static std::string Read(std::shared_ptr<Mesh>& m, const Json& v, LoadContext& ctx);
};
} // namespace reflect

} // namespace wisp
