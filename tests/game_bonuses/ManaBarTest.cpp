// The mana bar of the developer scene: H drains it green to red over 10 s, G refills it at
// once, it faces the camera unless told otherwise, and nothing moves while an ad is on screen.
#include "support/KitFixture.h"

#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/bonuses/ManaBar.h"
#include "game/run/Cam.h"

using wisp::Vec3;

class ManaBarTest : public KitFixture {
protected:
    void Open() {
        adSettings = QuickAds();
        Launch();
        ASSERT_TRUE(wisp::SceneManager::LoadScene("Scenes/ManaBar"));
        RunUntilAdsReady();
    }
    ManaBar& Bar(const std::string& name) const {
        wisp::Entity* root = nullptr;
        for (wisp::Entity* e : engine->roots())
            if (e->name() == name) root = e;
        EXPECT_TRUE(root) << name;
        return *root->GetComponentInChildren<ManaBar>();
    }
    static float Fill(const ManaBar& bar) { return bar.manaBar->transform().localScale().x; }
    static wisp::Color Shown(const ManaBar& bar) { return bar.manaBarColor->sharedMaterial()->color; }
    void Press(wisp::Key key) {
        wisp::InputSystem::InjectKeyDown(key);
        Frame();
        wisp::InputSystem::InjectKeyUp(key);
        Frame();
    }
    static void ExpectColor(const wisp::Color& actual, const wisp::Color& expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
        EXPECT_NEAR(actual.a, expected.a, tolerance);
    }
};

// Half way through, the bar is half drained and half turned; G in the middle shows it full and
// green at once and it stays so; the next cooldown starts from full green again.
TEST_F(ManaBarTest, HDrainsToRedAndGRefillsFullAndGreenAtOnce) {
    Open();
    ManaBar& bar = Bar("Facing");
    const wisp::Color green = bar.greenMat->color;
    EXPECT_EQ(Fill(bar), 1);
    ExpectColor(Shown(bar), green);

    Press(wisp::Key::H);
    Run(5);
    EXPECT_NEAR(Fill(bar), 0.525f, 0.02f);
    ExpectColor(Shown(bar), green + (wisp::colors::Red - green) * 0.5f, 0.02f);
    EXPECT_NE(bar.manaBarColor->sharedMaterial(), bar.greenMat);  // its own copy turns red
    ExpectColor(bar.greenMat->color, green);

    Press(wisp::Key::G);
    EXPECT_EQ(Fill(bar), 1);
    EXPECT_EQ(bar.manaBarColor->sharedMaterial(), bar.greenMat);
    ExpectColor(Shown(bar), green);
    Run(6);  // the cancelled cooldown does not come back
    EXPECT_EQ(Fill(bar), 1);
    ExpectColor(Shown(bar), green);

    const Vec3 scale = bar.manaBar->transform().localScale();
    Press(wisp::Key::H);
    Run(10.1);
    EXPECT_NEAR(Fill(bar), ManaBar::EMPTY_SCALE, 1e-4f);
    ExpectColor(Shown(bar), wisp::colors::Red);
    EXPECT_EQ(bar.manaBar->transform().localScale().y, scale.y);
    EXPECT_EQ(bar.manaBar->transform().localScale().z, scale.z);
}

// The facing bar turns its front to the camera whatever its parent's turn; the other keeps the
// orientation its parent gives it.
TEST_F(ManaBarTest, FacesTheCameraOnlyWhenAsked) {
    Open();
    const wisp::Quat camera = KSBehaviour::CAM->ksCamera->transform().rotation();
    const Vec3 front = Bar("Facing").transform().rotation() * wisp::math::Forward();
    const Vec3 toCamera = -(camera * wisp::math::Forward());
    EXPECT_NEAR(glm::dot(front, toCamera), 1.0f, 1e-4f);
    const Vec3 up = Bar("Facing").transform().rotation() * wisp::math::Up();
    EXPECT_NEAR(glm::dot(up, camera * wisp::math::Up()), 1.0f, 1e-4f);

    ManaBar& fixed = Bar("Fixed");
    const wisp::Quat parent = fixed.transform().parent()->rotation();
    EXPECT_NEAR(std::abs(glm::dot(fixed.transform().rotation(), parent)), 1.0f, 1e-5f);
}

// While a rewarded ad is on screen the keys do nothing; once it is closed they work again.
TEST_F(ManaBarTest, KeysWaitWhileAnAdIsOnScreen) {
    Open();
    ManaBar& bar = Bar("Facing");
    ASSERT_TRUE(ads->ShowRewarded([](bool) {}));
    Frame();
    ASSERT_TRUE(network->overlay().fullScreen);
    Press(wisp::Key::H);
    Run(1);
    EXPECT_EQ(Fill(bar), 1);
    CloseAdWhenPossible();
    Run(1);  // the key pressed during the ad started nothing
    EXPECT_EQ(Fill(bar), 1);
    Press(wisp::Key::H);
    Run(1);
    EXPECT_LT(Fill(bar), 1);
}
