#pragma once
// The real game scene on the developer track with the shipped wall templates: gives runners a
// hero form, stands walls in their way and reads what the wall did.
#include "game_heroes/HeroFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Hero.h"
#include "game/hazards/Wall.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuSpecialMapRecord.h"
#include "game/powers/Missile.h"
#include "game/run/SpecialMapType.h"

#include <vector>

class WallFixture : public HeroFixture {
protected:
    // Possesses `type` on `runner` now (as a portal would) and runs the frame that completes it.
    void GiveHero(Character& c, HeroType type, bool upgrade = false) {
        c.LockPortal(type);
        c.SetHero(type);
        engine->Step();
        ASSERT_TRUE(c.hasHero);
        if (upgrade) {
            c.UpgradeHero();
            ASSERT_TRUE(c.hero->isUpgrade());
        }
        // The camera's move to the hero framing is not a shake.
        wisp::Tween::Kill(&KSBehaviour::CAM->ksCamera->transform(), true);
    }
    // The developer track's width between its rails; walls are built 4.5 wide and scaled to it.
    static constexpr float kTrackWidth = 3;
    static constexpr float kWallWidth = 4.5f;

    // A wall template placed across the track `ahead` units in front of `c`, facing along the
    // track and scaled to its width, as tracks place them.
    Wall& WallAhead(const Character& c, const std::string& kind = "Wall", float ahead = 2.5f) {
        wisp::Vec3 at(0, 0, c.transform().position().z + ahead);
        wisp::Entity* root = Instantiate(*wisp::Resources::Load<wisp::Template>("Tracks/Props/" + kind),
                                         &map().entity(), at, wisp::Quat(1, 0, 0, 0));
        root->transform().SetLocalScale({kTrackWidth / kWallWidth, 1, 1});
        return *root->GetComponentInChildren<Wall>();
    }
    // Advances up to `seconds` until `done` holds; true when it does.
    bool RunUntil(const std::function<bool()>& done, double seconds = 3) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done()) return true;
            engine->Step();
        }
        return done();
    }
    bool RunUntilBroken(const Wall& wall, double seconds = 3) {
        return RunUntil([&] { return wall.exploded(); }, seconds);
    }
    // The runner's trigger contact with the wall's trigger volume.
    bool RunUntilInTrigger(const Character& c, const Wall& wall, double seconds = 3) {
        const float front = wall.transform().position().z - 1.1f - 0.2f;
        return RunUntil([&] { return c.transform().position().z > front + 0.1f; }, seconds);
    }

    static bool Blocking(const Wall& wall) {
        for (const wisp::Ref<wisp::Collider>& c : wall.wallColliders)
            if (c && !c->enabled()) return false;
        return true;
    }
    static bool TriggerOn(const Wall& wall) { return wall.OwnTrigger()->enabled(); }
    static int KinematicBricks(const Wall& wall) {
        int n = 0;
        for (const wisp::Ref<wisp::Entity>& b : wall.briks) n += b->GetComponent<wisp::RigidBody>()->isKinematic();
        return n;
    }
    // The hero's animator plays its punch within `seconds`.
    bool Punched(const Character& c, double seconds = 0.2) {
        wisp::Animator& animator = *c.hero->animator->characterAnimator;
        return RunUntil([&] { return animator.IsInState("Punch"); }, seconds);
    }
    static bool Shaking() { return wisp::Tween::IsTweening(&KSBehaviour::CAM->ksCamera->transform()); }
    // Entities under the level's trash named `name`.
    std::vector<wisp::Entity*> InTrash(const std::string& name) const {
        std::vector<wisp::Entity*> out;
        for (wisp::Entity* e : game().trash->entity().children())
            if (e->name() == name) out.push_back(e);
        return out;
    }
    // Makes the current level a DESTROY special level.
    void MakeDestroyLevel() {
        game().SetSpecialLevelId(0);
        map().specialMapType = SpecialMapType::DESTROY;
    }
    float DestroyedWalls() const { return game().menuGame->menuSpecialMapRecord->timer; }
};
