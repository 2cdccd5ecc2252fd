/*
 * Plays voices on an OpenAL device, one source per voice. Start takes a source, sets it up through
 * Apply and attaches either a buffer shared by the clip's voices or a private queue of stream
 * buffers. Update has to run regularly after that: it reapplies the mixes against the latest
 * listener, refills the queues through Pump and hands the sources of finished voices back through
 * Release. Sources are recycled through _freeSources, while clip buffers stay in _clipBuffers
 * until their clip is gone. Calls with the id of a dropped voice do nothing, or report Stopped or
 * time 0.
 */
#include "engine/desktop/OpenAlAudioBackend.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace wisp {
namespace {

// Mono and stereo go to the device as they are; more channels fold down to stereo.
int OutputChannels(const AudioClip& clip) { return clip.channels() == 1 ? 1 : 2; }

// The caller keeps from + frames within the clip; nothing here checks it. The result is
// interleaved in the layout that Format names.
std::vector<int16_t> ToPcm16(const AudioClip& clip, int from, int frames) {
    int in = clip.channels(), out = OutputChannels(clip);
    std::vector<int16_t> pcm(size_t(frames) * size_t(out));
    const std::vector<float>& data = clip.data();
    // Clamping first keeps loud samples from wrapping round in 16 bits: 1.5 becomes 32767, not a
    // negative value.
    auto sample = [](float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
    for (int f = 0; f < frames; ++f) {
        const float* s = &data[size_t(from + f) * size_t(in)];
        if (out == 1) {
            pcm[size_t(f)] = sample(s[0]);
        } else if (in == 2) {
            pcm[size_t(f) * 2] = sample(s[0]);
            pcm[size_t(f) * 2 + 1] = sample(s[1]);
        } else {  // odd channels left, even right
            float l = 0, r = 0;
            for (int c = 0; c < in; ++c) (c % 2 ? r : l) += s[c];
            // Each side is averaged so that the sum does not clip. Five channels give three on the
            // left (0, 2, 4) and two on the right (1, 3).
            int half = (in + 1) / 2;
            pcm[size_t(f) * 2] = sample(l / float(half));
            pcm[size_t(f) * 2 + 1] = sample(r / float(std::max(in / 2, 1)));
        }
    }
    return pcm;
}

ALenum Format(const AudioClip& clip) { return OutputChannels(clip) == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& error) {
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    b->_device = alcOpenDevice(nullptr);
    if (!b->_device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    b->_context = alcCreateContext(b->_device, nullptr);
    // The al calls further on act on the current context, so nothing can be set up before this
    // succeeds.
    if (!b->_context || !alcMakeContextCurrent(b->_context)) {
        error = "the sound device refused a context";
        return nullptr;  // the destructor closes the device
    }
    const ALCchar* name = alcGetString(b->_device, ALC_DEVICE_SPECIFIER);
    b->_deviceName = name ? name : "";
    // Without the extension both pointers stay null, and SetDevicePaused pauses the voices one by
    // one.
    if (alcIsExtensionPresent(b->_device, "ALC_SOFT_pause_device")) {
        b->_pauseDevice = reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(b->_device, "alcDevicePauseSOFT"));
        b->_resumeDevice =
            reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(b->_device, "alcDeviceResumeSOFT"));
    }
    // Attenuation is the audio system's; OpenAL only places voices.
    alDistanceModel(AL_NONE);
    return b;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // The order matters: Release detaches the buffers and puts the sources on the free list, which
    // is then deleted, and by then no source holds a clip buffer. The context must outlive these
    // calls and be gone before the device closes.
    if (_context) {
        for (Voice& v : _voices) Release(v);
        _voices.clear();
        for (ALuint s : _freeSources) alDeleteSources(1, &s);
        for (auto& [clip, cb] : _clipBuffers) alDeleteBuffers(1, &cb.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
    }
    if (_device) alcCloseDevice(_device);
}

OpenAlAudioBackend::Voice* OpenAlAudioBackend::Find(VoiceId id) {
    for (Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

const OpenAlAudioBackend::Voice* OpenAlAudioBackend::Find(VoiceId id) const {
    for (const Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

ALuint OpenAlAudioBackend::TakeSource() {
    if (!_freeSources.empty()) {
        ALuint s = _freeSources.back();
        _freeSources.pop_back();
        return s;
    }
    // _sourceCount counts sources ever generated and does not drop on release, as those come back
    // through the free list.
    if (_sourceCount >= kMaxVoices) return 0;
    ALuint s = 0;
    // Clears an older error, so that the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++_sourceCount;
    return s;
}

ALuint OpenAlAudioBackend::ClipBufferFor(const std::shared_ptr<AudioClip>& clip) {
    ClipBuffer& cb = _clipBuffers[clip.get()];
    // The map is keyed by address, which a new clip may reuse after the old one dies. The weak
    // pointer tells them apart, and the stale buffer is then refilled. No voice can still be
    // playing it, since a voice keeps its clip alive.
    if (cb.buffer && cb.clip.lock() == clip) return cb.buffer;
    if (!cb.buffer) alGenBuffers(1, &cb.buffer);
    cb.clip = clip;
    std::vector<int16_t> pcm = ToPcm16(*clip, 0, clip->samples());
    alBufferData(cb.buffer, Format(*clip), pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip->frequency());
    return cb.buffer;
}

void OpenAlAudioBackend::Release(Voice& v) {
    // A zero source marks a voice already released, so a second call cannot put the same source on
    // the free list twice.
    if (!v.source) return;
    // Buffers cannot be detached from a playing source, nor deleted while attached, hence stop,
    // detach, delete.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);  // detaches static and queued buffers alike
    if (v.streamed) alDeleteBuffers(kStreamBuffers, v.buffers);
    _freeSources.push_back(v.source);
    v.source = 0;
}

VoiceId OpenAlAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix, double offset) {
    if (!clip || clip->samples() <= 0) return 0;
    ALuint source = TakeSource();
    if (!source) return 0;
    Voice v;
    v.id = _nextId++;
    v.source = source;
    v.clip = clip;
    v.mix = mix;
    // Set before Apply, which leaves the looping flag of streamed voices alone.
    v.streamed = clip->length() > kStreamAbove;
    // Kept on a real frame: 1.5 s at 44100 Hz is frame 66150, and an offset past the end starts on
    // the last frame.
    int frame = std::clamp(int(offset * clip->frequency()), 0, clip->samples() - 1);
    alSourcef(source, AL_SEC_OFFSET, 0);
    // Positions are relative to the listener, so OpenAL's own listener never has to move; Apply
    // does the transform.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    Apply(v);
    if (v.streamed) {
        alGenBuffers(kStreamBuffers, v.buffers);
        alSourcei(source, AL_LOOPING, AL_FALSE);  // the stream loops itself
        StartStream(v, frame);
    } else {
        alSourcei(source, AL_BUFFER, ALint(ClipBufferFor(clip)));
        alSourcei(source, AL_SAMPLE_OFFSET, frame);
        alSourcePlay(source);
    }
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

void OpenAlAudioBackend::Apply(Voice& v) {
    const VoiceMix& m = v.mix;
    alSourcef(v.source, AL_GAIN, std::max(m.gain, 0.0f));
    alSourcef(v.source, AL_PITCH, std::clamp(m.pitch, 0.01f, 10.0f));
    // Looping a streamed source would repeat its queued buffers instead of the clip.
    if (!v.streamed) alSourcei(v.source, AL_LOOPING, m.loop ? AL_TRUE : AL_FALSE);
    // Direction from the listener in its own frame, leaning to the front as the blend falls.
    Vec3 front{0, 0, 1};
    Vec3 relative = glm::inverse(_listenerRotation) * (m.position - _listenerPosition);
    float length = glm::length(relative);
    // A voice right on the listener has no direction and would divide by zero, so it counts as in
    // front.
    Vec3 direction = length > 1e-4f ? relative / length : front;
    float blend = std::clamp(m.spatialBlend, 0.0f, 1.0f);
    Vec3 placed = glm::mix(front, direction, blend);
    // Halfway blended, a voice to the right, (1, 0, 0), mixes to (0.5, 0, 0.5) and lands 45
    // degrees right. One straight behind mixes to zero, which cannot be normalized, so it goes to
    // the front.
    placed = glm::length(placed) > 1e-4f ? glm::normalize(placed) : front;
    // OpenAL is right-handed, looking down -z: the engine's +z is OpenAL's -z.
    alSource3f(v.source, AL_POSITION, placed.x, placed.y, -placed.z);
}

bool OpenAlAudioBackend::Fill(Voice& v, int slot) {
    const AudioClip& clip = *v.clip;
    // A quarter of a second: 11025 frames at 44100 Hz, so four full buffers hold one second.
    int chunk = std::max(clip.frequency() / 4, 1);
    if (v.cursor >= clip.samples()) {
        if (!v.mix.loop) return false;
        v.cursor = 0;
    }
    // A chunk stops at the clip's end and does not run on into the next loop. With 450000 frames
    // at 44100 Hz, the 41st chunk has 9000 frames; bufferFrames keeps that length for Pump.
    int frames = std::min(chunk, clip.samples() - v.cursor);
    std::vector<int16_t> pcm = ToPcm16(clip, v.cursor, frames);
    alBufferData(v.buffers[slot], Format(clip), pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip.frequency());
    v.bufferFrames[slot] = frames;
    v.cursor += frames;
    return true;
}

void OpenAlAudioBackend::StartStream(Voice& v, int frame) {
    // A buffer cannot be refilled while it is queued, so the old queue goes first.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.cursor = frame;
    v.playedFrom = frame;
    v.ended = false;
    int queued = 0;
    for (int i = 0; i < kStreamBuffers && Fill(v, i); ++i) {
        alSourceQueueBuffers(v.source, 1, &v.buffers[i]);
        ++queued;
    }
    // A short queue means that Fill reached the end of a clip that does not loop. If the end falls
    // exactly after the last buffer, Pump finds out later.
    v.ended = queued < kStreamBuffers;
    // A paused voice gets its new queue but stays silent until SetPaused resumes it.
    if (queued && !v.paused) alSourcePlay(v.source);
}

void OpenAlAudioBackend::Pump(Voice& v) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.source, 1, &buffer);
        int slot = int(std::find(v.buffers, v.buffers + kStreamBuffers, buffer) - v.buffers);
        if (slot >= kStreamBuffers) continue;
        // The oldest buffer has gone, so the base moves past it, wrapping at the end: 441000 +
        // 9000 in a clip of 450000 frames gives 0.
        v.playedFrom = (v.playedFrom + v.bufferFrames[slot]) % std::max(v.clip->samples(), 1);
        // Once ended, buffers are taken off without a refill, so the queue drains to the zero that
        // Finished waits for.
        if (v.ended) continue;
        if (Fill(v, slot))
            alSourceQueueBuffers(v.source, 1, &buffer);
        else
            v.ended = true;
    }
    // A frame that came late lets the queue run dry: the source stops with sound still to come.
    ALint state = 0, queued = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_STOPPED && queued > 0 && !v.paused) alSourcePlay(v.source);
}

bool OpenAlAudioBackend::Finished(const Voice& v) const {
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // Sources paused by SetDevicePaused still have v.paused false; testing AL_PAUSED keeps Update
    // from dropping them.
    if (v.paused || state == AL_PLAYING || state == AL_PAUSED) return false;
    // A stopped stream may merely have run dry, so it must also have nothing left to queue and
    // nothing queued.
    if (!v.streamed) return true;
    ALint queued = 0;
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    return v.ended && queued == 0;
}

void OpenAlAudioBackend::SetMix(VoiceId id, const VoiceMix& mix) {
    if (Voice* v = Find(id)) {
        v->mix = mix;
        Apply(*v);
    }
}

void OpenAlAudioBackend::SetPaused(VoiceId id, bool paused) {
    Voice* v = Find(id);
    // Playing a source that already plays would restart it from the beginning, so a repeated call
    // must stop here.
    if (!v || v->paused == paused) return;
    v->paused = paused;
    if (paused)
        alSourcePause(v->source);
    else
        alSourcePlay(v->source);
}

void OpenAlAudioBackend::Stop(VoiceId id) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == _voices.end()) return;
    Release(*it);
    _voices.erase(it);
}

