/*
 * Fills both clip maps when the component wakes, so the sound manager's later searches are plain
 * map lookups.
 */
#include "kit/audio/SoundResourcesManager.h"
#include "engine/content/Reflection.h"

#include "kit/core/AResourcesManager.h"

void SoundResourcesManager::Awake() {
    effects = ks::AResourcesManager::LoadDictionary<wisp::AudioClip>("Sounds/Effects");
    musics = ks::AResourcesManager::LoadDictionary<wisp::AudioClip>("Sounds/Musics");
}

WISP_FIELDS(SoundResourcesManager)
