/*
 * Counts `cd` down in frame time and lays a piece when it runs out; the key shares the same spawn
 * routine and works even while the timer is off. Neither runs while an interstitial or rewarded ad
 * is visible.
 */
#include "game/powers/Surfer.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/characters/Character.h"
#include "game/run/Game.h"
#include "game/run/Trace.h"

#include <string>

using namespace wisp;

void Surfer::LayPiece() {
    Instantiate(*quad, &GAME->trash->entity(), transform().position() + transform().forward(), math::Euler(90, 0, 0));
    const Character* runner = GetComponentInParent<Character>();
    Trace::Event("boardPiece", {{"runner", runner ? runner->entity().name() : std::string()},
                                {"player", runner && runner->isPlayer()}});
}

void Surfer::Update() {
    if (IsInterstitialOrRewardedVisible()) return;
    if (Input::GetKeyDown(Key::N)) LayPiece();
    if (!activated) return;
    // A frame longer than what is left takes cd below 0; the piece then comes next frame.
    if (cd > 0) {
        cd -= Time::deltaTime();
    } else {
        LayPiece();
        // Restarts from the full interval, dropping any overshoot: with cdReset 1 and 0.3 s
        // frames, cd goes 0.7, 0.4, 0.1, -0.2 and the fifth frame lays the piece.
        cd = cdReset;
    }
}

WISP_FIELDS(Surfer, quad, activated, cd, cdReset)
