/*
 * Exercises the helpers that work on a live scene: entity searches, creation, layers, UI insets,
 * materials, fades, textures and sprites. The fixture owns an engine, and the tests build small
 * hierarchies by hand and compare the result with the tree they made. Time passes only when a test
 * calls Advance, so fades are checked at exact moments. Several tests guard shared data: changing
 * one renderer, duplicate or pixel buffer must not show in the object it came from.
 */
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/core/KsEntityExtensions.h"
#include "kit/core/KsRendererExtensions.h"
#include "kit/core/KsSpriteExtensions.h"
#include "kit/core/KsTextureExtensions.h"
#include "kit/core/KsUiRectExtensions.h"

#include <gtest/gtest.h>

using namespace ks;
using wisp::Entity;

class SceneHelpersTest : public testing::Test {
protected:
    wisp::Engine engine;
};

TEST_F(SceneHelpersTest, ChildSearchesAreDepthFirstChildBeforeGrandchildren) {
    // root ─ a ─ target#1
    //      │   └ b ─ target#2
    //      └ target#3
    Entity* root = Entity::Create("root");
    Entity* a = Entity::Create("a", root);
    Entity* first = Entity::Create("target", a);
    Entity* b = Entity::Create("b", a);
    Entity* second = Entity::Create("target", b);
    // Created last, so it follows a among the children of root, and a depth-first walk reaches it
    // after the two inside a.
    Entity* third = Entity::Create("target", root);
    first->SetActive(false); // inactive entities are found too

    // The search without Rec looks at direct children only, so it skips the two deeper targets and
    // returns the third.
    EXPECT_EQ(KsEntityExtensions::GetChildEntityByName(*root, "target"), third);
    EXPECT_EQ(KsEntityExtensions::GetChildEntityByNameStart(*a, "tar"), first);
    EXPECT_EQ(KsEntityExtensions::GetChildEntityByNameRec(*root, "target"), first);
    EXPECT_EQ(KsEntityExtensions::GetChildEntityByNameRec(*root, "b"), b);
    EXPECT_EQ(KsEntityExtensions::GetChildEntitiesByNameRec(*root, "target"),
              (std::vector<Entity*>{first, second, third}));
    // The searched entity itself is not a candidate; the walk starts with its children.
    EXPECT_EQ(KsEntityExtensions::GetChildEntityByNameRec(*root, "root"), nullptr);

    wisp::LogCapture log;
    EXPECT_EQ(KsEntityExtensions::GetChildEntityByName(*root, "missing"), nullptr);
    // A miss is silent by default; the extra argument asks for the log line.
    EXPECT_TRUE(log.Lines().empty());
    KsEntityExtensions::GetChildEntityByNameRec(*root, "missing", true);
    KsEntityExtensions::GetChildEntitiesByNameRec(*root, "missing", true);
    EXPECT_EQ(log.Count("root do not have object missing"), 2);
    KsEntityExtensions::GetChildEntityByName(*root, "a", true);
    // A search that succeeds logs nothing even with the argument set, so the count stays at the
    // two misses above.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SceneHelpersTest, AddedEntitiesAndLayers) {
    Entity* parent = Entity::Create("parent");
    // Moves the parent off the origin so that world and local positions differ.
    parent->transform().SetPosition({5, 0, 0});
    Entity* child = KsEntityExtensions::AddEntity(*parent, "child");
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(child->transform().position(), wisp::Vec3(0)); // keeps the world origin
    // World 0 minus the parent's 5 gives -5. AddEntityRT below does the opposite: local position
    // 0, so the panel sits on its parent.
    EXPECT_EQ(child->transform().localPosition(), wisp::Vec3(-5, 0, 0));

    Entity* ui = KsEntityExtensions::AddEntityRT(*parent, "panel", 200, 50);
    EXPECT_EQ(ui->parent(), parent);
    EXPECT_EQ(ui->transform().localPosition(), wisp::Vec3(0));
    EXPECT_EQ(ui->transform().localScale(), wisp::Vec3(1));
    ASSERT_NE(ui->GetComponent<wisp::RectTransform>(), nullptr);
    EXPECT_EQ(ui->GetComponent<wisp::RectTransform>()->sizeDelta, wisp::Vec2(200, 50));

    KsEntityExtensions::SetLayerRec(*parent, 5);
    EXPECT_EQ(parent->layer(), 5);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(ui->layer(), 5);
}

TEST_F(SceneHelpersTest, UiRectInsets) {
    Entity* e = Entity::Create("rect");
    auto* rect = e->AddComponent<wisp::RectTransform>();
    // Anchors on opposite corners with no size difference make the rectangle fill its parent, so
    // the offsets read below come from the four insets alone.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    KsUiRectExtensions::SetLeft(*rect, 10);
    KsUiRectExtensions::SetRight(*rect, 20);
    KsUiRectExtensions::SetTop(*rect, 30);
    KsUiRectExtensions::SetBottom(*rect, 40);
    EXPECT_EQ(rect->offsetMin(), wisp::Vec2(10, 40));
    // Offsets are measured from the anchors with y pointing up. Moving the right and top edges
    // inwards is therefore negative: 20 becomes -20 and 30 becomes -30.
    EXPECT_EQ(rect->offsetMax(), wisp::Vec2(-20, -30));
}

