/*
 * Polls the Space key each frame and places an unparented copy of the template at random
 * whole-number coordinates, with its removal scheduled at once.
 */
#include "game/props/Test.h"

#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

using namespace wisp;

namespace {
constexpr float kLifetime = 5;
}

void Test::Update() {
    if (!Input::GetKeyDown(Key::Space)) return;
    // Tested after the key, so a missing template logs one error per press, not one per frame.
    if (!testObject) {
        Log::Error("Test " + entity().name() + ": no test object");
        return;
    }
    const int x = Random::Range(-20, 20);
    const int y = Random::Range(-15, 15);
    const int z = Random::Range(0, 30);
    Entity* spawned = Instantiate(*testObject, nullptr, Vec3(float(x), float(y), float(z)), Quat(1, 0, 0, 0));
    Destroy(spawned, kLifetime);
}

WISP_FIELDS(Test, testObject)
