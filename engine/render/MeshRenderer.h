#pragma once
// Renderers that draw a mesh with their materials (one material per sub-mesh in engines with
// sub-meshes; here every material slot draws the whole mesh, the first slot usually alone).
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace wisp {

// The part shared by plain and skinned mesh renderers.
class MeshRendererBase : public Renderer {
public:
    WISP_TYPE(MeshRendererBase, Renderer)
    AssetRef<Mesh> mesh;

protected:
    MeshRendererBase() = default;
};

class MeshRenderer : public MeshRendererBase {
public:
    WISP_TYPE(MeshRenderer, MeshRendererBase)
};

}  // namespace wisp