TEST_F(SceneHelpersTest, RendererColoursTouchOnlyThisRenderer) {
    auto shared = std::make_shared<wisp::Material>();
    shared->color = {0.2f, 0.4f, 0.6f, 1};
    auto* r = Entity::Create("r")->AddComponent<wisp::MeshRenderer>();
    // One material fills both slots and also serves the other renderer, so a write to the shared
    // object would show in more than one place.
    r->SetSharedMaterials({shared, shared});
    Entity* holder = Entity::Create("holder");
    auto* other = holder->AddComponent<wisp::MeshRenderer>();
    other->SetSharedMaterial(shared);

    KsRendererExtensions::SetColor(*r, {1, 0, 0, 1});
    for (const auto& m : r->materials()) EXPECT_EQ(m->color, wisp::Color(1, 0, 0, 1));
    KsRendererExtensions::SetOpacity(*r, 0.25f);
    EXPECT_EQ(KsRendererExtensions::GetOpacity(*r), 0.25f);
    // SetOpacity replaces the alpha alone; the red set before it stays.
    EXPECT_EQ(r->materials()[1]->color, wisp::Color(1, 0, 0, 0.25f));
    // The colour went to the renderer's own copies, and the shared material keeps its original
    // values.
    EXPECT_EQ(shared->color, wisp::Color(0.2f, 0.4f, 0.6f, 1));

    auto replacement = std::make_shared<wisp::Material>();
    Entity* inactive = Entity::Create("inactive", holder);
    inactive->SetActive(false);
    auto* hidden = inactive->AddComponent<wisp::MeshRenderer>();
    // The second slot is empty. ChangeAllMaterial fills it as well and keeps the number of slots,
    // on an inactive child too.
    hidden->SetSharedMaterials({shared, nullptr});
    KsEntityExtensions::ChangeAllMaterial(*holder, replacement);
    EXPECT_EQ(other->sharedMaterials(), (std::vector<wisp::AssetRef<wisp::Material>>{replacement}));
    EXPECT_EQ(hidden->sharedMaterials(), (std::vector<wisp::AssetRef<wisp::Material>>{replacement, replacement}));

    auto* bare = Entity::Create("bare")->AddComponent<wisp::MeshRenderer>();
    // A renderer without materials reads as fully transparent instead of failing.
    EXPECT_EQ(KsRendererExtensions::GetOpacity(*bare), 0.0f);
}

TEST_F(SceneHelpersTest, FadeAllReplacesRunningFades) {
    Entity* panel = Entity::Create("panel");
    auto* top = panel->AddComponent<wisp::Image>();
    auto* nested = Entity::Create("icon", panel)->AddComponent<wisp::Image>();
    nested->color = {0, 1, 0, 1};
    // The arguments are the target alpha and the duration in seconds. This fade would still be
    // running when the test ends.
    KsEntityExtensions::FadeAll(*panel, 1.0f, 10.0f);
    engine.Advance(0.5);
    KsEntityExtensions::FadeAll(*panel, 0.0f, 1.0f); // the first fade stops
    // Runs past the end of the one-second fade. Had the first fade survived, it would still be
    // pulling the alpha towards 1.
    engine.Advance(1.5);
    EXPECT_FLOAT_EQ(top->color.a, 0.0f);
    EXPECT_FLOAT_EQ(nested->color.a, 0.0f);
    // The fade changes only the alpha; the green stays.
    EXPECT_EQ(nested->color, wisp::Color(0, 1, 0, 0));
}

TEST_F(SceneHelpersTest, ReplaceColorKeepsTheChangeOffTheGpu) {
    wisp::Texture texture(2, 2);
    // Pixels run row by row: (0,0), (1,0), (0,1), (1,1). The last one is the same red at half
    // alpha, which an exact comparison must not match.
    texture.SetPixels({{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 0.5f}});
    texture.Apply();
    uint32_t published = texture.version();
    KsTextureExtensions::ReplaceColor(texture, {1, 0, 0, 1}, {0, 1, 0, 1});
    EXPECT_EQ(texture.GetPixel(0, 0), wisp::Color(0, 1, 0, 1));
    EXPECT_EQ(texture.GetPixel(1, 0), wisp::Color(0, 0, 1, 1));
    EXPECT_EQ(texture.GetPixel(0, 1), wisp::Color(0, 1, 0, 1));
    EXPECT_NE(texture.GetPixel(1, 1), wisp::Color(0, 1, 0, 1)); // alpha differs
    // The version is unchanged, so the new pixels are not published yet; a caller that wants them
    // on screen has to call Apply.
    EXPECT_EQ(texture.version(), published);
}

TEST_F(SceneHelpersTest, DuplicatesOwnTheirPixels) {
    auto texture = std::make_shared<wisp::Texture>(4, 2);
    texture->SetPixel(1, 1, {1, 1, 1, 1});
    // The sprite shows a 2 by 2 part of a 4 by 2 texture and has its pivot in a corner, so both
    // differ from what the duplicate gets.
    wisp::Sprite sprite(texture, {1, 0, 2, 2}, {0, 0});

    auto copy = KsSpriteExtensions::Duplicate(sprite);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->texture(), texture);
    // The duplicate covers the whole texture, not the sprite's rectangle, and its pivot moves to
    // the centre.
    EXPECT_EQ(copy->rect().width, 4);
    EXPECT_EQ(copy->rect().height, 2);
    EXPECT_EQ(copy->pivot(), wisp::Vec2(0.5f, 0.5f));
    EXPECT_EQ(copy->texture()->GetPixel(1, 1), wisp::Color(1, 1, 1, 1));
    // Writes to the copy to show that the two textures do not share a pixel buffer.
    copy->texture()->SetPixel(1, 1, {0, 0, 0, 1});
    EXPECT_EQ(texture->GetPixel(1, 1), wisp::Color(1, 1, 1, 1));

    auto readable = KsTextureExtensions::DuplicateReadable(*texture);
    EXPECT_EQ(readable->GetPixels(), texture->GetPixels());
    // The source was never applied in this test, so the higher version shows that the readable
    // copy comes back already published.
    EXPECT_GT(readable->version(), texture->version());
}
