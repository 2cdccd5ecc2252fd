/*
 * Registers the type for reflection, with no fields of its own.
 */
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/content/Reflection.h"

namespace wisp {

WISP_FIELDS(SkinnedMeshRenderer)

}  // namespace wisp
