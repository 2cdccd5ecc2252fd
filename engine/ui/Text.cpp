#include "engine/ui/Text.h"

#include "engine/content/Reflection.h"

namespace wisp {

WISP_REGISTER(Text, [](auto& t) {
    t.template Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
})

} // namespace wisp
