#pragma once
// The kit's player of sound effects and music. Effects are clips of "Sounds/Effects" by name,
// music clips of "Sounds/Musics". Every effect goes through one routine that honours the
// configuration and the player's switches, applies the effect volume, keeps one pooled player
// per effect name + caller key, and refuses to restart a key within its delta of game time.
// Music has one looping player.
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "kit/core/BaseManager.h"

#include <map>
#include <memory>
#include <string>

namespace wisp {
class Transform;
}
class SoundElement;
class SoundResourcesManager;

class SoundManager : public BaseManager {
public:
    WISP_TYPE(SoundManager, BaseManager)

    // One effect request.
    struct SoundEffectSetup {
        float delta = 0.03f;  // seconds before the same key may restart
        std::string key;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        wisp::Transform* spacialParent = nullptr;
        float spacialMaxDistance = 10;
    };

    // Cloned once per effect key; carries the audio source and its rolloff curve.
    std::shared_ptr<wisp::Template> pfSoundElement;

    // The source that plays, or null when nothing started.
    wisp::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch,
                                  wisp::Transform* spacialParent, float spacialMaxDistance, bool loop,
                                  const std::string& key, float delta);
    wisp::AudioSource* PlayEffect(const std::string& soundName, float volume, const std::string& key, float delta);
    wisp::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, const std::string& key,
                                  float delta);
    wisp::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, bool loop,
                                  const std::string& key, float delta);

    // By the stored key: effect name followed by the caller's key.
    void PauseEffect(const std::string& soundName);
    void UnPauseEffect(const std::string& soundName);
    void StopEffect(const std::string& soundName);
    wisp::AudioSource* GetEffectAudioSource(const std::string& soundName);
    std::shared_ptr<wisp::AudioClip> GetEffectAudioClip(const std::string& soundName) const;
    std::shared_ptr<wisp::AudioClip> GetMusicAudioClip(const std::string& soundName) const;

    bool CanEffects() const;
    bool AreEffectsEnabled() const;
    void EnableEffects(bool enable);
    void ToggleEffects();
    float GetEffectsVolume() const;
    void SetEffectsVolume(float volume);

    void PlayMusic(const std::string& musicName, float volume);
    void PauseMusic();
    void UnPauseMusic();
    // Clears the music player's clip.
    void StopMusic();
    wisp::AudioSource* GetMusicAudiosource() const { return _audioSourceMusics.Get(); }
    // Resumes the music player when music is enabled, pauses it otherwise.
    void CheckStartStopMusic();
    void ToggleMusic();

    bool CanMusic() const;
    bool IsMusicEnabled() const;
    void EnableMusic(bool enable);
    float GetMusicVolume() const;
    // Stores `volume` unless it is negative, then applies the stored volume to the player.
    void SetMusicVolume(float volume);

    void Awake() override;

private:
    // The music player exists and has a clip (started and not stopped).
    bool HasMusic() const;
    wisp::AudioSource* _PlayEffect(const std::string& soundName, const SoundEffectSetup& setup);
    SoundElement* StoredEffect(const std::string& key, bool& stored) const;
    // The looping effect stored under `key`, for a pause or resume; one that is stored but gone
    // or not looping is logged.
    wisp::AudioSource* StoredLoopingEffect(const std::string& key) const;

    wisp::Ref<wisp::AudioSource> _audioSourceMusics;
    std::map<std::string, wisp::Ref<SoundElement>> _effects;
    wisp::Ref<SoundResourcesManager> _rc;
    float _targetMusicVolume = 1;
};
