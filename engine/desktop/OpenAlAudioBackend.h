#pragma once
// The sound device through OpenAL. Short clips play from one buffer each, made once per clip;
// long ones (music) stream through a few small buffers refilled every frame, so starting a
// track never uploads minutes of sound at once. The audio system has already applied volume
// and distance attenuation to each voice's gain, so OpenAL only pans: spatial voices are
// placed around the listener by direction, blended towards the centre by their spatial blend.
#include "engine/audio/AudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace wisp {

class OpenAlAudioBackend final : public AudioBackend {
public:
    // Clips longer than this (seconds) stream.
    static constexpr double kStreamAbove = 10.0;
    static constexpr int kMaxVoices = 64;

    // Null, with the reason in `error`, when no sound device opens.
    static std::unique_ptr<OpenAlAudioBackend> Open(std::string& error);
    ~OpenAlAudioBackend() override;

    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix, double offset) override;
    void SetMix(VoiceId voice, const VoiceMix& mix) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    double Time(VoiceId voice) const override;
    void Seek(VoiceId voice, double seconds) override;
    void SetListener(const Vec3& position, const Quat& rotation) override;
    void Update() override;

    // Silences the whole device while the application is in the background.
    void SetDevicePaused(bool paused);
    const std::string& deviceName() const { return _deviceName; }
    size_t voiceCount() const { return _voices.size(); }

private:
    static constexpr int kStreamBuffers = 4;
    struct Voice {
        VoiceId id = 0;
        ALuint source = 0;
        std::shared_ptr<AudioClip> clip;
        VoiceMix mix;
        bool paused = false;
        // Streaming.
        bool streamed = false;
        ALuint buffers[kStreamBuffers] = {};
        int bufferFrames[kStreamBuffers] = {};
        int cursor = 0;      // next frame to queue
        int playedFrom = 0;  // frame at the start of the oldest queued buffer
        bool ended = false;  // nothing left to queue
    };
    struct ClipBuffer {
        std::weak_ptr<AudioClip> clip;
        ALuint buffer = 0;
    };

    OpenAlAudioBackend() = default;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    ALuint ClipBufferFor(const std::shared_ptr<AudioClip>& clip);
    ALuint TakeSource();
    void Release(Voice& voice);
    void Apply(Voice& voice);
    // Streaming: fills `buffer` with the next chunk; false at the end of a clip that does not loop.
    bool Fill(Voice& voice, int slot);
    void StartStream(Voice& voice, int frame);
    void Pump(Voice& voice);
    bool Finished(const Voice& voice) const;

    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    std::string _deviceName;
    void (*_pauseDevice)(ALCdevice*) = nullptr;
    void (*_resumeDevice)(ALCdevice*) = nullptr;
    bool _devicePaused = false;
    std::vector<ALuint> _freeSources;
    int _sourceCount = 0;
    std::vector<Voice> _voices;
    std::unordered_map<const AudioClip*, ClipBuffer> _clipBuffers;
    VoiceId _nextId = 1;
    Vec3 _listenerPosition{0};
    Quat _listenerRotation{1, 0, 0, 0};
    int _frame = 0;
};

}  // namespace wisp
