/*
 * Draws one camera's view of the entity tree in two passes. Draw first sets the eye, view axes and
 * frustum, since the collecting methods cull, measure depth and build camera-facing geometry from
 * them. Collect then walks the tree and sorts what it finds into opaque meshes, see-through meshes
 * and CPU-built vertices. Opaque meshes are grouped by key and drawn instanced; see-through items
 * are drawn one by one from far to near over the finished opaque depth. Init must have succeeded,
 * with the GL context current, before the first Draw.
 */
#include "engine/desktop/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <tuple>

namespace wisp {
namespace {

// Lighting is worked out per vertex: the look is soft and low-poly anyway, and a software
// rasteriser spends its time per pixel.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iWorld0;
layout(location = 4) in vec4 iWorld1;
layout(location = 5) in vec4 iWorld2;
layout(location = 6) in vec4 iWorld3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec4 uTextureTransform;
uniform bool uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
uniform vec2 uFog;
out vec2 vUv;
out vec4 vColor;
out vec3 vAdd;
out float vFog;
void main() {
    mat4 world = mat4(iWorld0, iWorld1, iWorld2, iWorld3);
    vec4 p = world * vec4(aPosition, 1.0);
    vec3 rgb = vec3(1.0);
    vAdd = vec3(0.0);
    if (uLit) {
        // Normals go through the cofactor matrix: right under non-uniform and mirroring scale.
        mat3 m = mat3(world);
        mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
        float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
        vec3 n = normalize(cofactor * aNormal * handedness);
        vec3 v = normalize(uEye - p.xyz);
        float wrap = clamp(dot(n, uToLight) * 0.5 + 0.5, 0.0, 1.0);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        rgb = ambient + uLightColor * (wrap * wrap);
        // Powers by multiplication: cheaper than pow() for a software rasteriser.
        float h = max(dot(n, normalize(uToLight + v)), 0.0);
        float h4 = (h * h) * (h * h);
        float specular = h4 * h4 * h4 * h4 * 0.16; // h^16
        float r = 1.0 - clamp(dot(n, v), 0.0, 1.0);
        float rim = (r * r) * (r * r) * 0.12;
        vAdd = (specular + rim) * uLightColor;
    }
    float fog = clamp((distance(uEye, p.xyz) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vFog = fog * fog;
    vUv = aUv * uTextureTransform.xy + uTextureTransform.zw;
    vColor = vec4(iColor.rgb * rgb, iColor.a);
    gl_Position = uViewProjection * p;
}
)";

// Built twice, with and without TEXTURED, so untextured meshes skip the texture read. The
// highlight in vAdd is added after the texture is multiplied in, so a dark texture does not dim
// it.
const char* kLitFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vAdd;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = texture(uTexture, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
    fragColor = vec4(mix(base.rgb + vAdd, uFogColor, vFog), base.a);
}
)";

// Positions arrive in world space already, so there is no world matrix here, and vWorld can feed
// the fog directly.
const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uTextureTransform;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv * uTextureTransform.xy + uTextureTransform.zw;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Fog is worked out per pixel here. Additive colours fade towards black, which adds nothing to the
// picture; mixing in the fog colour would brighten the background instead.
const char* kUnlitFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform bool uAdditive;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor * uTint;
    float fog = clamp((distance(uEye, vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fog *= fog;
    if (uAdditive) c.rgb *= 1.0 - fog;
    else c.rgb = mix(c.rgb, uFogColor, fog);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Meshes covering a smaller radius than this on screen draw from their coarse copy.
constexpr float kCoarseBelowPixels = 28;

// Distances of the fog, in world units from the eye.
constexpr float kFogStart = 70;
// The shaders square the linear fraction: at 175 units it is (175 - 70) / 210 = 0.5, which gives
// 0.25 fog. They divide by the difference, so the end must stay above the start.
constexpr float kFogEnd = 280;

// Stands in for an empty material slot and for renderers without materials. It is built on first
// use and lives until the program ends, so references to it stay valid.
const Material& DefaultMaterial() {
    static const Material material = [] {
        Material m;
        m.color = {0.85f, 0.85f, 0.88f, 1};
        return m;
    }();
    return material;
}

// Applied to a point from right to left: scale, then rotation, then translation. Another order
// would let the scale stretch the offset or skew the rotation.
Mat4 LocalMatrix(const Transform& t) {
    return glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1), t.localScale());
}

// The determinant turns negative when an odd number of axes is flipped: scale (-1, 1, 1) mirrors,
// while (-1, -1, 1) is just a half turn and does not.
bool Mirrored(const Mat4& m) { return glm::determinant(glm::mat3(m)) < 0; }

}  // namespace

// Gives equal keys a place side by side for Draw to merge. Meshes are ordered by address, which
// means nothing in itself but is consistent within the sort. A field that separates batches has to
// count both here and in the equality test, or the sort and the merging disagree.
bool SceneRenderer::BatchKey::operator<(const BatchKey& o) const {
    auto tie = [](const BatchKey& k) {
        const Vec4& t = k.shading.textureTransform;
        return std::tuple(reinterpret_cast<uintptr_t>(k.mesh), k.shading.texture, t.x, t.y, t.z, t.w, k.shading.lit,
                          k.mirrored, k.coarse);
    };
    return tie(*this) < tie(o);
}

// The GL context has to be current still, as these names belong to it. The checks skip objects
// that were not created.
SceneRenderer::~SceneRenderer() {
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_dynamicBuffer) glDeleteBuffers(1, &_dynamicBuffer);
    if (_dynamicVao) glDeleteVertexArrays(1, &_dynamicVao);
    if (_softDot) glDeleteTextures(1, &_softDot);
}

bool SceneRenderer::Init() {
    // The programs come first and the chain stops at the first failure, so a failed Init returns
    // before any buffer, vertex array or texture is created.
    if (!_lit.Build("lit", kLitVertex, kLitFragment) ||
        !_litTextured.Build("lit textured", kLitVertex, (std::string("#define TEXTURED\n") + kLitFragment).c_str()) ||
        !_unlit.Build("unlit", kUnlitVertex, kUnlitFragment))
        return false;
    glGenBuffers(1, &_instanceBuffer);
    glGenBuffers(1, &_dynamicBuffer);
    glGenVertexArrays(1, &_dynamicVao);
    glBindVertexArray(_dynamicVao);
    // The vertex array records the buffer bound when each attribute pointer is set, so this
    // binding must come first. Later uploads refill the same buffer name and leave the layout
    // valid.
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
    const GLsizei stride = sizeof(ColorVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, color)));
    glBindVertexArray(0);

    // Particles are soft round dots.
    constexpr int kSize = 64;
    std::vector<uint8_t> dot(size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to -1..1 on both axes: column 0 lands at -0.984 and column 63 at
            // 0.984, so the dot is symmetrical.
            float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
            // Falls from 1 at the centre to 0 at the inscribed circle; the clamp keeps the
            // corners, which lie farther out, at 0.
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &dot[(size_t(y) * kSize + size_t(x)) * 4];
            // Transparent pixels are white too, so filtering does not pull dark edges into the dot
            // and the particle's own colour comes through unchanged.
            p[0] = p[1] = p[2] = 255;
            // The power narrows the bright core: halfway out, a = 0.5 gives 0.354, stored as 90.
            p[3] = uint8_t(std::lround(255 * std::pow(a, 1.5f)));
        }
    glGenTextures(1, &_softDot);
    glBindTexture(GL_TEXTURE_2D, _softDot);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());
    // The minifying filter below reads mipmaps; without them the texture would be incomplete and
    // sample as black.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Finds how a component is drawn from its actual class. The chain of casts runs once per class and
