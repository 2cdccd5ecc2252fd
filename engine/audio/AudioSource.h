#pragma once
// A sound emitter on an entity. `Play` starts the source's clip (restarting it); one-shots
// play other clips on top without interrupting it or each other. Pause, UnPause and Stop act
// on everything the source plays. Volume, pitch and position are followed every frame.
//
// Spatial sound (spatialBlend > 0) fades with the distance to the listener:
//   Logarithmic  minDistance / d, held from maxDistance on (1 within minDistance);
//   Linear       1 at minDistance down to 0 at maxDistance;
//   Custom       customRolloffCurve at d / maxDistance.
// The result blends with full volume by spatialBlend (0 plain, 1 fully spatial).
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/CurveField.h"
#include "engine/core/Component.h"
#include "engine/math/Curve.h"

#include <vector>

namespace wisp {

class AudioSystem;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Component {
public:
    WISP_TYPE(AudioSource, Component)

    AssetRef<AudioClip> clip() const { return _clip; }
    // A different clip stops the one playing (one-shots go on).
    void SetClip(AssetRef<AudioClip> clip);

    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    Curve customRolloffCurve = Curve::Linear(0, 1, 1, 0);
    // Plays the clip whenever the source becomes enabled.
    bool playOnAwake = true;

    // Restarts the clip from `time()` (0 unless set before); nothing without a clip. A disabled
    // source, or one on an inactive entity, does not play.
    void Play();
    // Plays `clip` once at volume × volumeScale, alongside whatever else plays here.
    void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    // True while the clip or a one-shot is audible (paused voices are not).
    bool isPlaying() const;
    // Seconds into the clip; set before Play to start further in.
    float time() const;
    void SetTime(float seconds);

    // 0..1: the spatial attenuation at `distance` from the listener (rolloff only).
    float DistanceGain(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice {
        VoiceId id;
        float volumeScale;
    };
    bool CanPlay() const;
    VoiceMix Mix(const AudioSystem& system, float volumeScale, bool looping) const;
    // Follows volume, pitch and position, forgets ended voices; false once nothing plays.
    bool Refresh(AudioSystem& system);
    void StopMain(AudioBackend& backend);

    AssetRef<AudioClip> _clip;
    VoiceId _main = 0;
    std::vector<Voice> _oneShots;
    float _startTime = 0;
    bool _tracked = false;
};

}  // namespace wisp
