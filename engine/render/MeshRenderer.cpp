#include "engine/render/MeshRenderer.h"

namespace wisp {

WISP_REGISTER(MeshRendererBase, [](auto& t) { t.template Base<Renderer>().Field("mesh", &MeshRendererBase::mesh); })
WISP_REGISTER(MeshRenderer, [](auto& t) { t.template Base<MeshRendererBase>(); })

} // namespace wisp
