/*
 * Plays effects on reusable players and music on a single looping one. An effect request passes
 * through the overloads into _PlayEffect, which finds the clip in the resources component made by
 * Awake, then finds or clones a player in _effects and sets it up. Pause, resume and stop calls
 * reach that player again through its stored key. PlayMusic keeps a target volume, which
 * SetMusicVolume multiplies by the player's setting. Switches and volumes are read from the data
 * manager through the hub, so both must exist before anything is played.
 */
#include "kit/audio/SoundManager.h"
#include "engine/content/Reflection.h"

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "kit/audio/SoundElement.h"
#include "kit/audio/SoundResourcesManager.h"
#include "kit/core/KSDataManager.h"
#include "kit/core/KSManager.h"

using namespace wisp;

namespace {
const std::string kEffectNotFound = "[SOUNDMANAGER] EFFECT NOT FOUND ";
const std::string kEffectNotFoundOrNotLooping = "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING ";
const std::string kMusicNotFound = "[SOUNDMANAGER] MUSIC NOT FOUND ";
const std::string kMusic = "[SOUNDMANAGER] MUSIC ";

// An unknown name gives null and leaves the map unchanged, which operator[] would not.
template <class Map>
std::shared_ptr<AudioClip> FindClip(const Map& clips, const std::string& name) {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}
}  // namespace

// Must run before any clip is looked up, since every search goes through _rc.
void SoundManager::Awake() {
    ksManager()->soundManager = this;
    Entity* resources = Entity::Create("SoundResourcesManager", &entity());
    _rc = resources->AddComponent<SoundResourcesManager>();
}

AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch, Transform* spacialParent,
                                      float spacialMaxDistance, bool loop, const std::string& key, float delta) {
    // The initializer follows the member order of SoundEffectSetup, not the order of the
    // parameters above.
    return _PlayEffect(soundName, {delta, key, volume, pitch, loop, spacialParent, spacialMaxDistance});
}

AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, const std::string& key, float delta) {
    // The distance of 10 has no effect here: it is applied only together with a spatial parent.
    return PlayEffect(soundName, volume, 1, nullptr, 10, false, key, delta);
}

AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch, const std::string& key,
                                      float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, 10, false, key, delta);
}

AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch, bool loop,
                                      const std::string& key, float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, 10, loop, key, delta);
}

// Returns null when effects are off, the clip is unknown, the key is still waiting or there is no
// template. Dead entries are swept out first because the reuse branch below uses the player it
// finds without checking it.
AudioSource* SoundManager::_PlayEffect(const std::string& soundName, const SoundEffectSetup& setup) {
    // Players attached to a node die with it.
    std::erase_if(_effects, [](const auto& entry) { return !entry.second || !entry.second->audioSource; });
    if (!CanEffects()) return nullptr;
    std::shared_ptr<AudioClip> clip = FindClip(_rc->effects, soundName);
    if (!clip) {
        Log::Error(kEffectNotFound + soundName);
        return nullptr;
    }
    // Name and key are joined without a separator: "click" with key "A" is stored as "clickA", and
    // that is the string StopEffect and the others need.
    std::string key = soundName + setup.key;
    float now = Time::time();
    SoundElement* element = nullptr;
    if (auto it = _effects.find(key); it != _effects.end()) {
        element = it->second.Get();
        // With a delta of 0.03, a play at time 5.00 makes requests before 5.03 return null. A
        // refused request does not move that time, so a steady stream still plays at intervals.
        if (now < element->time) return nullptr;
    } else {
        if (!pfSoundElement) {
            Log::Error("[SOUNDMANAGER] no sound element template (pfSoundElement) to play " + soundName);
            return nullptr;
        }
        Entity* player = Instantiate(*pfSoundElement, &entity());
        player->SetName("AudioSourceEffects-" + soundName);
        element = player->GetComponent<SoundElement>();
        // The key is captured by value because the handler outlives this call. It removes the
        // entry as soon as the player is destroyed.
        element->removalAction.Add(this, [this, key] { _effects.erase(key); });
        _effects[key] = element;
    }
    element->time = now + setup.delta;
    AudioSource& source = *element->audioSource;
    // A request of 0.5 with a stored setting of 0.8 plays at 0.4. The product is taken for this
    // play; SetEffectsVolume itself only stores the setting.
    source.volume = setup.volume * GetEffectsVolume();
    source.pitch = setup.pitch;
    // The player moves under the given node and sits at its origin, so the sound follows that
    // node. Custom rolloff uses the curve the template carries.
    if (setup.spacialParent) {
        source.entity().SetParent(&setup.spacialParent->entity(), false);
        source.transform().SetLocalPosition(Vec3(0));
        source.maxDistance = setup.spacialMaxDistance;
        source.spatialBlend = 1;
        source.rolloffMode = AudioRolloffMode::Custom;
    }
    // A loop needs its own clip and the loop flag; StoredLoopingEffect accepts a player for pause
    // and resume only by that flag.
    if (setup.loop) {
        source.SetClip(clip);
        source.loop = true;
        source.Play();
    } else {
        source.PlayOneShot(clip);
    }
    return &source;
}