// the answer is cached, so later components of that class cost one lookup.
SceneRenderer::Role SceneRenderer::RoleOf(const Component& c) {
    auto it = _roles.find(std::type_index(typeid(c)));
    if (it != _roles.end()) return it->second;
    Role role = Role::None;
    if (dynamic_cast<const MeshRendererBase*>(&c))
        role = Role::Mesh;
    else if (dynamic_cast<const SpriteRenderer*>(&c))
        role = Role::Sprite;
    else if (dynamic_cast<const LineRenderer*>(&c))
        role = Role::Line;
    else if (dynamic_cast<const TrailRenderer*>(&c))
        role = Role::Trail;
    else if (dynamic_cast<const ParticleEffect*>(&c))
        role = Role::Particles;
    else if (dynamic_cast<const Light*>(&c))
        role = Role::Light;
    // None is stored as well, so classes that draw nothing do not repeat the casts every frame.
    _roles.emplace(std::type_index(typeid(c)), role);
    return role;
}

// A missing main texture and an entry with a null texture both end at the white texture. DrawMesh
// compares against that very name to pick the untextured program.
SceneRenderer::Shading SceneRenderer::ShadingOf(const Material& material) {
    Shading s;
    s.lit = material.lit;
    auto it = material.textures().find(Material::kMainTexture);
    if (it != material.textures().end() && it->second.texture) {
        s.texture = _textures.Get(it->second.texture);
        // Tiling goes into xy and offset into zw, as the vertex shaders expect: tiling (2, 2) with
        // offset (0.5, 0) takes uv (1, 1) to (2.5, 2).
        s.textureTransform = {it->second.tiling, it->second.offset};
    } else {
        s.texture = _textures.white();
    }
    return s;
}

