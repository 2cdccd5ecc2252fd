/*
 * Registers audioSource for reflection; the restart time and removal event stay unlisted.
 */
#include "kit/audio/SoundElement.h"
#include "engine/content/Reflection.h"

WISP_FIELDS(SoundElement, audioSource)
