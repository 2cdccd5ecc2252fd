#include "engine/ui/Button.h"

#include "engine/content/Reflection.h"

namespace wisp {

WISP_REGISTER(Button, [](auto& t) { t.template Base<Selectable>(); })

} // namespace wisp
