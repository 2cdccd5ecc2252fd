// The hero a portal offers when the level is built: random among the unlocked heroes with or
// without Flash and Hulk, and the bonus conversions.
#include "HeroFixture.h"

#include "engine/core/Random.h"

#include <map>

using namespace wisp;

namespace {
// Finds out which hero a portal ends up offering by creating many copies of one prepared portal
// and counting their types. The unlock index and the portal's flags must be in place before a copy
// is made, because its type is read straight after creation. Fixed random seeds make the two share
// checks repeatable. The last test draws nothing and converts portals already standing on the
// track.
class PortalDrawTest : public HeroFixture {
protected:
    // The heroes of `n` portals created with the given flags and unlock index, by count.
    std::map<HeroType, int> Draw(int k, bool fullRandom, bool unlockable, int n = 2000) {
        KSBehaviour::RESOURCESMANAGER->currentUnlockingIndex = k;
        Entity* holder = Entity::Create("Holder", &map().entity());
        // Under an inactive holder the prototype can take its flags without drawing; the copies go
        // under the active map and draw for themselves.
        holder->SetActive(false);
        Entity* gate = Instantiate(*PortalTemplate(), holder);
        Portal& proto = *gate->GetComponent<Portal>();
        // A type outside the evenly drawn sets below, so a portal that kept its own type shows up
        // as an extra entry.
        proto.type = HeroType::SharkMan;
        proto.fullRandomHero = fullRandom;
        proto.herosUnlockablePortal = unlockable;
        std::map<HeroType, int> seen;
        for (int i = 0; i < n; ++i) {
            Entity* copy = Instantiate(*gate, &map().entity());
            ++seen[copy->GetComponent<Portal>()->type];
            DestroyImmediate(copy);
        }
        DestroyImmediate(holder);
        return seen;
    }
    static void ExpectEvenly(const std::map<HeroType, int>& seen, std::initializer_list<HeroType> heroes, int n = 2000) {
        ASSERT_EQ(seen.size(), heroes.size());
        for (HeroType h : heroes) {
            SCOPED_TRACE(HeroName(h));
            ASSERT_TRUE(seen.count(h));
            // With five heroes each share is 0.2, so 320 to 480 of 2000 draws pass, more than four
            // standard deviations either way.
            EXPECT_NEAR(double(seen.at(h)) / n, 1.0 / double(heroes.size()), 0.04);
        }
    }
};
}  // namespace

TEST_F(PortalDrawTest, FullyRandomPortalsDrawFromTheUnlockedHeroesFlashAndHulk) {
    Start();
    Random::Seed(7);
    // With nothing unlocked only the two extra heroes remain, at one half each; three unlocked
    // heroes make it five at one fifth.
    ExpectEvenly(Draw(0, true, false), {HeroType::Flash, HeroType::Hulk});
    // The catalogue unlocks IronMan, IceQueen, SuperMan first.
    ExpectEvenly(Draw(3, true, false),
                 {HeroType::IronMan, HeroType::IceQueen, HeroType::SuperMan, HeroType::Flash, HeroType::Hulk});
}

TEST_F(PortalDrawTest, UnlockablePortalsDrawOnlyUnlockedHeroesAndKeepTheirTypeBeforeTheFirst) {
    Start();
    Random::Seed(11);
    EXPECT_EQ(Draw(0, false, true, 50), (std::map<HeroType, int>{{HeroType::SharkMan, 50}}));
    ExpectEvenly(Draw(2, false, true), {HeroType::IronMan, HeroType::IceQueen});
    // Both flags: the second draw decides.
    ExpectEvenly(Draw(2, true, true), {HeroType::IronMan, HeroType::IceQueen});
}

TEST_F(PortalDrawTest, AnUnlockIndexPastTheCatalogueDrawsFromTheWholeList) {
    Start();
    const size_t heroes = KSBehaviour::RESOURCESMANAGER->unlockableHeros.size();
    // The index equal to the list's size is the first one past its end; 40 more checks that a far
    // larger one is held to the list too.
    for (int k : {int(heroes), int(heroes) + 40}) {
        SCOPED_TRACE(k);
        std::map<HeroType, int> seen = Draw(k, false, true, 400);
        EXPECT_EQ(seen.size(), heroes);
        EXPECT_FALSE(seen.count(HeroType::Flash) || seen.count(HeroType::Hulk));
    }
    EXPECT_EQ(Draw(-5, true, false, 200).size(), 2u) << "a negative index reads as none unlocked";
}

TEST_F(PortalDrawTest, TheThanosBonusTurnsHulkPortalsOnlyAndRepaintsThem) {
    Start();
    Portal& hulk = PortalAhead(HeroType::Hulk, 5);
    Portal& ironMan = PortalAhead(HeroType::IronMan, 8);
    map().SetThanos(true);
    EXPECT_EQ(hulk.type, HeroType::Thanos);
    EXPECT_EQ(hulk.color(), KSBehaviour::RESOURCESMANAGER->colors[5]);
    EXPECT_EQ(ironMan.type, HeroType::IronMan);
    // The second bonus converts the IronMan portal but must leave the one already turned into
    // Thanos as it is.
    map().SetFireMan(true);
    EXPECT_EQ(ironMan.type, HeroType::FireMan);
    EXPECT_EQ(hulk.type, HeroType::Thanos);
}