// `stored` separates a key that was never played from one whose player or audio source is gone;
// the result is null for both.
SoundElement* SoundManager::StoredEffect(const std::string& key, bool& stored) const {
    auto it = _effects.find(key);
    stored = it != _effects.end();
    SoundElement* element = stored ? it->second.Get() : nullptr;
    return element && element->audioSource ? element : nullptr;
}

AudioSource* SoundManager::StoredLoopingEffect(const std::string& key) const {
    bool stored = false;
    SoundElement* element = StoredEffect(key, stored);
    // An effect that was never played is no error here: pausing it does nothing and logs nothing.
    if (!stored) return nullptr;
    if (element && element->audioSource->loop) return element->audioSource.Get();
    Log::Error(kEffectNotFoundOrNotLooping + key);
    return nullptr;
}

void SoundManager::PauseEffect(const std::string& soundName) {
    if (AudioSource* source = StoredLoopingEffect(soundName)) source->Pause();
}

void SoundManager::UnPauseEffect(const std::string& soundName) {
    if (AudioSource* source = StoredLoopingEffect(soundName)) source->UnPause();
}

void SoundManager::StopEffect(const std::string& soundName) {
    if (AudioSource* source = GetEffectAudioSource(soundName)) source->Stop();
}

// Unlike StoredLoopingEffect, this accepts one-shot players too, and it logs a key that was never
// played as well as one that is gone.
AudioSource* SoundManager::GetEffectAudioSource(const std::string& soundName) {
    bool stored = false;
    SoundElement* element = StoredEffect(soundName, stored);
    if (!element) {
        Log::Error(kEffectNotFound + soundName);
        return nullptr;
    }
    return element->audioSource.Get();
}

std::shared_ptr<AudioClip> SoundManager::GetEffectAudioClip(const std::string& soundName) const {
    return FindClip(_rc->effects, soundName);
}

std::shared_ptr<AudioClip> SoundManager::GetMusicAudioClip(const std::string& soundName) const {
    return FindClip(_rc->musics, soundName);
}

// All three must hold: the configuration, the player's switch and a volume above zero. At volume
// zero no player is cloned at all.
bool SoundManager::CanEffects() const {
    return ksManager()->ksConfig->SoundEffect && AreEffectsEnabled() && GetEffectsVolume() > 0;
}
bool SoundManager::AreEffectsEnabled() const { return ksManager()->dataManager->GetSoundEffect(); }
void SoundManager::EnableEffects(bool enable) { ksManager()->dataManager->SetSoundEffect(enable); }
void SoundManager::ToggleEffects() { ksManager()->dataManager->ToggleSoundEffect(); }
float SoundManager::GetEffectsVolume() const { return ksManager()->dataManager->GetSoundEffectVolume(); }
void SoundManager::SetEffectsVolume(float volume) { ksManager()->dataManager->SetSoundEffectVolume(volume); }

