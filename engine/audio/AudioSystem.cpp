/*
 * Connects sources and the listener to a backend, starting with a silent one. Sources enter the
 * list through Track when they play, and EndFrame refreshes them and removes those with nothing
 * left to play. A source's _tracked flag mirrors its place in that list, so both must change
 * together.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace wisp {

AudioSystem::AudioSystem() : _backend(std::make_unique<SilentAudioBackend>()) {}

// Creates the system on first use, whereas Find returns null without an engine or system.
AudioSystem& AudioSystem::Get() {
    Engine& engine = Engine::Get();
    if (AudioSystem* s = engine.GetSystem<AudioSystem>()) return *s;
    return *engine.AddSystem(std::make_unique<AudioSystem>());
}

AudioSystem* AudioSystem::Find() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

// Sources stop while the old backend still exists, since their voice ids belong to it.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    for (const Ref<AudioSource>& s : _sources)
        if (AudioSource* source = s.Get()) {
            source->Stop();
            // Left set, this flag would make Track ignore the source after the list is cleared.
            source->_tracked = false;
        }
    _sources.clear();
    _backend = std::move(backend);
}

AudioListener* AudioSystem::Listener() const {
    for (const Ref<AudioListener>& l : _listeners)
        if (AudioListener* listener = l.Get(); listener && listener->isActiveAndEnabled()) return listener;
    return nullptr;
}

Vec3 AudioSystem::listenerPosition() const {
    AudioListener* listener = Listener();
    return listener ? listener->transform().position() : Vec3(0);
}

void AudioSystem::Track(AudioSource& source) {
    if (source._tracked) return;
    source._tracked = true;
    _sources.push_back(&source);
}

// The listener is set first, then the mixes, and Update comes last so that the backend sees the
// whole frame's state.
void AudioSystem::EndFrame() {
    AudioListener* listener = Listener();
    if (listener)
        _backend->SetListener(listener->transform().position(), listener->transform().rotation());
    else
        _backend->SetListener(Vec3(0), math::Identity());
    // The predicate does the per-frame work: Refresh sends the mixes and its result decides
    // removal. Sources that no longer exist are dropped too.
    std::erase_if(_sources, [this](const Ref<AudioSource>& s) {
        AudioSource* source = s.Get();
        return !source || !source->Refresh(*this);
    });
    _backend->Update();
}

} // namespace wisp
