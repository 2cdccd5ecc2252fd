// The win screen's unlock bar over five wins, its next button, and the completion of an
// unlock cut short by the end of the process.
#include "MenusFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuWin.h"
#include "kit/core/ADataManager.h"

class WinScreenTest : public MenusFixture {
protected:
    MenuWin& Win() { return *root->GetComponent<MenuWin>(); }
    std::string Percent() { return At("Content/Unlocking/Percent")->GetComponent<wisp::Text>()->text; }
    float NextScale() { return At("Content/Next")->transform().localScale().x; }
    // One win: the screen opens and its fill animation plays out.
    void OneWin() {
        Win().Display();
        engine->Advance(MenuWin::FILL_DURATION + 0.5);
    }
};

TEST_F(WinScreenTest, FiveWinsFillTheBarAndUnlockTheFirstHero) {
    Build("Menus/MenuWin");
    for (const char* percent : {"20%", "40%", "60%", "80%"}) {
        OneWin();
        EXPECT_EQ(Percent(), percent);
        EXPECT_EQ(dataManager->GetHeroIndex(), 0);
    }
    OneWin();
    EXPECT_EQ(Percent(), "100%");
    EXPECT_EQ(dataManager->GetHeroIndex(), 1);
    EXPECT_EQ(resources->currentUnlockingIndex, 1);
    EXPECT_EQ(dataManager->GetCharacterUnlock(), 0);
    OneWin();
    EXPECT_EQ(Percent(), "20%");
}

TEST_F(WinScreenTest, NextShowsOnlyOnceTheBarHasFilled) {
    Build("Menus/MenuWin");
    Win().Display();
    engine->Step();
    EXPECT_EQ(NextScale(), 0);
    engine->Advance(MenuWin::FILL_DURATION - 0.5);
    EXPECT_EQ(NextScale(), 0);
    engine->Advance(1.0);
    EXPECT_NEAR(NextScale(), 1, 0.01);
}

TEST_F(WinScreenTest, AFullBarStoredWhenTheProcessEndedUnlocksAtTheNextWin) {
    Build("Menus/MenuWin");
    ks::ADataManager::SetFloat(DataManager::CHARACTERUNLOCK, 1.0f);
    Win().Display();
    EXPECT_EQ(dataManager->GetHeroIndex(), 1);
    EXPECT_FLOAT_EQ(dataManager->GetCharacterUnlock(), MenuWin::ADD);
}

TEST_F(WinScreenTest, WithEveryHeroUnlockedTheBarHidesAndNextShowsAtOnce) {
    Build("Menus/MenuWin");
    dataManager->SetHeroIndex(99);  // beyond the catalogue: clamped to "all unlocked"
    resources->SetupUnlockHeroIndex();
    EXPECT_EQ(resources->currentUnlockingIndex, 3);
    Win().Display();
    engine->Advance(0.5);
    EXPECT_FALSE(At("Content/Unlocking")->activeSelf());
    EXPECT_NEAR(NextScale(), 1, 0.01);
    EXPECT_EQ(dataManager->GetCharacterUnlock(), 0);
}