// Tests a sphere around the mesh's bounds against the frustum and estimates its radius in pixels.
// A sphere near a frustum corner may pass while out of view, which costs a draw but loses nothing.
bool SceneRenderer::Visible(const Mesh& mesh, const Mat4& world, float& pixels) const {
    // The huge default means full detail. It stands for meshes without bounds and for those so
    // close that the eye is in or near the sphere.
    pixels = 1e9f;
    Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    if (lo == hi) return true;  // no bounds known
    Vec3 centre = Vec3(world * Vec4((lo + hi) * 0.5f, 1));
    // The longest axis sets the scale, so the sphere still covers the mesh when it is stretched in
    // one direction.
    float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    float radius = glm::length(hi - lo) * 0.5f * scale;
    for (const Vec4& plane : _frustum)
        if (glm::dot(Vec3(plane), centre) + plane.w < -radius) return false;
    float depth = glm::dot(centre - _eye, _viewForward);
    // With 500 pixels at unit depth, a radius of 1 at depth 20 covers 25 pixels, below the limit
    // of 28, so the mesh is drawn coarse.
    if (depth > radius) pixels = radius / depth * _pixelsAtUnitDepth;
    return true;
}

void SceneRenderer::AddMesh(const std::shared_ptr<Mesh>& mesh, const Material& material, const Mat4& world) {
    float pixels = 0;
    if (!Visible(*mesh, world, pixels)) {
        ++_stats.culled;
        return;
    }
    Shading shading = ShadingOf(material);
    bool mirrored = Mirrored(world);
    Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    // Depth is measured along the view direction, not as distance from the eye. AddDynamic uses
    // the same measure, so meshes and ribbons can be sorted together.
    float depth = glm::dot(Vec3(world * Vec4((lo + hi) * 0.5f, 1)) - _eye, _viewForward);
    if (material.blend == BlendMode::Opaque) {
        bool coarse = pixels < kCoarseBelowPixels;
        // The alpha is forced to 1 because blending is off for this list. The coarse flag is part
        // of the key, since it selects different geometry.
        _opaque.push_back({{mesh.get(), shading, mirrored, coarse}, depth, mesh, {world, {Vec3(material.color), 1}}});
        return;
    }
    // Each see-through mesh stays an item of its own, because merging would break the far-to-near
    // order. The instance index is taken before the push below and so points at the entry about to
    // be added.
    _seeThrough.push_back(
        {depth, _seeThrough.size(), material.blend, shading, mesh, mirrored, _seeThroughInstances.size(), 0, 0});
    _seeThroughInstances.push_back({world, material.color});
}

