#pragma once
// One pooled effect player: its audio source, the game time before which it may not restart,
// and what to run when it is destroyed (the manager frees its key).
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class SoundElement : public wisp::Component {
public:
    WISP_TYPE(SoundElement, wisp::Component)

    wisp::Ref<wisp::AudioSource> audioSource;
    float time = 0;
    wisp::Event<> removalAction;

    void OnDestroy() override { removalAction.Invoke(); }
};
