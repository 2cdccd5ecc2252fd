/*
 * Checks mesh geometry from its three sources: built-in primitives, OBJ text and JSON. Primitives
 * run through one parameterised test against known bounds and volumes, while the parsers are fed
 * small shapes and broken input. The last test goes through the type registry to see how a
 * renderer's mesh field turns a string into a mesh. Winding matters throughout: the cross product
 * of a triangle's edges has to point the same way as its normals.
 */
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace wisp;

namespace {

// Volume enclosed by a closed mesh (divergence theorem); positive only when every triangle
// faces outwards.
float SignedVolume(const Mesh& m) {
    float v = 0;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        Vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
        // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) /
        // 6. Parts outside the mesh cancel out in the sum, so the origin need not lie inside.
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return v;
}

struct PrimitiveCase {
    PrimitiveType type;
    Vec3 min, max;
    float volume; // 0 for open shapes
};

class PrimitiveMeshTest : public testing::TestWithParam<PrimitiveCase> {};

} // namespace

TEST_P(PrimitiveMeshTest, IsWellFormedAndFacesOutwards) {
    const PrimitiveCase& c = GetParam();
    auto mesh = Mesh::CreatePrimitive(c.type);
    // A failed assertion ends the test here, before the loops below use the indices.
    ASSERT_EQ(mesh->Validate(), "");
    ASSERT_FALSE(mesh->triangles.empty());
    for (const Vec3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const Vec2& uv : mesh->uv) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
        uint32_t i0 = mesh->triangles[t], i1 = mesh->triangles[t + 1], i2 = mesh->triangles[t + 2];
        // The length of this cross product is twice the triangle's area, so a value near zero
        // means corners that coincide or lie on one line.
        Vec3 face = glm::cross(mesh->vertices[i1] - mesh->vertices[i0], mesh->vertices[i2] - mesh->vertices[i0]);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
        // The sum of the corner normals stands for the surface direction, which also works on
        // curved shapes where the three differ.
        Vec3 smooth = mesh->normals[i0] + mesh->normals[i1] + mesh->normals[i2];
        ASSERT_GT(glm::dot(face, smooth), 0.0f) << "triangle " << t / 3 << " winds against its normals";
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(mesh->boundsMin()[a], c.min[a], 1e-4f);
        EXPECT_NEAR(mesh->boundsMax()[a], c.max[a], 1e-4f);
    }
    if (c.volume > 0) {
        // The 3 percent leave room for curved shapes, whose flat triangles only approximate the
        // exact volume.
        EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * 0.03f);
    }
}

// The round shapes have radius 0.5. The capsule is a cylinder of height 1, π × 0.25, plus two half
// spheres, π × 0.5 / 3; the cylinder of height 2 has π × 0.25 × 2. The lambda names each case
// after its primitive.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    testing::Values(PrimitiveCase{PrimitiveType::Box, Vec3(-0.5f), Vec3(0.5f), 1.0f},
                    PrimitiveCase{PrimitiveType::Sphere, Vec3(-0.5f), Vec3(0.5f), std::numbers::pi_v<float> / 6},
                    PrimitiveCase{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f},
                                  std::numbers::pi_v<float> * (0.25f + 0.5f / 3)},
                    PrimitiveCase{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f},
                                  std::numbers::pi_v<float> * 0.5f},
                    PrimitiveCase{PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, 0},
                    PrimitiveCase{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0}),
    [](const auto& param) { return std::string(Mesh::PrimitiveName(param.param.type)); });

TEST(PrimitiveMesh, FlatShapesFaceTheirSide) {
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->normals.front(), Vec3(0, 1, 0));
    // A quad faces a camera that looks along +z.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals.front(), Vec3(0, 0, -1));
    // Primitive hands out one shared mesh per type, while CreatePrimitive builds a new one on each
    // call.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box), Mesh::Primitive(PrimitiveType::Box));
    EXPECT_NE(Mesh::CreatePrimitive(PrimitiveType::Box), Mesh::Primitive(PrimitiveType::Box));
}

