// The bonuses in force when a run starts, taken through the home screen's offer with rewarded
// ads or set on the bonus manager: the starting form, the converted portals, the shield, the
// giant and the camera, and their application on every entry into Playing.
#include "BonusFixture.h"

#include "engine/render/Camera.h"
#include "game/bonuses/BonusManager.h"

using wisp::Vec3;

namespace {
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
}  // namespace

class LaunchTest : public BonusFixture {
protected:
    // Hulk, IceQueen, IronMan and Flash portals, two by two far down the track.
    static std::string FourPortals() {
        return "[" + PortalAt("Hulk", int(HeroType::Hulk), 20, -1.1f) + "," +
               PortalAt("IceQueen", int(HeroType::IceQueen), 20, 1.1f) + "," +
               PortalAt("IronMan", int(HeroType::IronMan), 26, -1.1f) + "," +
               PortalAt("Flash", int(HeroType::Flash), 26, 1.1f) + "]";
    }
    BonusManager& InForce() const { return *game().bonusManager; }
    HeroType PortalType(const std::string& name) const { return PortalNamed(name).type; }
    wisp::Color HeroColor(HeroType hero) const { return KSBehaviour::RESOURCESMANAGER->colors[size_t(hero)]; }
    // Obtains the offered bonus of the button named `bonus` with a rewarded ad.
    void Take(const std::string& bonus) {
        wisp::Entity* button = Ui("MenuHome/Bonuses/Panel/Buttons/" + bonus);
        ASSERT_TRUE(button->activeInHierarchy()) << bonus << " is not offered";
        Tap(button);
        WatchAd();
    }
};

// The offer can only propose Thanos and SilverSurfer on this level: both are taken with an ad
// each and the run starts from the panel's play button.
TEST_F(LaunchTest, ThanosAndSurferStartAsThanosAndConvertHulkAndIceQueenPortals) {
    PlayOn(Straight(FourPortals(), R"({"excludedBonus": ["Shield", "Giant", "FireMan"]})"), 2);
    ASSERT_TRUE(Shown("MenuHome/Bonuses"));
    Take("Thanos");
    Take("SilverSurfer");
    ASSERT_TRUE(InForce().GetBonus(Bonus::Thanos));
    ASSERT_TRUE(InForce().GetBonus(Bonus::SilverSurfer));
    EXPECT_EQ(PortalType("Hulk"), HeroType::Hulk);  // nothing changes before the run

    const Vec3 spawn = runner().transform().position();
    TapUi("MenuHome/Bonuses/Panel/Play");
    ASSERT_EQ(game().state(), States::Playing);
    // The hero is there before the runner's first step, and the portal lock holds.
    EXPECT_EQ(Form(), HeroType::Thanos);
    EXPECT_EQ(runner().recentPortal(), HeroType::Thanos);
    EXPECT_FALSE(runner().canTakePortal());
    EXPECT_LT(glm::distance(runner().transform().position(), spawn), 0.2f);
    ExpectNear(cam().offSet(), {0, 1.35f, -1.8f});

    EXPECT_EQ(PortalType("Hulk"), HeroType::Thanos);
    EXPECT_EQ(PortalNamed("Hulk").color(), HeroColor(HeroType::Thanos));
    EXPECT_EQ(PortalType("IceQueen"), HeroType::SilverSurfer);
    EXPECT_EQ(PortalNamed("IceQueen").color(), HeroColor(HeroType::SilverSurfer));
    EXPECT_EQ(PortalType("IronMan"), HeroType::IronMan);
    EXPECT_EQ(PortalType("Flash"), HeroType::Flash);
    EXPECT_TRUE(game().map()->isThanos);
    EXPECT_TRUE(game().map()->isSurfer);
    EXPECT_FALSE(game().map()->isFireMan);
    EXPECT_TRUE(TraceHas(R"("event":"bonus")"));
    EXPECT_TRUE(TraceHas(R"("thanos":true,"fireMan":false,"surfer":true,"hero":"Thanos")"));

    engine->Advance(0.5);
    EXPECT_TRUE(runner().hasHero);
    EXPECT_GT(runner().transform().position().z, spawn.z + 0.5f);  // running, as Thanos
    EXPECT_EQ(Form(), HeroType::Thanos);
}

