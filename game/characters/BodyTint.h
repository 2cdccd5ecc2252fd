#pragma once
// Recolours a runner's body: each listed renderer gets its own copy of its material in this
// colour when the runner is created, so one model serves runners of several colours. On a
// runner with several tints the last one added wins.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

#include <vector>

namespace wisp {
class Renderer;
}

class BodyTint : public wisp::Component {
public:
    WISP_TYPE(BodyTint, wisp::Component)

    std::vector<wisp::Ref<wisp::Renderer>> renderers;
    wisp::Color color = wisp::colors::White;

    void Awake() override;
};
