#pragma once
// The clips the sound manager plays: every clip under "Sounds/Effects" and "Sounds/Musics",
// keyed by asset name, loaded when the component is created.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>

class SoundResourcesManager : public wisp::Component {
public:
    WISP_TYPE(SoundResourcesManager, wisp::Component)

    std::map<std::string, std::shared_ptr<wisp::AudioClip>> effects;
    std::map<std::string, std::shared_ptr<wisp::AudioClip>> musics;

    void Awake() override;
};