// Turns whatever the caller has appended to _dynamic since firstVertex into one see-through item.
// The caller must note the size before building; if nothing was added, no item is made.
void SceneRenderer::AddDynamic(size_t firstVertex, const Material* material, GLuint texture, const Vec3& centre,
                               BlendMode defaultBlend) {
    size_t count = _dynamic.size() - firstVertex;
    if (count == 0) return;
    // The null mesh tells Draw to take this item from the vertex range instead of the instance
    // list.
    SeeThrough item{glm::dot(centre - _eye, _viewForward), _seeThrough.size(), defaultBlend, {}, nullptr, false, 0,
                    firstVertex, count};
    if (material) {
        item.shading = ShadingOf(*material);
        // CPU-built geometry has no opaque pass, so an opaque material leaves the caller's blend
        // mode in place.
        if (material->blend != BlendMode::Opaque) item.blend = material->blend;
        // The vertex colours carry the material colour already.
    }
    if (texture) item.shading.texture = texture;
    // The unlit shader samples its texture unconditionally, and white leaves the vertex colours as
    // they are.
    if (!item.shading.texture) item.shading.texture = _textures.white();
    _seeThrough.push_back(item);
}

void SceneRenderer::AddSprite(const Component& c, const Mat4& world) {
    const auto& r = static_cast<const SpriteRenderer&>(c);
    if (!r.sprite) return;
    const Sprite& s = *r.sprite;
    Vec2 size = s.size();
    // The pivot is a fraction of the size and lands on the entity's origin: size (2, 4) with pivot
    // (0.5, 0) spans (-1, 0) to (1, 4).
    Vec2 min = -s.pivot() * size, max = (Vec2(1) - s.pivot()) * size;
    const Material* material = r.sharedMaterial().get();
    Color color = r.color * (material ? material->color : colors::White);
    size_t first = _dynamic.size();
    RibbonBuilder::Quad(world, min, max, s.uvMin(), s.uvMax(), color, _dynamic);
    // The material's colour is already in the vertices and the sprite brings its own texture, so
    // no material is passed on. The entity's origin serves as the sorting depth.
    AddDynamic(first, nullptr, _textures.Get(s.texture()), Vec3(world[3]), BlendMode::Transparent);
}

void SceneRenderer::AddLine(const Component& c, const Mat4& world) {
    const auto& r = static_cast<const LineRenderer&>(c);
    size_t n = r.positions.size();
    if (n < 2) return;
    const Material* material = r.sharedMaterial().get();
    Color tint = material ? material->color : colors::White;
    // The three scratch lists are shared with AddTrail, so they must be emptied first; clearing
    // keeps their memory for the next ribbon.
    _ribbonPoints.clear();
    _ribbonWidths.clear();
    _ribbonColors.clear();
    Vec3 centre{0};
    for (size_t i = 0; i < n; ++i) {
        // Runs from 0 to 1 by point index, not by length: three points with widths 1 to 0 get 1,
        // 0.5 and 0 however they are spaced. The early return keeps the divisor above zero.
        float t = float(i) / float(n - 1);
        Vec3 point = r.useWorldSpace ? r.positions[i] : Vec3(world * Vec4(r.positions[i], 1));
        _ribbonPoints.push_back(point);
        _ribbonWidths.push_back(glm::mix(r.startWidth, r.endWidth, t));
        _ribbonColors.push_back(glm::mix(r.startColor, r.endColor, t) * tint);
        centre += point / float(n);
    }
    size_t first = _dynamic.size();
    RibbonBuilder::Strip(_ribbonPoints, _ribbonWidths, _ribbonColors, _eye, _dynamic);
    AddDynamic(first, material, 0, centre, BlendMode::Transparent);
}

void SceneRenderer::AddTrail(const Component& c, const Mat4& world) {
    const auto& r = static_cast<const TrailRenderer&>(c);
    const auto& trail = r.points();
    if (trail.empty()) return;
    const Material* material = r.sharedMaterial().get();
    Color tint = material ? material->color : colors::White;
    double now = Time::timeAsDouble();
    // A trail time of zero or less would otherwise divide by zero or turn the ages negative.
    float life = std::max(r.time, 1e-4f);
    _ribbonPoints.clear();
    _ribbonWidths.clear();
    _ribbonColors.clear();
    auto add = [&](const Vec3& point, float age) {
        _ribbonPoints.push_back(point);
        _ribbonWidths.push_back(glm::mix(r.startWidth, r.endWidth, age));
        _ribbonColors.push_back(r.colorGradient.Evaluate(age) * tint);
    };
    // Newest first: the entity itself heads the trail.
    add(Vec3(world[3]), 0);
    // Ages are fractions of the trail's life: a point 0.5 s old in a 2 s trail gets 0.25. The
    // times are subtracted as doubles before narrowing, which keeps small differences exact late
    // in a long run.
    for (auto it = trail.rbegin(); it != trail.rend(); ++it)
        add(it->position, std::clamp(float(now - it->time) / life, 0.0f, 1.0f));
    size_t first = _dynamic.size();
    RibbonBuilder::Strip(_ribbonPoints, _ribbonWidths, _ribbonColors, _eye, _dynamic);
    AddDynamic(first, material, 0, _ribbonPoints[_ribbonPoints.size() / 2], BlendMode::Transparent);
}

