#pragma once
// Puts the sound device under the running engine's audio system. Without a device (no sound
// card, a server that is not running) the silent backend stays and a warning says why: the
// game runs on, mute.
#include "engine/desktop/OpenAlAudioBackend.h"

namespace wisp {

// The installed device, or null when the silent backend stays.
OpenAlAudioBackend* InstallDesktopAudio();

}  // namespace wisp
