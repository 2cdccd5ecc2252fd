/*
 * Holds one GPU copy per mesh, and a second, simplified one for meshes drawn through GetCoarse.
 * Both look-ups compare the stored source and version with the mesh and call Upload when either
 * differs; an indexCount of 0 records that there is nothing to draw. The entries hold weak
 * references, so the cache keeps no mesh alive, and Sweep frees what expired meshes leave behind.
 */
#include "engine/desktop/GpuMeshCache.h"

#include "engine/desktop/MeshSimplifier.h"

#include <vector>

namespace wisp {

// Deleting the buffers needs the OpenGL context, so the cache has to go before the context does.
GpuMeshCache::~GpuMeshCache() {
    for (auto& [mesh, gpu] : _meshes) Release(gpu);
    for (auto& [mesh, gpu] : _coarse) Release(gpu);
}

void GpuMeshCache::Release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
    if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
    m = {};
}

// The returned pointer leads into the map. Adding other meshes does not move the entry, but a
// Sweep that erases it ends the pointer's life.
const GpuMesh* GpuMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = _meshes.find(mesh.get());
    if (it != _meshes.end()) {
        GpuMesh& gpu = it->second;
        // Same address, other mesh: the old one died and its memory was reused.
        bool stale = gpu.source.lock() != mesh;
        // A mesh that failed to upload keeps indexCount 0 and its version, so it is not tried
        // again until it changes.
        if (!stale && gpu.version == mesh->version()) return gpu.indexCount ? &gpu : nullptr;
        if (stale) gpu.source = mesh;
        gpu.version = mesh->version();
        return Upload(*mesh, gpu) ? &gpu : nullptr;
    }
    GpuMesh& gpu = _meshes[mesh.get()];
    gpu.source = mesh;
    gpu.version = mesh->version();
    return Upload(*mesh, gpu) ? &gpu : nullptr;
}

const GpuMesh* GpuMeshCache::GetCoarse(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto [it, added] = _coarse.try_emplace(mesh.get());
    GpuMesh& gpu = it->second;
    // The version compared is that of the full mesh, since the coarse one lives only until the end
    // of this block.
    if (added || gpu.source.lock() != mesh || gpu.version != mesh->version()) {
        gpu.source = mesh;
        gpu.version = mesh->version();
        std::shared_ptr<Mesh> coarse = MeshSimplifier::Coarse(*mesh);
        // The zero is remembered, so the simplifier does not run again each frame for a mesh that
        // gains nothing from it.
        if (!coarse || !Upload(*coarse, gpu)) gpu.indexCount = 0;
    }
    return gpu.indexCount ? &gpu : Get(mesh);
}

bool GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    // Cleared first so that a mesh rejected below is not drawn with its earlier buffers.
    gpu.indexCount = 0;
    if (mesh.triangles.empty() || !mesh.Validate().empty()) return false;
    ++_uploads;
    size_t n = mesh.vertices.size();
    std::vector<float> data;
    data.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.vertices[i];
        // Normals and texture coordinates count only when there is one per vertex; otherwise each
        // vertex gets an upward normal and a zero coordinate.
        Vec3 nrm = mesh.normals.size() == n ? mesh.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = mesh.uv.size() == n ? mesh.uv[i] : Vec2(0);
        data.insert(data.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y});
    }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array records the index buffer bound while it is itself bound, so this must come
    // after glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.triangles.size() * sizeof(uint32_t)), mesh.triangles.data(),
                 GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, texture coordinate
    // at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that a later index buffer binding elsewhere does not end up in this mesh's vertex
    // array.
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(mesh.triangles.size());
    return true;
}

void GpuMeshCache::Sweep() {
    for (auto* map : {&_meshes, &_coarse})
        for (auto it = map->begin(); it != map->end();) {
            if (it->second.source.expired()) {
                Release(it->second);
                it = map->erase(it);
            } else {
                ++it;
            }
        }
}

}  // namespace wisp
