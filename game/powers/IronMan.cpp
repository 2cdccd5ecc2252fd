/*
 * At start it gathers the missiles docked on the model and gives each the shared target; the key
 * launches them together.
 */
#include "game/powers/IronMan.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/powers/Missile.h"

using namespace wisp;

void IronMan::Start() {
    missles.clear();
    for (Missile* missile : GetComponentsInChildren<Missile>()) {
        missile->rocketTarget = target;
        missles.emplace_back(missile);
    }
}

void IronMan::Update() {
    if (!IsInterstitialOrRewardedVisible() && Input::GetKeyDown(Key::G)) LaunchAll();
}

void IronMan::LaunchAll() {
    // Empty refs are skipped, and Activate ignores a missile already launched.
    for (const Ref<Missile>& missile : missles)
        if (missile) missile->Activate();
}

WISP_FIELDS(IronMan, target)