VoiceState OpenAlAudioBackend::State(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return VoiceState::Stopped;
    if (v->paused) return VoiceState::Paused;
    return Finished(*v) ? VoiceState::Stopped : VoiceState::Playing;
}

double OpenAlAudioBackend::Time(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return 0;
    ALint offset = 0;
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
    int frames = std::max(v->clip->samples(), 1);
    // A stream's offset counts from its oldest queued buffer, so playedFrom is added. Base 441000
    // plus offset 10000 in a looping clip of 450000 frames is frame 1000.
    int frame = v->streamed ? (v->playedFrom + offset) % frames : std::min(offset, frames);
    return double(frame) / v->clip->frequency();
}

void OpenAlAudioBackend::Seek(VoiceId id, double seconds) {
    Voice* v = Find(id);
    if (!v) return;
    int frame = std::clamp(int(seconds * v->clip->frequency()), 0, std::max(v->clip->samples() - 1, 0));
    if (v->streamed)
        StartStream(*v, frame);
    else
        alSourcei(v->source, AL_SAMPLE_OFFSET, frame);
}

// Takes effect on a voice at its next Apply, so call it before Update to pan the same frame.
void OpenAlAudioBackend::SetListener(const Vec3& position, const Quat& rotation) {
    _listenerPosition = position;
    _listenerRotation = rotation;
}

