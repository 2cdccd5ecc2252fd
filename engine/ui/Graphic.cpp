#include "engine/ui/Graphic.h"

#include "engine/content/Reflection.h"

namespace wisp {

WISP_REGISTER(Graphic, [](auto& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
})

} // namespace wisp
