#pragma once
// A backend without a device: voices run on the frame clock, so they pause, loop and end when
// their clip's length has passed at their pitch. Tests read what plays from it.
#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace wisp {

class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        VoiceId id;
        std::shared_ptr<AudioClip> clip;
        VoiceMix mix;
        VoiceState state;
        double time; // seconds into the clip
        bool fresh;  // started since the last Advance: the frame that started it does not count
    };

    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix, double offset) override;
    void SetMix(VoiceId voice, const VoiceMix& mix) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    double Time(VoiceId voice) const override;
    void Seek(VoiceId voice, double seconds) override;
    void SetListener(const Vec3& position, const Quat& rotation) override;
    void Advance(double seconds) override;

    // Voices playing or paused, in start order; ended ones are dropped.
    const std::vector<Voice>& voices() const { return _voices; }
    const Voice* Find(VoiceId voice) const;
    // Live voices of clips with this asset name.
    std::vector<const Voice*> VoicesOf(const std::string& clipName) const;
    // Voices started so far, ended ones included.
    int startedCount() const { return _started; }
    Vec3 listenerPosition() const { return _listenerPosition; }

private:
    Voice* FindMutable(VoiceId voice);

    std::vector<Voice> _voices;
    VoiceId _next = 1;
    int _started = 0;
    Vec3 _listenerPosition{0};
};

} // namespace wisp