void OpenAlAudioBackend::Update() {
    // Pump comes before the Finished pass, so a stream that ran dry is restarted before it is
    // judged.
    for (Voice& v : _voices) {
        Apply(v);  // the listener may have moved
        if (v.streamed) Pump(v);
    }
    std::erase_if(_voices, [this](Voice& v) {
        if (!Finished(v)) return false;
        Release(v);
        return true;
    });
    // Now and then, let go of the buffers of clips nobody holds any more.
    if (++_frame % 300 == 0)
        for (auto it = _clipBuffers.begin(); it != _clipBuffers.end();) {
            // An expired clip has no voices left, since a voice owns a share of its clip, so no
            // source uses this buffer.
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = _clipBuffers.erase(it);
            } else {
                ++it;
            }
        }
}

void OpenAlAudioBackend::SetDevicePaused(bool paused) {
    if (paused == _devicePaused) return;
    _devicePaused = paused;
    if (_pauseDevice && _resumeDevice) {
        (paused ? _pauseDevice : _resumeDevice)(_device);
        return;
    }
    // Voices that were paused one by one are skipped, so they do not start when the device
    // resumes.
    for (Voice& v : _voices)
        if (!v.paused) {
            if (paused)
                alSourcePause(v.source);
            else
                alSourcePlay(v.source);
        }
}

}  // namespace wisp
