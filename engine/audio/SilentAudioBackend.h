#pragma once
// A backend without a device. Voices run on a clock (the running engine's unscaled time by
// default), so they pause, loop and end when their clip's length has passed at their pitch,
// counted from the moment they started, also when that was in the middle of a frame.
// Tests read what plays from it.
#include "engine/audio/AudioBackend.h"

#include <functional>
#include <string>
#include <vector>

namespace wisp {

class SilentAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;

    struct Voice {
        VoiceId id;
        std::shared_ptr<AudioClip> clip;
        VoiceMix mix;
        VoiceState state;
        double time;  // seconds into the clip
    };

    explicit SilentAudioBackend(Clock clock = nullptr);

    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix, double offset) override;
    void SetMix(VoiceId voice, const VoiceMix& mix) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    double Time(VoiceId voice) const override;
    void Seek(VoiceId voice, double seconds) override;
    void SetListener(const Vec3& position, const Quat& rotation) override;
    void Update() override;

    // Voices playing or paused, in start order, as of now.
    const std::vector<Voice>& voices() const;
    const Voice* Find(VoiceId voice) const;
    // Live voices of clips with this asset name.
    std::vector<const Voice*> VoicesOf(const std::string& clipName) const;
    // Voices started so far, ended ones included.
    int startedCount() const { return _started; }
    Vec3 listenerPosition() const { return _listenerPosition; }

private:
    // Room for the voices of a busy scene, so steady play allocates nothing.
    static constexpr size_t kVoicesReserved = 64;
    // Brings every voice up to the clock, dropping the ones that ended.
    void Sync() const;
    Voice* FindMutable(VoiceId voice);

    Clock _clock;
    mutable std::vector<Voice> _voices;
    mutable double _now = 0;
    VoiceId _next = 1;
    int _started = 0;
    Vec3 _listenerPosition{0};
};

}  // namespace wisp
