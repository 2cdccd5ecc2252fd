#pragma once
// A coarse copy of a mesh for when it covers only a few pixels: vertices that fall in the same
// cell of a grid over the mesh's bounds merge into one (position, normal and texture
// coordinate averaged), and triangles that collapse disappear. Cheap, and good enough for
// round shapes seen from afar.
#include "engine/render/Mesh.h"

#include <memory>

namespace wisp {

class MeshSimplifier {
public:
    // Null when the mesh is small already or the grid would not save enough triangles.
    static std::shared_ptr<Mesh> Coarse(const Mesh& mesh, int cellsPerAxis = 6);
    // Meshes with fewer triangles are drawn as they are at any distance.
    static constexpr size_t kMinTriangles = 200;
};

}  // namespace wisp
