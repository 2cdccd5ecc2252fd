/*
 * Makes a coarser mesh by laying a grid over the bounding box and merging the vertices in each
 * cell into their average. The first pass fills the clusters and a remap from old to new vertex
 * index; the second rewrites the triangles through that remap and drops the collapsed ones. Null
 * means the caller should keep using the original.
 */
#include "engine/desktop/MeshSimplifier.h"

#include <algorithm>
#include <unordered_map>

namespace wisp {

std::shared_ptr<Mesh> MeshSimplifier::Coarse(const Mesh& mesh, int cellsPerAxis) {
    size_t triangles = mesh.triangles.size() / 3;
    size_t n = mesh.vertices.size();
    if (triangles < kMinTriangles || n == 0 || !mesh.Validate().empty()) return nullptr;
    bool hasNormals = mesh.normals.size() == n, hasUv = mesh.uv.size() == n;

    Vec3 lo = mesh.vertices[0], hi = mesh.vertices[0];
    for (const Vec3& v : mesh.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // A flat mesh has no extent along one axis; the minimum size prevents a division by zero
    // there.
    Vec3 cell = glm::max((hi - lo) / float(cellsPerAxis), Vec3(1e-6f));
    auto cellOf = [&](const Vec3& v) {
        // A vertex on the upper bound computes to cellsPerAxis, one past the last cell, and is
        // clamped back into it.
        glm::ivec3 c = glm::clamp(glm::ivec3((v - lo) / cell), glm::ivec3(0), glm::ivec3(cellsPerAxis - 1));
        return (c.z * cellsPerAxis + c.y) * cellsPerAxis + c.x;
    };

    struct Cluster {
        Vec3 position{0}, normal{0};
        Vec2 uv{0};
        int count = 0;
    };
    std::unordered_map<int, uint32_t> index;
    std::vector<Cluster> clusters;
    std::vector<uint32_t> remap(n);
    for (size_t i = 0; i < n; ++i) {
        // The size is the index the next cluster will get; emplace ignores it when the cell is
        // already known.
        auto [it, added] = index.emplace(cellOf(mesh.vertices[i]), uint32_t(clusters.size()));
        if (added) clusters.emplace_back();
        Cluster& c = clusters[it->second];
        c.position += mesh.vertices[i];
        if (hasNormals) c.normal += mesh.normals[i];
        if (hasUv) c.uv += mesh.uv[i];
        ++c.count;
        remap[i] = it->second;
    }

    auto coarse = std::make_shared<Mesh>();
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        uint32_t a = remap[mesh.triangles[t]], b = remap[mesh.triangles[t + 1]], c = remap[mesh.triangles[t + 2]];
        // Two corners in one cell leave a triangle without area.
        if (a == b || b == c || a == c) continue;
        coarse->triangles.insert(coarse->triangles.end(), {a, b, c});
    }
    // Of 10000 triangles at most 6000 may remain.
    if (coarse->triangles.size() / 3 > triangles * 6 / 10) return nullptr;  // not worth a second copy
    for (const Cluster& c : clusters) {
        float k = 1.0f / float(c.count);
        coarse->vertices.push_back(c.position * k);
        // Opposite normals, as on the two sides of a thin sheet, can cancel out, and normalising a
        // zero vector would give NaN.
        coarse->normals.push_back(glm::length(c.normal) > 1e-6f ? glm::normalize(c.normal) : Vec3(0, 1, 0));
        coarse->uv.push_back(c.uv * k);
    }
    if (!hasNormals) coarse->RecalculateNormals();
    coarse->MarkChanged();
    return coarse;
}

}  // namespace wisp
