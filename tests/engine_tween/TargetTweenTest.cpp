// Tweens on materials and UI graphics: found and ended through the material or the graphic.
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/tween/MaterialTween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

// Checks tweens on materials and UI graphics, which are found and ended through a pointer to their
// target. Here two linear tweens of 10 s share one material: halfway, green to red gives 0.5 in
// both channels and alpha from 1 to 0.5 gives 0.75, so the colour tween must leave alpha alone.
// Kill returns how many tweens it ended and keeps the values reached, unless told to complete
// them.
TEST(TargetTweens, MaterialColourDrainsAndIsCancelledThroughTheMaterial) {
    Engine engine;
    auto bar = std::make_shared<Material>();
    bar->color = colors::Green;
    MaterialTween::Color(bar, colors::Red, 10).SetEase(Ease::Linear);
    MaterialTween::Alpha(bar, 0.5f, 10).SetEase(Ease::Linear);
    engine.Advance(5);
    EXPECT_NEAR(bar->color.r, 0.5f, 0.01f);
    EXPECT_NEAR(bar->color.g, 0.5f, 0.01f);
    EXPECT_NEAR(bar->color.a, 0.75f, 0.01f);
    EXPECT_TRUE(Tween::IsTweening(bar.get()));

    EXPECT_EQ(Tween::Kill(bar.get()), 2);
    const Color stopped = bar->color;
    engine.Advance(1);
    EXPECT_EQ(bar->color, stopped);

    // Nobody holds the material any more: its tween ends without touching it.
    MaterialTween::Color(bar, colors::Blue, 1);
    bar.reset();
    engine.Advance(1.5);
    EXPECT_EQ(TweenSystem::Get().activeCount(), 0);
}

TEST(TargetTweens, TextFadesImageFillsAndADestroyedGraphicEndsItsTweens) {
    Engine engine;
    Entity* button = Entity::Create("button");
    auto* text = button->AddComponent<Text>();
    auto* image = button->AddComponent<Image>();
    text->color = {1, 1, 1, 0};
    image->SetFillAmount(0.4f);
    UiTween::Color(*text, colors::White, 1.5f);
    UiTween::Fill(*image, 0.6f, 3);
    // Lasts longer than both tweens, 1.5 s and 3 s, so each must rest on its end value.
    engine.Advance(3.1);
    EXPECT_NEAR(text->color.a, 1, 1e-5f);
    EXPECT_NEAR(image->fillAmount(), 0.6f, 1e-5f);

    UiTween::Alpha(*text, 0, 1);
    UiTween::Fill(*image, 1, 1);
    engine.Advance(0.5);
    EXPECT_GT(text->color.a, 0.1f);
    // Alpha tweens only the alpha channel; the other channels keep their values.
    EXPECT_EQ(text->color.r, 1);
    // With true the tween is completed, so alpha jumps to 0 and does not stay halfway. The count
    // is 1 because the image is a separate target, although it sits on the same entity.
    EXPECT_EQ(Tween::Kill(text, true), 1);
    EXPECT_EQ(text->color.a, 0);
    Destroy(button);
    engine.Advance(1);
    // The pointer serves only as a key here; the component is gone by now and must not be read
    // through it.
    EXPECT_FALSE(Tween::IsTweening(image));
    EXPECT_EQ(TweenSystem::Get().activeCount(), 0);
}

} // namespace
