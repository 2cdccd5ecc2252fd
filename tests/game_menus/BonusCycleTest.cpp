// The pre-run bonus offer over several levels of the real scene, with rewarded ads from the
// local ad network: none on level 1, a fresh offer, the bonus carried over once, a fresh offer.
#include "GameFixture.h"

#include "engine/ui/Image.h"
#include "game/bonuses/BonusActivation.h"
#include "game/bonuses/BonusManager.h"
#include "game/menus/MenuHome.h"

#include <vector>

class BonusCycleTest : public GameFixture {
protected:
    Bonuses& Panel() const { return *Ui("MenuHome/Bonuses")->GetComponent<Bonuses>(); }
    BonusManager& InForce() const { return *game().bonusManager; }
    // The button offered in `slot`.
    wisp::Entity& Offered(int slot) const {
        const int index = Panel().bonusIndexes[size_t(slot)];
        EXPECT_GE(index, 0);
        return Panel().buttons()[size_t(index)]->entity();
    }
    Bonus OfferedBonus(int slot) const { return Offered(slot).GetComponent<BonusActivation>()->bonus; }
    // Wins the current level and goes back home (declining a special offer on the way).
    void WinAndGoHome() {
        SkipToWin();
        if (NextOpensOffer()) TapUi("MenuWin/RewardLevel/Panel/Close");
        ASSERT_EQ(game().state(), States::Home);
    }
};

TEST_F(BonusCycleTest, NoOfferOnLevelOneThenFreshCarriedOverOnceAndFreshAgain) {
    Play();
    // Level 1: the home screen's own play button, no panel.
    EXPECT_FALSE(Shown("MenuHome/Bonuses"));
    EXPECT_TRUE(Shown("MenuHome/Play"));
    StartRun();
    WinAndGoHome();

    // Level 2: a fresh offer of two different bonuses; decline fades in after its wait.
    ASSERT_TRUE(Shown("MenuHome/Bonuses"));
    EXPECT_FALSE(Shown("MenuHome/Play"));
    EXPECT_TRUE(Offered(0).activeSelf());
    EXPECT_TRUE(Offered(1).activeSelf());
    EXPECT_NE(OfferedBonus(0), OfferedBonus(1));
    EXPECT_FALSE(Shown("MenuHome/Bonuses/Panel/No"));
    engine->Advance(0.5);
    // An ad closed before its reward grants nothing.
    Tap(&Offered(0));
    WatchAd(0.2);
    EXPECT_FALSE(InForce().GetBonus(OfferedBonus(0)));
    engine->Advance(Bonuses::NO_DELAY);
    EXPECT_TRUE(Shown("MenuHome/Bonuses/Panel/No"));

    const Bonus taken = OfferedBonus(0);
    Tap(&Offered(0));
    WatchAd();
    EXPECT_TRUE(InForce().GetBonus(taken));
    EXPECT_TRUE(Offered(0).Find("Active")->activeSelf());
    EXPECT_FALSE(Shown("MenuHome/Bonuses/Panel/No"));
    ASSERT_TRUE(Shown("MenuHome/Bonuses/Panel/Play"));
    TapUi("MenuHome/Bonuses/Panel/Play");  // taking a bonus always leaves a way on
    ASSERT_EQ(game().state(), States::Playing);
    EXPECT_TRUE(InForce().GetBonus(taken));
    WinAndGoHome();

    // Level 3: the bonus holds once more, without an offer.
    EXPECT_FALSE(Shown("MenuHome/Bonuses"));
    EXPECT_TRUE(Shown("MenuHome/Play"));
    EXPECT_TRUE(InForce().GetBonus(taken));
    StartRun();
    EXPECT_TRUE(InForce().GetBonus(taken));
    WinAndGoHome();

    // Level 4: it has expired and a fresh offer stands.
    EXPECT_TRUE(Shown("MenuHome/Bonuses"));
    EXPECT_FALSE(InForce().GetBonus(taken));
    EXPECT_TRUE(Offered(0).activeSelf());
    EXPECT_FALSE(Offered(0).Find("Active")->activeSelf());
}

// The decline button's second click: the first starts the run and the panel goes with the
// home screen, so a tap there reaches nothing of the offer; a click raised on the button
// itself changes nothing, the state being Playing already.
TEST_F(BonusCycleTest, DeclineStartsTheRunOnceAndASecondClickChangesNothing) {
    Play();
    progress().SetLevel(4);
    TapUi("MenuHome/Play");
    TapUi("MenuGame/Back");  // Home again, on level 4: a fresh offer
    ASSERT_TRUE(Shown("MenuHome/Bonuses"));
    engine->Advance(Bonuses::NO_DELAY + 0.1);
    std::vector<States> changes;
    game().onStateChanged.Add([&changes](States s) { changes.push_back(s); });
    auto* no = Ui("MenuHome/Bonuses/Panel/No")->GetComponent<wisp::Button>();
    TapUi("MenuHome/Bonuses/Panel/No");
    EXPECT_EQ(changes, std::vector<States>{States::Playing});
    EXPECT_FALSE(Shown("MenuHome/Bonuses"));
    no->onClick.Invoke();
    engine->Step();
    EXPECT_EQ(changes, std::vector<States>{States::Playing});
    EXPECT_EQ(game().state(), States::Playing);
}