// All particles of an effect form one see-through item, placed by the entity's origin. They are
// drawn in list order and blend as a group against everything else.
void SceneRenderer::AddParticles(const Component& c, const Mat4& world) {
    const auto& effect = static_cast<const ParticleEffect&>(c);
    if (effect.particles().empty()) return;
    bool local = effect.simulationSpace == SimulationSpace::Local;
    size_t first = _dynamic.size();
    for (const ParticleEffect::Particle& p : effect.particles()) {
        Vec3 at = local ? Vec3(world * Vec4(p.position, 1)) : p.position;
        RibbonBuilder::Billboard(at, p.size, p.color, _viewRight, _viewUp, _dynamic);
    }
    AddDynamic(first, nullptr, _softDot, Vec3(world[3]), BlendMode::Transparent);
}

// World matrices are built on the way down, so each parent's is computed once and passed on. An
// inactive entity ends the walk for its whole subtree.
void SceneRenderer::Collect(const Entity& entity, const Mat4& parentWorld) {
    if (!entity.activeInHierarchy()) return;
    Mat4 world = parentWorld * LocalMatrix(entity.transform());
    for (const auto& component : entity.components()) {
        const Component& c = *component;
        Role role = RoleOf(c);
        if (role == Role::None || !c.enabled()) continue;
        switch (role) {
            case Role::Mesh: {
                const auto& r = static_cast<const MeshRendererBase&>(c);
                if (!r.mesh) break;
                // Without materials the mesh is drawn once in the default one, and the loop below
                // does not run. Otherwise the whole mesh is added once per material slot.
                if (r.materialCount() == 0) AddMesh(r.mesh, DefaultMaterial(), world);
                for (int i = 0; i < r.materialCount(); ++i) {
                    const Material* m = r.sharedMaterialAt(i).get();
                    AddMesh(r.mesh, m ? *m : DefaultMaterial(), world);
                }
                break;
            }
            case Role::Sprite:
                AddSprite(c, world);
                break;
            case Role::Line:
                AddLine(c, world);
                break;
            case Role::Trail:
                AddTrail(c, world);
                break;
            case Role::Particles:
                AddParticles(c, world);
                break;
            case Role::Light:
                // The first enabled light met in tree order lights the frame; later ones are
                // ignored.
                if (!_haveLight) {
                    const auto& light = static_cast<const Light&>(c);
                    _haveLight = true;
                    // A light shines along its own z axis, and the shader wants the direction back
                    // towards it. The zero w keeps the entity's position out of the direction.
                    _toLight = -glm::normalize(Vec3(world * Vec4(0, 0, 1, 0)));
                    _lightColor = Vec3(light.color) * light.intensity;
                }
                break;
            case Role::None:
                break;
        }
    }
    for (const Entity* child : entity.children()) Collect(*child, world);
}

// Skips rebinding the program in use. This works only while _current is kept right, so code that
// binds a program directly must set it as well, as setCommon does.
void SceneRenderer::Use(GlProgram& program) {
    if (_current != &program) program.Use();
    _current = &program;
}

