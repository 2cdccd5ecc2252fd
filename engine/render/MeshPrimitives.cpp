// Generated primitive shapes. Round shapes are lathed: a profile (radius, height, normal)
// from top to bottom swept around the y axis.
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace wisp {

namespace {

constexpr int kSegments = 24; // around the y axis
constexpr int kRings = 16;    // from pole to pole of a sphere

void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
}

// A flat grid of cells × cells quads centred at `center` and facing `normal`, `halfU` long on
// each side of the centre along `up` and `halfR` along the face's right direction.
void AddFace(Mesh& m, Vec3 center, Vec3 normal, Vec3 up, float halfR, float halfU, int cells) {
    // cross(up, right) = normal, so the quads below wind clockwise seen from outside.
    Vec3 right = glm::cross(normal, up);
    uint32_t base = uint32_t(m.vertices.size());
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            float fr = float(i) / float(cells), fu = float(j) / float(cells);
            m.vertices.push_back(center + right * (halfR * (2 * fr - 1)) + up * (halfU * (2 * fu - 1)));
            m.normals.push_back(normal);
            m.uv.push_back({fr, fu});
        }
    }
    auto at = [base, cells](int i, int j) { return base + uint32_t(i * (cells + 1) + j); };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) AddQuad(m, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
}

struct ProfilePoint {
    float radius, y;
    Vec2 normal; // (radial, vertical)
    float v;     // texture coordinate
};

// Rings between consecutive points of one strip form the surface; a ring of radius 0 is a
// pole or a cap centre and gives one triangle per segment instead of two.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& strip) {
    uint32_t base = uint32_t(m.vertices.size());
    for (const ProfilePoint& p : strip) {
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2 * std::numbers::pi_v<float> * float(j) / float(kSegments);
            float c = std::cos(phi), s = std::sin(phi);
            m.vertices.push_back({p.radius * c, p.y, p.radius * s});
            m.normals.push_back(math::Normalized(Vec3(p.normal.x * c, p.normal.y, p.normal.x * s)));
            m.uv.push_back({float(j) / float(kSegments), p.v});
        }
    }
    auto at = [base](size_t row, int j) { return base + uint32_t(row * (kSegments + 1) + size_t(j)); };
    for (size_t k = 0; k + 1 < strip.size(); ++k) {
        for (int j = 0; j < kSegments; ++j) {
            uint32_t a = at(k, j), b = at(k, j + 1), c = at(k + 1, j + 1), d = at(k + 1, j);
            if (strip[k].radius > 0) m.triangles.insert(m.triangles.end(), {a, b, d});
            if (strip[k + 1].radius > 0) m.triangles.insert(m.triangles.end(), {b, c, d});
        }
    }
}

// A sphere of `radius` cut at its equator, the upper half raised by `half` and the lower half
// lowered by it; the band between the two equator rings is a capsule's side (half = 0: a sphere).
std::vector<ProfilePoint> RoundProfile(float radius, float half) {
    std::vector<ProfilePoint> strip;
    float height = 2 * (radius + half);
    auto push = [&](float r, float y, Vec2 n) { strip.push_back({r, y, n, (y + radius + half) / height}); };
    for (int k = 0; k <= kRings; ++k) {
        float theta = std::numbers::pi_v<float> * float(k) / float(kRings);
        float r = k == 0 || k == kRings ? 0 : radius * std::sin(theta);
        float y = radius * std::cos(theta);
        Vec2 n{std::sin(theta), std::cos(theta)};
        if (k * 2 == kRings && half > 0) {
            push(r, half, n);
            push(r, -half, n);
        } else {
            push(r, k * 2 < kRings ? y + half : y - half, n);
        }
    }
    return strip;
}

} // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto m = std::make_shared<Mesh>();
    switch (type) {
    case PrimitiveType::Box: {
        const std::array<std::pair<Vec3, Vec3>, 6> faces{{{{1, 0, 0}, {0, 1, 0}},
                                                           {{-1, 0, 0}, {0, 1, 0}},
                                                           {{0, 1, 0}, {0, 0, 1}},
                                                           {{0, -1, 0}, {0, 0, -1}},
                                                           {{0, 0, 1}, {0, 1, 0}},
                                                           {{0, 0, -1}, {0, 1, 0}}}};
        for (auto& [n, up] : faces) AddFace(*m, n * 0.5f, n, up, 0.5f, 0.5f, 1);
        break;
    }
    case PrimitiveType::Sphere:
        Lathe(*m, RoundProfile(0.5f, 0));
        break;
    case PrimitiveType::Capsule:
        Lathe(*m, RoundProfile(0.5f, 0.5f));
        break;
    case PrimitiveType::Cylinder:
        Lathe(*m, {{0, 1, {0, 1}, 1}, {0.5f, 1, {0, 1}, 1}});
        Lathe(*m, {{0.5f, 1, {1, 0}, 1}, {0.5f, -1, {1, 0}, 0}});
        Lathe(*m, {{0.5f, -1, {0, -1}, 0}, {0, -1, {0, -1}, 0}});
        break;
    case PrimitiveType::Plane:
        AddFace(*m, Vec3(0), math::Up(), math::Forward(), 5, 5, 10);
        break;
    case PrimitiveType::Quad:
        AddFace(*m, Vec3(0), -math::Forward(), math::Up(), 0.5f, 0.5f, 1);
        break;
    }
    m->SetIdentity(PrimitiveName(type), "");
    m->MarkChanged();
    return m;
}

AssetRef<Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::array<AssetRef<Mesh>, 6> cache;
    AssetRef<Mesh>& slot = cache[size_t(type)];
    if (!slot) slot = CreatePrimitive(type);
    return slot;
}

const char* Mesh::PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Box: return "box";
    case PrimitiveType::Sphere: return "sphere";
    case PrimitiveType::Capsule: return "capsule";
    case PrimitiveType::Cylinder: return "cylinder";
    case PrimitiveType::Plane: return "plane";
    case PrimitiveType::Quad: return "quad";
    }
    return "";
}

bool Mesh::ParsePrimitive(const std::string& name, PrimitiveType& type) {
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                            PrimitiveType::Plane, PrimitiveType::Quad}) {
        if (name == PrimitiveName(t)) {
            type = t;
            return true;
        }
    }
    return false;
}

} // namespace wisp
