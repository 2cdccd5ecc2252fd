/*
 * Registers the colour and raycast flag; tint and render alpha are left out.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Reflection.h"

namespace wisp {

WISP_FIELDS(Graphic, color, raycastTarget)

}  // namespace wisp