TEST(ObjMesh, MirrorsIntoTheEngineHandednessAndKeepsFacesOutwards) {
    // A unit square in the file's xy plane facing the file's +z, with shared corners.
    const char* obj = R"(# square
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f 1/1/1 2/2/1 3/3/1 -1/-1/-1
)";
    std::string error;
    // The last corner, -1/-1/-1, counts back from the end of each list: vertex 4, texture
    // coordinate 4 and normal 1. The four-cornered face becomes two triangles that share corners,
    // hence 4 vertices and 6 indices.
    auto mesh = Mesh::ParseObj(obj, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->Validate(), "");
    EXPECT_EQ(mesh->vertices.size(), 4u);
    EXPECT_EQ(mesh->triangles.size(), 6u);
    // Mirroring negates x, so the file's (1, 0, 0) arrives as (-1, 0, 0).
    EXPECT_EQ(mesh->vertices[1], Vec3(-1, 0, 0));
    EXPECT_EQ(mesh->uv[2], Vec2(1, 1));
    // Negating one axis alone would turn every face inside out, so the winding has to be reversed
    // along with it.
    for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
        const auto& v = mesh->vertices;
        Vec3 face = glm::cross(v[mesh->triangles[t + 1]] - v[mesh->triangles[t]], v[mesh->triangles[t + 2]] - v[mesh->triangles[t]]);
        EXPECT_GT(glm::dot(face, mesh->normals[mesh->triangles[t]]), 0.0f);
    }
}

TEST(ObjMesh, ComputesMissingNormalsAndReportsBrokenLines) {
    std::string error;
    auto mesh = Mesh::ParseObj("v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n", error);
    ASSERT_TRUE(mesh) << error;
    // In the right-handed file this triangle faces -y; it still does once mirrored.
    EXPECT_NEAR(mesh->normals[0].y, -1.0f, 1e-5f);

    // An input that must fail and a fragment its error message must contain.
    struct Bad {
        const char* text;
        const char* message;
    };
    for (const Bad& bad : {Bad{"v 0 0 0\nv 1 0 0\nf 1 2 7\n", "line 3"}, Bad{"v 0 0\n", "line 1"},
                           Bad{"v 0 0 0\nv 1 0 0\nf 1 2\n", "at least 3"}, Bad{"v 0 0 0\n", "no faces"},
                           Bad{"v 0 0 0\nv 1 0 0\nv 1 1 1\nf 1/x 2 3\n", "bad face corner"}}) {
        // Cleared so that each message comes from its own input and not from the case before.
        error.clear();
        EXPECT_FALSE(Mesh::ParseObj(bad.text, error)) << bad.text;
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

TEST(JsonMesh, ReadsArraysAndRejectsBadIndices) {
    std::string error;
    auto mesh = Mesh::ParseJson(Json::parse(R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})"), error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->Validate(), "");
    EXPECT_NEAR(mesh->normals[0].z, -1.0f, 1e-5f); // clockwise seen from -z
    // Unlike OBJ input, JSON vertices are taken as they are: x stays positive.
    EXPECT_EQ(mesh->boundsMax(), Vec3(1, 1, 0));

    // Three inputs that must fail: index 3 with a single vertex, a vertex of two numbers, and two
    // uv entries for one vertex.
    EXPECT_FALSE(Mesh::ParseJson(Json::parse(R"({"vertices": [[0,0,0]], "triangles": [0,0,3]})"), error));
    EXPECT_NE(error.find("past the vertices"), std::string::npos) << error;
    EXPECT_FALSE(Mesh::ParseJson(Json::parse(R"({"vertices": [[0,0]]})"), error));
    EXPECT_FALSE(Mesh::ParseJson(Json::parse(R"({"vertices": [[0,0,0]], "uv": [[0,0],[1,1]]})"), error));
}

namespace {
// A load context in which every asset is missing; it keeps the last path asked for, so the test
// can see what the field tried to load.
class NoAssets : public LoadContext {
public:
    std::shared_ptr<Asset> LoadAsset(std::type_index, const std::string& path, std::string& error) override {
        requested = path;
        error = "not found";
        return nullptr;
    }
    void DeferReference(const std::string&, std::function<std::string(Entity*, int)>) override {}
    std::string requested;
};
} // namespace

TEST(MeshField, NamesAPrimitiveOrAResourcePath) {
    const TypeInfo* info = TypeRegistry::Find("MeshRenderer");
    ASSERT_TRUE(info);
    const FieldInfo* field = info->FindField("mesh");
    ASSERT_TRUE(field);
    ASSERT_TRUE(info->FindField("materials"));

    Engine engine;
    auto* renderer = Entity::Create("wall")->AddComponent<MeshRenderer>();
    NoAssets ctx;
    void* object = info->fromComponent(renderer);
    // The reader returns an empty string on success and a message otherwise. A name after
    // "primitive:" is looked up among the built-in shapes, so "cone" fails; a string without that
    // prefix goes to the context as a resource path.
    EXPECT_EQ(field->read(object, "primitive:cylinder", ctx), "");
    EXPECT_EQ(renderer->mesh, Mesh::Primitive(PrimitiveType::Cylinder));
    EXPECT_NE(field->read(object, "primitive:cone", ctx), "");
    EXPECT_NE(field->read(object, "Meshes/rock", ctx), "");
    EXPECT_EQ(ctx.requested, "Meshes/rock");
}
