/*
 * Checks when renderers share a material and when they own a copy. The shared accessors hand out
 * the material in a slot as it is, while material() and materials() first replace it with a
 * private copy that the renderer then keeps. Changes made through such a copy must not reach the
 * asset, other renderers, or entities instantiated from the same source.
 */
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {
struct Renderers : testing::Test {
    // Declared first, because the renderers below create entities while the fixture is being
    // built.
    Engine engine;
    AssetRef<Material> red = [] {
        auto m = std::make_shared<Material>();
        m->SetIdentity("red", "Materials/red");
        m->color = colors::Red;
        return m;
    }();
    MeshRenderer* a = Entity::Create("a")->AddComponent<MeshRenderer>();
    MeshRenderer* b = Entity::Create("b")->AddComponent<MeshRenderer>();
};
} // namespace

TEST_F(Renderers, MaterialIsAPrivateCopyThatStaysWithTheRenderer) {
    a->SetSharedMaterial(red);
    b->SetSharedMaterial(red);

    AssetRef<Material> own = a->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, red);
    EXPECT_EQ(own->name(), "red (Instance)");
    own->color = colors::Blue;
    own->SetTextureScale("_MainTex", {3, 1});

    EXPECT_EQ(red->color, colors::Red);
    EXPECT_EQ(red->GetTextureScale("_MainTex"), Vec2(1));
    EXPECT_EQ(b->sharedMaterial(), red);
    // Asking again gives the same copy; the renderer now draws with it.
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);
}

TEST_F(Renderers, AssigningMaterialsDropsTheCopies) {
    a->SetSharedMaterial(red);
    AssetRef<Material> first = a->material();
    // Assigning even the same asset discards the private copy, so the next material() call has to
    // make a new one.
    a->SetSharedMaterial(red);
    EXPECT_EQ(a->sharedMaterial(), red);
    AssetRef<Material> second = a->material();
    // The first copy is still held here, so the second cannot turn up at its old address and pass
    // for it.
    EXPECT_NE(second, first);
    EXPECT_NE(second, red);
}

TEST_F(Renderers, MaterialsCopiesEverySlotAndKeepsEmptyOnesEmpty) {
    auto blue = std::make_shared<Material>();
    a->SetSharedMaterials({red, nullptr, blue});
    auto own = a->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], red);
    EXPECT_EQ(own[1], nullptr);
    EXPECT_NE(own[2], blue);
    // Asking again does not copy again: the slot already holds the renderer's own material.
    EXPECT_EQ(a->materials()[2], own[2]);
    EXPECT_EQ(b->material(), nullptr); // no slots at all
}

// Portals built from one template, and a copy of a live portal that already has its own
// colour: each recolour stays on the renderer it went through.
TEST_F(Renderers, CopiesNeverShareARecolour) {
    Entity* source = Entity::Create("Portal");
    auto* renderer = source->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({red, red});
    Entity* first = Instantiate(*source);
    Entity* second = Instantiate(*source);
    auto* one = first->GetComponent<MeshRenderer>();
    auto* two = second->GetComponent<MeshRenderer>();
    EXPECT_EQ(one->sharedMaterial(), red); // the asset is shared until someone writes
    // Only the first slot is copied by this call; the second still holds the shared asset, as
    // checked further down.
    one->material()->color = colors::Blue;
    EXPECT_EQ(two->material()->color, colors::Red);
    EXPECT_EQ(red->color, colors::Red);

    // A copy of the recoloured portal starts blue, then goes its own way.
    Entity* third = Instantiate(*first);
    auto* three = third->GetComponent<MeshRenderer>();
    EXPECT_EQ(three->sharedMaterial()->color, colors::Blue);
    EXPECT_EQ(three->sharedMaterials()[1], red);
    // The third portal was copied while this one was blue. If both held the same private material,
    // this change would turn the third green too.
    one->material()->color = colors::Green;
    EXPECT_EQ(three->sharedMaterial()->color, colors::Blue);
    three->material()->color = colors::White;
    // This copies the second slot as well, so the new alpha does not land in the shared asset.
    for (const auto& m : three->materials()) m->color.a = 0.5f;
    EXPECT_EQ(one->material()->color, colors::Green);
    EXPECT_EQ(one->sharedMaterials()[1], red);
    EXPECT_EQ(red->color, colors::Red);
    // A copy made from a copy carries the suffix once, not twice.
    EXPECT_EQ(three->material()->name(), "red (Instance)");
}

TEST_F(Renderers, SkinnedAndPlainMeshRenderersAreDistinctKinds) {
    Entity* hero = Entity::Create("hero");
    Entity* body = Entity::Create("body", hero);
    auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(hero->GetComponentInChildren<SkinnedMeshRenderer>(), skinned);
    // The skinned renderer on the child is found as its own type and as the common base, but not
    // as a plain mesh renderer.
    EXPECT_EQ(hero->GetComponentInChildren<MeshRenderer>(), nullptr);
    EXPECT_EQ(hero->GetComponentInChildren<Renderer>(), skinned);
}
