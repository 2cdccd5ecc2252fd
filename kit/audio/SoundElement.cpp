#include "kit/audio/SoundElement.h"

WISP_REGISTER(SoundElement, [](auto& t) { t.Field("audioSource", &SoundElement::audioSource); })
