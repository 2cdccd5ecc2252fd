#pragma once
// The visible body of an animated model. Poses are not skinned on the CPU: the mesh is drawn
// rigidly at the renderer's transform, which the animation moves.
#include "engine/render/MeshRenderer.h"

namespace wisp {

class SkinnedMeshRenderer : public MeshRendererBase {
public:
    WISP_TYPE(SkinnedMeshRenderer, MeshRendererBase)
};

}  // namespace wisp
