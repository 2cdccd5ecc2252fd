/*
 * Lists the reflected fields; MeshRenderer adds none to its base's mesh.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/content/Reflection.h"

namespace wisp {

WISP_FIELDS(MeshRendererBase, mesh)
WISP_FIELDS(MeshRenderer)

}  // namespace wisp
