/*
 * Plays one main clip and overlapping one-shots as backend voices, known here only by their ids.
 * Play and PlayOneShot start voices and have the system track the source; Refresh then updates
 * their mixes and drops the ended ones until none remain. Initial and later mixes both come from
 * Mix, so they follow the same volume and distance rules. Starting a sound may create the audio
 * system, while pausing, stopping and querying do without it if there is none.
 */
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace wisp {

void AudioSource::SetClip(AssetRef<AudioClip> clip) {
    // Assigning the same clip again must not interrupt it.
    if (clip == _clip) return;
    if (_main != 0)
        if (AudioSystem* system = AudioSystem::Find()) StopMain(system->backend());
    _clip = std::move(clip);
}

float AudioSource::DistanceGain(float distance) const {
    switch (rolloffMode) {
        case AudioRolloffMode::Logarithmic:
            if (distance <= minDistance) return 1;
            // Without a positive minimum the quotient below would be zero or negative, so
            // everything beyond it is silent.
            if (minDistance <= 0) return 0;
            // With the default 1 and 500, distance 4 gives 0.25 and distance 1000 gives 1/500. The
            // inner max keeps the divisor at least minDistance, so the gain cannot exceed 1.
            return minDistance / std::min(distance, std::max(maxDistance, minDistance));
        case AudioRolloffMode::Linear:
            if (distance <= minDistance) return 1;
            // An empty or reversed range becomes a hard cut, which avoids dividing by zero.
            if (maxDistance <= minDistance) return 0;
            return std::clamp((maxDistance - distance) / (maxDistance - minDistance), 0.0f, 1.0f);
        case AudioRolloffMode::Custom:
            // Without a positive maxDistance the curve is read at 1.
            return std::clamp(customRolloffCurve.Evaluate(maxDistance > 0 ? distance / maxDistance : 1.0f), 0.0f, 1.0f);
    }
    return 1;
}

VoiceMix AudioSource::Mix(const AudioSystem& system, float volumeScale, bool looping) const {
    VoiceMix mix;
    mix.position = transform().position();
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    float attenuation = blend > 0 ? DistanceGain(glm::distance(mix.position, system.listenerPosition())) : 1.0f;
    // Blending happens before the master volume: volume 0.5, blend 0.5 and attenuation 0.2 give
    // 0.5 × (0.5 + 0.1) = 0.3. A negative volume counts as silence.
    mix.gain = std::max(volume * volumeScale, 0.0f) * (1 - blend + blend * attenuation) * AudioListener::volume;
    mix.pitch = pitch;
    mix.loop = looping;
    mix.spatialBlend = blend;
    return mix;
}

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("AudioSource on " + name() + " cannot play while disabled");
    return false;
}

void AudioSource::Play() {
    if (!_clip || !CanPlay()) return;
    AudioSystem& system = AudioSystem::Get();
    // The old voice must stop before _main is overwritten, or its id would be lost and nothing
    // here could stop it.
    StopMain(system.backend());
    _main = system.backend().Start(_clip, Mix(system, 1, loop), _startTime);
    // The start offset serves one Play only; the next begins at 0 unless SetTime is called again.
    _startTime = 0;
    // Play also resumes one-shots held by Pause.
    for (const Voice& v : _oneShots) system.backend().SetPaused(v.id, false);
    system.Track(*this);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource.PlayOneShot without a clip on " + name());
        return;
    }
    if (!CanPlay()) return;
    AudioSystem& system = AudioSystem::Get();
    // An id of 0 means the clip could not start, so nothing is recorded.
    if (VoiceId id = system.backend().Start(clip, Mix(system, volumeScale, false), 0)) {
        // Overlapping one-shots (footsteps at a low pitch) fit without growing the list.
        if (_oneShots.capacity() == 0) _oneShots.reserve(8);
        _oneShots.push_back({id, volumeScale});
        system.Track(*this);
    }
}

void AudioSource::Pause() {
    AudioSystem* system = AudioSystem::Find();
    if (!system) return;
    if (_main) system->backend().SetPaused(_main, true);
    for (const Voice& v : _oneShots) system->backend().SetPaused(v.id, true);
}

void AudioSource::UnPause() {
    AudioSystem* system = AudioSystem::Find();
    if (!system) return;
    if (_main) system->backend().SetPaused(_main, false);
    for (const Voice& v : _oneShots) system->backend().SetPaused(v.id, false);
}

void AudioSource::Stop() {
    AudioSystem* system = AudioSystem::Find();
    if (!system) return;
    StopMain(system->backend());
    for (const Voice& v : _oneShots) system->backend().Stop(v.id);
    _oneShots.clear();
}

void AudioSource::StopMain(AudioBackend& backend) {
    if (_main) backend.Stop(_main);
    _main = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = AudioSystem::Find();
    if (!system) return false;
    AudioBackend& backend = system->backend();
    if (_main && backend.State(_main) == VoiceState::Playing) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [&backend](const Voice& v) { return backend.State(v.id) == VoiceState::Playing; });
}

// With no live main voice this returns the pending start offset, so a SetTime made before Play can
// be read back.
float AudioSource::time() const {
    AudioSystem* system = AudioSystem::Find();
    if (_main && system && system->backend().State(_main) != VoiceState::Stopped)
        return float(system->backend().Time(_main));
    return _startTime;
}

void AudioSource::SetTime(float seconds) {
    AudioSystem* system = AudioSystem::Find();
    if (_main && system && system->backend().State(_main) != VoiceState::Stopped)
        system->backend().Seek(_main, seconds);
    else
        _startTime = std::max(seconds, 0.0f);
}

bool AudioSource::Refresh(AudioSystem& system) {
    AudioBackend& backend = system.backend();
    // Ended voices go first, so mixes are sent only to live ones. Paused voices are not Stopped
    // and stay.
    if (_main && backend.State(_main) == VoiceState::Stopped) _main = 0;
    std::erase_if(_oneShots, [&backend](const Voice& v) { return backend.State(v.id) == VoiceState::Stopped; });
    if (_main) backend.SetMix(_main, Mix(system, 1, loop));
    // The scale given to PlayOneShot is kept per voice, so later volume changes multiply it
    // instead of replacing it.
    for (const Voice& v : _oneShots) backend.SetMix(v.id, Mix(system, v.volumeScale, false));
    // Must match the returned value: false makes EndFrame drop the source, and the cleared flag
    // lets a later Play track it again.
    _tracked = _main != 0 || !_oneShots.empty();
    return _tracked;
}

void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

WISP_REGISTER(
    AudioSource,
    [](auto& t) {
        // Goes through SetClip so that assigning a different clip by reflection also stops the
        // current one.
        t.Property("clip", &AudioSource::clip, &AudioSource::SetClip)
            .Method("Play", &AudioSource::Play)
            .Method("Pause", &AudioSource::Pause)
            .Method("UnPause", &AudioSource::UnPause)
            .Method("Stop", &AudioSource::Stop);
    },
    volume, pitch, loop, spatialBlend, minDistance, maxDistance, rolloffMode, customRolloffCurve, playOnAwake)

}  // namespace wisp
