#include "game/run/Cam.h"

WISP_REGISTER(Cam, [](auto& t) { t.template Base<KSBehaviour>(); })
