/*
 * Simulates playback by bookkeeping alone: a voice stands still until some call runs Sync, which
 * moves the playing voices on by the clock time since the previous run. Queries, mix changes,
 * pauses, seeks and stops go through Sync first, so time already passed is charged at the old
 * pitch and state before anything changes. An ended voice is dropped from the list, and State and
 * Time then answer Stopped and 0 for its id.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace wisp {

SilentAudioBackend::SilentAudioBackend(Clock clock) : _clock(std::move(clock)) {
    _voices.reserve(kVoicesReserved);
    if (!_clock)
        _clock = [] {
            Engine* engine = Engine::Current();
            return engine ? engine->time().unscaledTime : 0.0;
        };
    _now = _clock();
}

// Const because queries call it; the voice list and the last clock reading are mutable for that.
void SilentAudioBackend::Sync() const {
    double now = _clock();
    double elapsed = std::max(now - _now, 0.0);
    _now = now;
    if (elapsed == 0) return;
    for (Voice& v : _voices) {
        if (v.state != VoiceState::Playing) continue;
        // A negative pitch counts as 0, so the voice holds its place. Half a second at pitch 2
        // adds one second of clip.
        v.time += elapsed * double(std::max(v.mix.pitch, 0.0f));
        double length = v.clip->length();
        if (v.time < length) continue;
        // The remainder keeps the overshoot: 2.5 seconds into a 2 second loop goes on at 0.5. A
        // clip of length 0 stops even when looping.
        if (v.mix.loop && length > 0)
            v.time = std::fmod(v.time, length);
        else
            v.state = VoiceState::Stopped;
    }
    std::erase_if(_voices, [](const Voice& v) { return v.state == VoiceState::Stopped; });
}

VoiceId SilentAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix, double offset) {
    if (!clip) return 0;
    // Without this the next Sync would credit the new voice with time from before it started.
    Sync();
    VoiceId id = _next++;
    ++_started;
    _voices.push_back({id, clip, mix, VoiceState::Playing, std::clamp(offset, 0.0, double(clip->length()))});
    return id;
}

SilentAudioBackend::Voice* SilentAudioBackend::FindMutable(VoiceId voice) {
    Sync();
    auto it = std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
    // The pointer lasts only until the list changes, which the next Sync, Start or Stop can do.
    return it == _voices.end() ? nullptr : &*it;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    return const_cast<SilentAudioBackend*>(this)->FindMutable(voice);
}

const std::vector<SilentAudioBackend::Voice>& SilentAudioBackend::voices() const {
    Sync();
    return _voices;
}

std::vector<const SilentAudioBackend::Voice*> SilentAudioBackend::VoicesOf(const std::string& clipName) const {
    std::vector<const Voice*> out;
    for (const Voice& v : voices())
        if (v.clip->name() == clipName) out.push_back(&v);
    return out;
}

void SilentAudioBackend::SetMix(VoiceId voice, const VoiceMix& mix) {
    if (Voice* v = FindMutable(voice)) v->mix = mix;
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = FindMutable(voice)) v->state = paused ? VoiceState::Paused : VoiceState::Playing;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    Sync();
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

VoiceState SilentAudioBackend::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->state : VoiceState::Stopped;
}

double SilentAudioBackend::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->time : 0.0;
}

void SilentAudioBackend::Seek(VoiceId voice, double seconds) {
    if (Voice* v = FindMutable(voice)) v->time = std::clamp(seconds, 0.0, double(v->clip->length()));
}

void SilentAudioBackend::SetListener(const Vec3& position, const Quat&) { _listenerPosition = position; }

void SilentAudioBackend::Update() { Sync(); }

}  // namespace wisp
