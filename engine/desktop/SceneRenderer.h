#pragma once
// Draws the scene's render data as a camera sees it: meshes lit by the first directional light
// (with soft wrap-around shading, sky and ground ambient, a little rim light and distance fog
// into the clear colour), then everything see-through sorted back to front: transparent and
// additive meshes, sprites, lines, trails and particles.
//
// Opaque meshes are drawn in one instanced call per mesh, texture and shading; geometry lives
// on the GPU once (GpuMeshCache). The engine's left-handed world goes through the camera's
// matrices unchanged; only the front-face winding (clockwise) is set here.
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GpuMeshCache.h"
#include "engine/desktop/GpuTextureCache.h"
#include "engine/desktop/RibbonBuilder.h"
#include "engine/render/Material.h"

#include "engine/desktop/GlApi.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

namespace wisp {

class Camera;
class Component;
class Engine;
class Entity;

class SceneRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;   // opaque and transparent meshes drawn
        int seeThrough = 0;  // transparent items drawn
        int culled = 0;      // meshes outside the view
        int coarse = 0;      // meshes drawn from their coarse copy
    };

    SceneRenderer(GpuMeshCache& meshes, GpuTextureCache& textures) : _meshes(meshes), _textures(textures) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init();
    // Draws into the bound framebuffer and viewport (already cleared), `viewportHeight` pixels
    // high: it decides which meshes are small enough for their coarse copy.
    void Draw(const Engine& engine, const Camera& camera, int viewportHeight);
    const Stats& stats() const { return _stats; }

private:
    enum class Role : uint8_t { None, Mesh, Sprite, Line, Trail, Particles, Light };
    struct Instance {
        Mat4 world;
        Color color;
    };
    struct Shading {
        GLuint texture = 0;
        Vec4 textureTransform{1, 1, 0, 0};  // tiling xy, offset zw
        bool lit = true;
        bool operator==(const Shading&) const = default;
    };
    struct BatchKey {
        const Mesh* mesh;
        Shading shading;
        bool mirrored;
        bool coarse;
        bool operator==(const BatchKey&) const = default;
        bool operator<(const BatchKey& other) const;
    };
    // One opaque mesh of the frame; sorting these by key, then depth, lines up the batches.
    struct Opaque {
        BatchKey key;
        float depth;
        std::shared_ptr<Mesh> mesh;
        Instance instance;
    };
    // A run of opaque meshes drawn in one instanced call.
    struct Batch {
        std::shared_ptr<Mesh> mesh;
        Shading shading;
        bool mirrored = false;
        bool coarse = false;  // far away: the coarse copy will do
        float nearest = 0;
        size_t firstInstance = 0;  // in the frame's instance buffer
        size_t count = 0;
    };
    // Something see-through, drawn alone in back-to-front order.
    struct SeeThrough {
        float depth;
        size_t order;  // ties keep the scene's order
        BlendMode blend;
        Shading shading;
        // A mesh instance, or a range of the frame's dynamic vertices.
        std::shared_ptr<Mesh> mesh;
        bool mirrored = false;
        size_t instance = 0;
        size_t firstVertex = 0, vertexCount = 0;
    };

    Role RoleOf(const Component& component);
    void Collect(const Entity& entity, const Mat4& parentWorld);
    void AddMesh(const std::shared_ptr<Mesh>& mesh, const Material& material, const Mat4& world);
    void AddDynamic(size_t firstVertex, const Material* material, GLuint texture, const Vec3& centre,
                    BlendMode defaultBlend);
    void AddSprite(const Component& component, const Mat4& world);
    void AddLine(const Component& component, const Mat4& world);
    void AddTrail(const Component& component, const Mat4& world);
    void AddParticles(const Component& component, const Mat4& world);
    // False outside the view; `pixels` is the radius it covers on screen.
    bool Visible(const Mesh& mesh, const Mat4& world, float& pixels) const;
    Shading ShadingOf(const Material& material);
    void DrawMesh(const GpuMesh& gpu, const Shading& shading, bool mirrored, size_t firstInstance, size_t count);
    void SetBlend(BlendMode blend);
    void Use(GlProgram& program);

    GpuMeshCache& _meshes;
    GpuTextureCache& _textures;
    GlProgram _lit;          // plain colours
    GlProgram _litTextured;  // with a main texture
    GlProgram* _current = nullptr;
    GlProgram _unlit;
    GLuint _instanceBuffer = 0;
    GLuint _dynamicVao = 0, _dynamicBuffer = 0;
    GLuint _softDot = 0;
    std::unordered_map<std::type_index, Role> _roles;

    // This frame.
    Vec3 _eye{0};
    Vec3 _viewForward{0, 0, 1};
    Vec3 _viewRight{1, 0, 0};
    Vec3 _viewUp{0, 1, 0};
    Vec4 _frustum[6];
    float _pixelsAtUnitDepth = 1000;  // screen pixels of one world unit at depth 1
    bool _haveLight = false;
    Vec3 _toLight{0};
    Vec3 _lightColor{1};
    // Every buffer below is cleared, never freed, so a warm frame allocates nothing.
    std::vector<Opaque> _opaque;
    std::vector<Batch> _batches;
    std::vector<Instance> _instances;  // uploaded: batches first, then see-through meshes
    std::vector<Instance> _seeThroughInstances;
    std::vector<SeeThrough> _seeThrough;
    std::vector<ColorVertex> _dynamic;
    // A line's or trail's points before they become a ribbon.
    std::vector<Vec3> _ribbonPoints;
    std::vector<float> _ribbonWidths;
    std::vector<Color> _ribbonColors;
    Stats _stats;
};

}  // namespace wisp