void SoundManager::PlayMusic(const std::string& musicName, float volume) {
    if (!CanMusic()) {
        Log::Info(kMusic + "NOT STARTED " + musicName + ": music is off");
        return;
    }
    // The music player is created on the first permitted request and reused afterwards.
    if (!_audioSourceMusics) {
        Entity* player = Entity::Create("AudioSourceMusics", &entity());
        AudioSource* source = player->AddComponent<AudioSource>();
        // Playback is started explicitly below, once clip and volume are set.
        source->playOnAwake = false;
        source->loop = true;
        _audioSourceMusics = source;
    }
    _targetMusicVolume = volume;
    std::shared_ptr<AudioClip> clip = FindClip(_rc->musics, musicName);
    if (!clip) {
        Log::Error(kMusicNotFound + musicName);
        return;
    }
    _audioSourceMusics->SetClip(clip);
    // A negative value applies the stored setting without changing it: target 0.5 and setting 0.6
    // give 0.3.
    SetMusicVolume(-1);
    _audioSourceMusics->Play();
    Log::Info(kMusic + "STARTED " + musicName);
}

// StopMusic keeps the player and only clears its clip, so the clip is what tells whether there is
// music.
bool SoundManager::HasMusic() const { return _audioSourceMusics && _audioSourceMusics->clip(); }

void SoundManager::PauseMusic() {
    if (!_audioSourceMusics) return;
    _audioSourceMusics->Pause();
    if (HasMusic()) Log::Info(kMusic + "PAUSED");
}

// Does not resume while music is switched off or at volume zero, so ending a pause cannot override
// the player's choice.
void SoundManager::UnPauseMusic() {
    if (!_audioSourceMusics || !CanMusic()) return;
    _audioSourceMusics->UnPause();
    if (HasMusic()) Log::Info(kMusic + "RESUMED");
}

void SoundManager::StopMusic() {
    if (!_audioSourceMusics) return;
    // Logged before the clip is cleared, because HasMusic looks at the clip.
    if (HasMusic()) Log::Info(kMusic + "STOPPED");
    _audioSourceMusics->SetClip(nullptr);
}

// Looks only at the player's switch, not at the configuration or the volume as UnPauseMusic does.
void SoundManager::CheckStartStopMusic() {
    if (!_audioSourceMusics) return;
    if (IsMusicEnabled())
        _audioSourceMusics->UnPause();
    else
        _audioSourceMusics->Pause();
}

void SoundManager::ToggleMusic() {
    // The switch is flipped first, since CheckStartStopMusic reads the stored value.
    ksManager()->dataManager->ToggleSoundMusic();
    CheckStartStopMusic();
}

bool SoundManager::CanMusic() const {
    return ksManager()->ksConfig->SoundMusic && IsMusicEnabled() && GetMusicVolume() > 0;
}
bool SoundManager::IsMusicEnabled() const { return ksManager()->dataManager->GetSoundMusic(); }
// Unlike ToggleMusic, this does not itself pause or resume the music player.
void SoundManager::EnableMusic(bool enable) { ksManager()->dataManager->SetSoundMusic(enable); }
float SoundManager::GetMusicVolume() const { return ksManager()->dataManager->GetSoundMusicVolume(); }

// Zero is stored like any other volume; only negative values leave the setting alone. No upper
// limit is applied here.
void SoundManager::SetMusicVolume(float volume) {
    if (volume >= 0) ksManager()->dataManager->SetSoundMusicVolume(volume);
    if (_audioSourceMusics) _audioSourceMusics->volume = _targetMusicVolume * GetMusicVolume();
}

WISP_FIELDS(SoundManager, pfSoundElement)
