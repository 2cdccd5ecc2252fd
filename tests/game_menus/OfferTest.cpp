// The bonus offer's draw and decline button, and the special level rotation read from the store.
#include "MenusFixture.h"

#include "game/bonuses/Bonuses.h"
#include "game/menus/MenuRewardLevel.h"
#include "kit/core/ADataManager.h"

// Each test instantiates one menu template through Build, then drives the offer component directly
// and checks its indexes, active flags and the stored id.
class OfferTest : public MenusFixture {};

TEST_F(OfferTest, AFreshOfferShowsTwoDifferentBonusesAndDeclineAfterAWait) {
    Build("Menus/MenuHome");
    auto& bonuses = *At("Bonuses")->GetComponent<Bonuses>();
    // One round could draw two different bonuses by luck, so the draw is repeated. No frame is
    // stepped in the loop, so the decline button's wait has not begun to run down afterwards.
    for (int round = 0; round < 20; ++round) {
        bonuses.Reset();
        bonuses.Activate();
        ASSERT_GE(bonuses.bonusIndexes[0], 0);
        ASSERT_GE(bonuses.bonusIndexes[1], 0);
        EXPECT_NE(bonuses.bonusIndexes[0], bonuses.bonusIndexes[1]);
        int shown = 0;
        for (const auto& button : bonuses.buttons()) shown += button->entity().activeSelf();
        EXPECT_EQ(shown, 2);
    }
    EXPECT_FALSE(At("Bonuses/Panel/No")->activeSelf());
    engine->Advance(Bonuses::NO_DELAY + 0.1);
    EXPECT_TRUE(At("Bonuses/Panel/No")->activeSelf());
}

TEST_F(OfferTest, AStoredSpecialIdBeyondTheRotationWrapsAround) {
    Build("Menus/MenuWin");
    dataManager->SetSpecialMapID(5);
    root->SetActive(true);  // the offer opens over the win screen
    auto& offer = *At("RewardLevel")->GetComponent<MenuRewardLevel>();
    ASSERT_EQ(offer.heroesType.size(), 3u);
    offer.Display();
    // Three types wrap 5 to 5 % 3 = 2. Display also stores the id that follows, (2 + 1) % 3 = 0,
    // which the second call then shows.
    EXPECT_EQ(offer.currentId(), 2);
    EXPECT_EQ(dataManager->GetSpecialMapId(), 0);
    offer.Display();
    EXPECT_EQ(offer.currentId(), 0);
}