// Both modes weight the source by its alpha, so colours are not premultiplied. Additive keeps the
// background in full and can only brighten it.
void SceneRenderer::SetBlend(BlendMode blend) {
    if (blend == BlendMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SceneRenderer::DrawMesh(const GpuMesh& gpu, const Shading& shading, bool mirrored, size_t firstInstance,
                             size_t count) {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const GLsizei stride = sizeof(Instance);
    // The instanced call has no argument for a first instance, so the start goes into the
    // attribute offsets. They are stored in the mesh's vertex array and therefore set again for
    // each draw.
    size_t base = firstInstance * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, world) + column * sizeof(Vec4)));
        // A divisor of 1 moves to the next matrix column per instance instead of per vertex.
        // Locations 3 to 6 are the shader's iWorld0 to iWorld3.
        glVertexAttribDivisor(3 + column, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    GlProgram& program = shading.texture == _textures.white() ? _lit : _litTextured;
    Use(program);
    glBindTexture(GL_TEXTURE_2D, shading.texture);
    glUniform4fv(program.Uniform("uTextureTransform"), 1, &shading.textureTransform[0]);
    glUniform1i(program.Uniform("uLit"), shading.lit ? 1 : 0);
    // The engine's front faces wind clockwise; a mirroring transform turns them around.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++_stats.drawCalls;
    _stats.instances += int(count);
}

