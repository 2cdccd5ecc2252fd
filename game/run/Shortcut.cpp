#include "game/run/Shortcut.h"

WISP_REGISTER(Shortcut, [](auto& t) { t.template Base<KSBehaviour>(); })
