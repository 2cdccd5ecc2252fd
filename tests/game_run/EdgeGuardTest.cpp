// The easy-mode edge guard: a possessed player heading toward the track's edge is turned to
// run along it; in the air, at other difficulties, for a ghost and for other heroes nothing
// changes.
#include "RunFixture.h"

#include "game/characters/Hero.h"
#include "game/progression/DataManager.h"

using namespace wisp;

namespace {
class EdgeGuardTest : public RunFixture {
protected:
    // The player's runner possessing `type`, standing near the right edge (x = 1.5) at Home.
    void Possess(HeroType type, bool flying = false) {
        Entity* model = Entity::Create("Hero", &runner().entity());
        Hero* hero = model->AddComponent<Hero>();
        hero->heroType = type;
        hero->fly = flying;
        runner().hero = hero;
        runner().hasHero = true;
    }
    void PlaceAt(Vec3 position, float heading) {
        runner().rigidBody()->SetKinematic(true);  // held in place, in the air too
        runner().transform().SetPosition(position);
        runner().transform().SetRotation(math::Euler(0, heading, 0));
        engine->Step(0.02);
    }
    float HeadingAfter() {
        engine->RunFrames(3, 0.02);
        return Heading(runner());
    }
};
}  // namespace

TEST_F(EdgeGuardTest, TurnsAnEasyHeroRunningAtTheEdgeAlongIt) {
    Start();
    KSBehaviour::DATAMANAGER->SetDifficulty(0);
    Possess(HeroType::Flash);
    PlaceAt({1.4f, 0, 10}, 30);
    EXPECT_NEAR(HeadingAfter(), 0, 0.01f);
    // Heading away from the void by 90 degrees or more: left alone.
    PlaceAt({1.4f, 0, 10}, -100);
    EXPECT_NEAR(HeadingAfter(), -100, 0.01f);
    // Off the left edge the guard turns the other way, still along the edge.
    PlaceAt({-1.4f, 0, 10}, -150);
    EXPECT_NEAR(std::abs(HeadingAfter()), 180, 0.01f);
}

TEST_F(EdgeGuardTest, InTheAirTheHeadingStays) {
    Start();
    KSBehaviour::DATAMANAGER->SetDifficulty(0);
    Possess(HeroType::Hulk);
    PlaceAt({0, 3, 10}, 30);
    EXPECT_NEAR(HeadingAfter(), 30, 0.01f);
    EXPECT_EQ(runner().posOffGround.size(), size_t(Character::kProbeCount));
}

TEST_F(EdgeGuardTest, OnlyForSomeHeroesOfThePlayerAtEasy) {
    Start();
    struct Case {
        const char* what;
        int difficulty;
        bool hero;
        HeroType type;
        bool flying;
        bool guarded;
    };
    for (Case c : {Case{"Flash at MEDIUM", 1, true, HeroType::Flash, false, false},
                   Case{"Flash at HARD", 2, true, HeroType::Flash, false, false},
                   Case{"ghost", 0, false, HeroType::Flash, false, false},
                   Case{"IronMan", 0, true, HeroType::IronMan, false, false},
                   Case{"flying SuperMan", 0, true, HeroType::SuperMan, true, false},
                   Case{"running SuperMan", 0, true, HeroType::SuperMan, false, true},
                   Case{"HarleyQueen", 0, true, HeroType::HarleyQueen, false, true}}) {
        SCOPED_TRACE(c.what);
        Home();
        KSBehaviour::DATAMANAGER->SetDifficulty(c.difficulty);
        if (c.hero) Possess(c.type, c.flying);
        PlaceAt({1.4f, 0, 10}, 30);
        EXPECT_NEAR(HeadingAfter(), c.guarded ? 0 : 30, 0.01f);
    }
}