void SceneRenderer::Draw(const Engine& engine, const Camera& camera, int viewportHeight) {
    // The lists of the last frame are emptied but keep their memory. Without this, old items would
    // be drawn again.
    _stats = {};
    _opaque.clear();
    _batches.clear();
    _instances.clear();
    _seeThroughInstances.clear();
    _seeThrough.clear();
    _dynamic.clear();
    _haveLight = false;

    const Transform& eye = camera.transform();
    _eye = eye.position();
    Quat rotation = eye.rotation();
    _viewForward = rotation * Vec3(0, 0, 1);
    _viewRight = rotation * Vec3(1, 0, 0);
    _viewUp = rotation * Vec3(0, 1, 0);
    Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
    // Frustum planes (Gribb & Hartmann), normals pointing inwards.
    Mat4 t = glm::transpose(viewProjection);
    // With the matrix transposed, t[0] to t[3] are its rows. A clip-space point is inside the left
    // plane when w + x >= 0, hence the sum; the right plane takes the difference, and so on for y
    // and z.
    _frustum[0] = t[3] + t[0];
    _frustum[1] = t[3] - t[0];
    _frustum[2] = t[3] + t[1];
    _frustum[3] = t[3] - t[1];
    _frustum[4] = t[3] + t[2];
    _frustum[5] = t[3] - t[2];
    // Normalised planes give distances in world units, which Visible compares with a radius.
    for (Vec4& p : _frustum) p /= std::max(glm::length(Vec3(p)), 1e-6f);
    // Given, not asked of the driver: in the browser each query goes through WebGL and makes a
    // new array.
    _pixelsAtUnitDepth = float(viewportHeight) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);

    for (const Entity* root : engine.roots()) Collect(*root, Mat4(1));
    if (!_haveLight) {  // a sun from above, behind the left shoulder
        _toLight = glm::normalize(Vec3(0.35f, 0.85f, -0.4f));
        _lightColor = Vec3(0.95f);
    }

    // Meshes of one batch side by side, nearest first, so the depth test spares the pixels of
    // whatever lies behind; then the batches by their nearest mesh.
    std::sort(_opaque.begin(), _opaque.end(), [](const Opaque& a, const Opaque& b) {
        // Keys decide first and depth only within one key, so equal keys end up adjacent for the
        // merging below.
        if (!(a.key == b.key)) return a.key < b.key;
        return a.depth < b.depth;
    });
    for (size_t i = 0; i < _opaque.size(); ++i) {
        const Opaque& o = _opaque[i];
        // A changed key opens a batch. Keys A, A, B give batches starting at 0 and 2 with counts 2
        // and 1; the first item of each is its nearest, so its depth stands for the batch.
        if (i == 0 || !(o.key == _opaque[i - 1].key))
            _batches.push_back({o.mesh, o.key.shading, o.key.mirrored, o.key.coarse, o.depth, i, 0});
        ++_batches.back().count;
        _instances.push_back(o.instance);
    }
    // Only the batches move here, not the instances, because each batch carries the index of its
    // first one.
    std::sort(_batches.begin(), _batches.end(), [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });

    // One upload for every instance of the frame.
    size_t seeThroughBase = _instances.size();
    // See-through instances follow the opaque ones in the same buffer, so their own indices are
    // shifted by seeThroughBase when drawn.
    _instances.insert(_instances.end(), _seeThroughInstances.begin(), _seeThroughInstances.end());
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instances.size() * sizeof(Instance)), _instances.data(), GL_STREAM_DRAW);

    // Fading into the clear colour lets distant things melt into the background.
    Vec3 fogColor = Vec3(camera.clearColor);
    // Soft daylight: a sky-tinted fill from above, a warm dim one from below, the sun at 3/4 so
    // lit tops stay short of white.
    Vec3 sky = glm::mix(Vec3(0.62f, 0.66f, 0.74f), fogColor, 0.25f) * 0.62f;
    Vec3 ground = Vec3(0.24f, 0.21f, 0.20f);
    Vec3 sun = _lightColor * 0.75f;
    auto setCommon = [&](GlProgram& p) {
        // Binds without asking _current, which may be out of date if other drawing has changed the
        // program since the last frame.
        p.Use();
        _current = &p;
        glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3fv(p.Uniform("uEye"), 1, &_eye[0]);
        glUniform3fv(p.Uniform("uFogColor"), 1, &fogColor[0]);
        glUniform2f(p.Uniform("uFog"), kFogStart, kFogEnd);
        glUniform1i(p.Uniform("uTexture"), 0);
    };
    // Uniforms belong to a program, so both variants need the same light values.
    for (GlProgram* lit : {&_lit, &_litTextured}) {
        setCommon(*lit);
        glUniform3fv(lit->Uniform("uToLight"), 1, &_toLight[0]);
        glUniform3fv(lit->Uniform("uLightColor"), 1, &sun[0]);
        glUniform3fv(lit->Uniform("uSky"), 1, &sky[0]);
        glUniform3fv(lit->Uniform("uGround"), 1, &ground[0]);
    }
    setCommon(_unlit);
    _current = &_unlit;
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    // A mesh with several materials is drawn over itself at equal depth, and GL_LESS would reject
    // the later passes.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (const Batch& b : _batches) {
        const GpuMesh* gpu = b.coarse ? _meshes.GetCoarse(b.mesh) : _meshes.Get(b.mesh);
        if (!gpu) continue;
        DrawMesh(*gpu, b.shading, b.mirrored, b.firstInstance, b.count);
        if (b.coarse) _stats.coarse += int(b.count);
    }

    // See-through things, farthest first, reading depth without writing it.
    if (!_seeThrough.empty()) {
        // The order number breaks ties in depth, so items at the same depth keep the order they
        // were collected in and do not flicker between frames.
        std::sort(_seeThrough.begin(), _seeThrough.end(), [](const SeeThrough& a, const SeeThrough& b) {
            return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
        });
        glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_dynamic.size() * sizeof(ColorVertex)), _dynamic.data(),
                     GL_STREAM_DRAW);
        glEnable(GL_BLEND);
        // See-through items are still hidden by opaque ones but do not cut holes into each other.
        glDepthMask(GL_FALSE);
        for (const SeeThrough& s : _seeThrough) {
            SetBlend(s.blend);
            if (s.mesh) {
                const GpuMesh* gpu = _meshes.Get(s.mesh);
                if (!gpu) continue;
                // A ribbon or sprite drawn just before may have switched culling off.
                glEnable(GL_CULL_FACE);
                DrawMesh(*gpu, s.shading, s.mirrored, seeThroughBase + s.instance, 1);
            } else {
                Use(_unlit);
                glDisable(GL_CULL_FACE);  // ribbons and sprites show both sides
                glUniform4fv(_unlit.Uniform("uTextureTransform"), 1, &s.shading.textureTransform[0]);
                glUniform4f(_unlit.Uniform("uTint"), 1, 1, 1, 1);
                glUniform1i(_unlit.Uniform("uAdditive"), s.blend == BlendMode::Additive ? 1 : 0);
                glBindTexture(GL_TEXTURE_2D, s.shading.texture);
                glBindVertexArray(_dynamicVao);
                glDrawArrays(GL_TRIANGLES, GLint(s.firstVertex), GLsizei(s.vertexCount));
                ++_stats.drawCalls;
            }
            ++_stats.seeThrough;
        }
        // The depth mask also governs clearing, so leaving it off would stop the next frame's
        // depth clear from working.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // With no vertex array bound, later buffer and attribute calls cannot alter a mesh's layout.
    // The lines below put depth testing, culling and winding back to GL's defaults for whatever
    // draws next.
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace wisp
