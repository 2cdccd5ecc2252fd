#pragma once
// A loose piece of a broken wall or saw (a brick, a stone, a fragment). Once it is thrown or
// knocked loose, the piece looks after itself so a run does not keep simulating rubble: one with
// no ground left beneath it leaves the physics world and falls on by itself until it has sunk
// out of sight, where it is switched off; one on the track is frozen where it lies once it rests,
// or after `settleTime` at the latest. Either way it stays in the scene until the level is
// rebuilt. Thrown pieces pass through one another (the "Debris" layer).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/run/KSBehaviour.h"

class Debris : public KSBehaviour {
public:
    WISP_TYPE(Debris, KSBehaviour)

    // Seconds from the throw after which a piece still moving on the track is frozen all the same.
    float settleTime = 3;
    // How far below the track a falling piece is out of sight (under the sea).
    float sinkDepth = 6;

    // The piece's body was just set free and thrown from a hazard standing at height `surface`:
    // starts looking after it. Once per piece.
    void Release(float surface);
    // The same for a piece knocked loose where it stood: the surface is the ground beneath it.
    void Release();
    bool released() const { return _released; }
    // Frozen where it lies, or sunk and switched off.
    bool settled() const { return _settled; }

protected:
    void Start() override;

private:
    wisp::Routine Watch(float surface);
    wisp::Routine Fall(float surface);
    // Some ground of the track lies beneath the piece, which is not yet below its surface.
    bool OverTrack(float surface) const;
    bool Still() const;
    void Freeze();

    bool _released = false;
    bool _settled = false;
};
