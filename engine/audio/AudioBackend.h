#pragma once
// What plays sound: the sound device on the desktop, or a silent stand-in that keeps track of
// every voice for tests and headless runs. The audio system computes each voice's gain
// (volume and distance attenuation) and hands the backend only the mix it should play.
#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>

namespace wisp {

using VoiceId = uint64_t; // 0 is never a voice

enum class VoiceState { Playing, Paused, Stopped };

struct VoiceMix {
    float gain = 1;  // final linear gain, attenuation included
    float pitch = 1; // playback rate
    bool loop = false;
    Vec3 position{0};       // world position, for panning
    float spatialBlend = 0; // 0 plain stereo, 1 panned by position
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` at `offset` seconds into it; 0 when it cannot play.
    virtual VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix, double offset) = 0;
    virtual void SetMix(VoiceId voice, const VoiceMix& mix) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Finished and unknown voices read as Stopped.
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual double Time(VoiceId voice) const = 0;
    virtual void Seek(VoiceId voice, double seconds) = 0;

    virtual void SetListener(const Vec3& position, const Quat& rotation) = 0;
    // Once per frame, after the mixes are set.
    virtual void Update() = 0;
};

} // namespace wisp
