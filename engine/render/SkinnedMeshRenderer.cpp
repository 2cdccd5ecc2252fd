#include "engine/render/SkinnedMeshRenderer.h"

namespace wisp {

WISP_REGISTER(SkinnedMeshRenderer, [](auto& t) { t.template Base<MeshRendererBase>(); })

} // namespace wisp
