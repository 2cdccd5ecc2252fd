#pragma once
// The ears of the scene, usually on the camera. With several, the first enabled one hears;
// with none, sound is heard from the world origin.
#include "engine/core/Component.h"

namespace wisp {

class AudioListener : public Component {
public:
    WISP_TYPE(AudioListener, Component)

    // Master volume for everything heard, 0..1.
    static float volume;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace wisp