// An obtained bonus holds for the next run too: entering Playing again on the rebuilt level
// gives the starting hero and converts its portals again; the run after that has none.
TEST_F(LaunchTest, EveryEntryIntoPlayingAppliesTheBonusesInForce) {
    PlayOn(Straight(FourPortals(), R"({"excludedBonus": ["Shield", "Giant", "Thanos"]})"), 2);
    Take("FireMan");
    TapUi("MenuHome/Bonuses/Panel/Play");
    EXPECT_EQ(Form(), HeroType::FireMan);
    EXPECT_EQ(PortalType("IronMan"), HeroType::FireMan);

    TapUi("MenuGame/Back");  // Home on a new level: the bonus is carried over
    ASSERT_EQ(game().state(), States::Home);
    EXPECT_EQ(Form(), HeroType::Ghost);
    EXPECT_EQ(PortalType("IronMan"), HeroType::IronMan);
    TapUi("MenuHome/Play");
    ASSERT_EQ(game().state(), States::Playing);
    EXPECT_EQ(Form(), HeroType::FireMan);
    EXPECT_EQ(PortalType("IronMan"), HeroType::FireMan);
    EXPECT_EQ(PortalType("Hulk"), HeroType::Hulk);
    ExpectNear(cam().offSet(), {0, 1.25f, -2.0f});

    TapUi("MenuGame/Back");  // the bonus has expired: a fresh offer, declined
    StartRun();
    EXPECT_FALSE(InForce().GetBonus(Bonus::FireMan));
    EXPECT_EQ(Form(), HeroType::Ghost);
    EXPECT_EQ(PortalType("IronMan"), HeroType::IronMan);
    EXPECT_FALSE(game().map()->isFireMan);
    ExpectNear(cam().offSet(), {0, 1.0f, -1.28f});
}

// With the Giant alone the player starts as the ghost, a giant, framed from 1.5 times as far;
// obstacles then leave it be and its hero models are larger (their own Parts).
TEST_F(LaunchTest, GiantAloneStartsAsTheGhostWithTheGiantsCameraOffset) {
    PlayOn(Straight(FourPortals()));
    InForce().SetBonus(Bonus::Giant);
    TapUi("MenuHome/Play");
    ASSERT_EQ(game().state(), States::Playing);
    EXPECT_EQ(Form(), HeroType::Ghost);
    EXPECT_TRUE(runner().isGiant);
    EXPECT_FALSE(runner().hasShield);
    ExpectNear(cam().offSet(), {0, 1.5f, -1.92f});
    engine->Advance(0.6);
    ExpectNear(cam().ksCamera->transform().localPosition(), {0, 1.5f, -1.92f});
    EXPECT_EQ(PortalType("Hulk"), HeroType::Hulk);
    EXPECT_FALSE(TraceHas(R"("hero":"Thanos")"));
}

// The shield is handed to the runner at the start; the hero it possesses later on the track
// shows it.
TEST_F(LaunchTest, ShieldShowsOnTheHeroTakenLater) {
    PlayOn(Straight("[" + PortalAt("Flash", int(HeroType::Flash), 5) + "]"));
    InForce().SetBonus(Bonus::Shield);
    TapUi("MenuHome/Play");
    EXPECT_TRUE(runner().hasShield);
    EXPECT_FALSE(runner().isGiant);
    EXPECT_EQ(Form(), HeroType::Ghost);
    for (int i = 0; i < 240 && Form() != HeroType::Flash; ++i) engine->Step();
    ASSERT_EQ(Form(), HeroType::Flash);
    ASSERT_TRUE(runner().hero->shield);
    EXPECT_TRUE(runner().hero->shield->entity().activeInHierarchy());
}
