#pragma once
// Drives the audio backend once per frame: where the listener is and each playing source's mix (volume × distance attenuation × master volume, pitch, loop,
// position). Runs on a silent backend until the desktop player installs the device.
#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace wisp {

class AudioListener;
class AudioSource;

class AudioSystem : public EngineSystem {
public:
    AudioSystem();

    // The running engine's audio system, added on first use.
    static AudioSystem& Get();
    // Without adding one.
    static AudioSystem* Find();

    AudioBackend& backend() { return *_backend; }
    // Stops everything that plays on the previous backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // The hearing listener's world position (the origin without one).
    Vec3 listenerPosition() const;

    void EndFrame() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void Track(AudioSource& source);
    AudioListener* Listener() const;

    std::unique_ptr<AudioBackend> _backend;
    std::vector<Ref<AudioSource>> _sources;
    std::vector<Ref<AudioListener>> _listeners;
};

} // namespace wisp
