#pragma once
// GPU copies of meshes: uploaded on first draw, kept while the mesh lives, rebuilt when the
// mesh reports a change (Mesh::MarkChanged). Each mesh gets a vertex array whose attributes
// 0-2 are position, normal and texture coordinate.
#include "engine/render/Mesh.h"

#include "engine/desktop/GlApi.h"

#include <memory>
#include <unordered_map>

namespace wisp {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    std::weak_ptr<Mesh> source;
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // Null for a mesh without triangles or with broken indices.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // Its coarse copy for drawing from afar (MeshSimplifier), or the mesh itself when it has none.
    const GpuMesh* GetCoarse(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies of meshes that no longer exist.
    void Sweep();
    // Uploads since start-up (a mesh drawn every frame is uploaded once).
    int uploads() const { return _uploads; }

private:
    static void Release(GpuMesh& m);
    bool Upload(const Mesh& mesh, GpuMesh& gpu);
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const Mesh*, GpuMesh> _coarse;  // indexCount 0: no coarse copy
    int _uploads = 0;
};

}  // namespace wisp
