/*
 * Keeps enabled listeners in the audio system's list, in the order they were enabled.
 */
#include "engine/audio/AudioListener.h"
#include "engine/content/Reflection.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace wisp {

float AudioListener::volume = 1;

void AudioListener::OnEnable() { AudioSystem::Get()._listeners.push_back(this); }

// Uses Find so that disabling a listener never creates an audio system just to leave it.
void AudioListener::OnDisable() {
    if (AudioSystem* system = AudioSystem::Find())
        std::erase_if(system->_listeners, [this](const Ref<AudioListener>& l) { return l.Get() == this; });
}

WISP_FIELDS(AudioListener)

}  // namespace wisp
