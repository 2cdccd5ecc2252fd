#pragma once
// SilverSurfer's board: sits on the surfing hero model and, while `activated`, lays a flat
// surface piece one unit ahead of the model every `cdReset` seconds; the N key lays one at
// once. Pieces go under the trash and stay until the level is rebuilt.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "game/run/KSBehaviour.h"

#include <memory>

class Surfer : public KSBehaviour {
public:
    WISP_TYPE(Surfer, KSBehaviour)

    std::shared_ptr<wisp::Template> quad;
    // Set in the model; no code changes it.
    bool activated = false;
    // Seconds left until the next piece, and the interval between pieces.
    float cd = 1;
    float cdReset = 1;

    void LayPiece();

    void Update() override;
};
