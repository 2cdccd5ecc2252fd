// What the renderer puts on screen, read back from the window's frame.
#include "WindowFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL.h>

using namespace wisp;

namespace {

constexpr Color kClear{0.10f, 0.20f, 0.30f, 1};

// Lighting is off, so the material's own colour reaches the frame and tests can compare pixels
// with it directly. Transparent callers carry the opacity in the colour's alpha.
std::shared_ptr<Material> Flat(Color color, BlendMode blend = BlendMode::Opaque) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->blend = blend;
    m->lit = false;
    return m;
}

// Tests start with a camera at z = -5 looking towards +z, five units from the plane z = 0. Outside
// the wide-window test, the pixel positions below rest on that and on a 540 x 1170 drawable whose
// rows count upwards, as world y does.
class RenderTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before entities are made.
        if (IsSkipped() || HasFatalFailure()) return;
        Entity* eye = Entity::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0, 0, -5});
        Camera* camera = eye->AddComponent<Camera>();
        camera->clearColor = kClear;
    }

    MeshRenderer* Add(const char* name, PrimitiveType shape, Vec3 position, Vec3 scale,
                      std::shared_ptr<Material> material) {
        Entity* e = Entity::Create(name);
        e->transform().SetPosition(position);
        e->transform().SetLocalScale(scale);
        auto* r = e->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(shape);
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    // "HELLO" in yellow, 120 pixels high, at phone pixels (100, 1900): the drawable's (50, 950)
    // at half size.
    void AddLabel() {
        Entity* canvas = Entity::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        Entity* label = Entity::Create("Label", canvas);
        auto* rt = label->AddComponent<RectTransform>();
        // With anchors and pivot at the lower left corner, anchoredPosition is the rectangle's own
        // corner. Halved, the rectangle covers x 50 to 490 and y 950 to 1100, the area the tests
        // count in.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {100, 1900};
        rt->sizeDelta = {880, 300};
        auto* text = label->AddComponent<Text>();
        text->text = "HELLO";
        text->fontSize = 120;
        text->color = {1, 1, 0, 1};
    }

    // Alpha is ignored. The default tolerance is three steps of an 8-bit channel, since a value
    // such as 0.10 is 25.5 of 255 and can't be stored exactly.
    static bool Near(const Color& a, const Color& b, float tolerance = 3 / 255.0f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
};

TEST_F(RenderTest, BoxInTheMiddleOverTheClearColourWithText) {
    // Unlike Flat, this leaves the lit setting alone, so the shade depends on the lighting and the
    // checks use ranges instead of an exact red.
    auto lit = std::make_shared<Material>();
    lit->color = colors::Red;
    Add("Box", PrimitiveType::Box, {0, 0, 0}, Vec3(1.5f), lit);
    AddLabel();
    engine->Step();

    Color middle = Pixel(270, 585);
    EXPECT_GT(middle.r, 0.6f);
    EXPECT_LT(middle.g, 0.25f);
    EXPECT_LT(middle.b, 0.25f);
    // The box's front face is 4.25 units from the camera, where a unit is about 238 pixels, so it
    // reaches about 179 pixels from the middle: x 91 to 449, y 406 to 764. These four points lie
    // outside it and outside the label.
    for (auto [x, y] : {std::pair{10, 10}, {530, 10}, {10, 700}, {270, 900}})
        EXPECT_TRUE(Near(Pixel(x, y), kClear)) << "at " << x << ", " << y;

    auto yellow = [](const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b < 0.3f; };
    EXPECT_GT(Count(50, 950, 490, 1100, yellow), 300);
    EXPECT_EQ(Count(0, 0, 540, 900, yellow), 0);  // the text stays in its rectangle
}

TEST_F(RenderTest, AWideWindowShowsThePhoneScreenBetweenDarkBars) {
    SDL_SetWindowSize(window->handle(), 1000, 1170);
    // Waits about half a second at most. If the size has not arrived by then the test goes on, and
    // the check on view.x shows it.
    for (int i = 0; i < 50; ++i) {  // the X server applies the size a moment later
        int w = 0, h = 0;
        window->DrawableSize(w, h);
        if (w == 1000) break;
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    Add("Box", PrimitiveType::Box, {0, 0, 0}, Vec3(1.5f), Flat(colors::Red));
    for (bool offscreen : {false, true}) {
        render->SetSceneResolution({.offscreen = offscreen, .maxPixels = 270 * 585});
        engine->Step();
        PixelRect view = window->Viewport();
        EXPECT_EQ(view.width, 540);
        // (1000 - 540) / 2 = 230, so the view covers x 230 to 770. Pixel 240 is just inside it,
        // 500 is its middle, and 100 and 900 fall in the bars.
        EXPECT_EQ(view.x, 230);
        EXPECT_TRUE(Near(Pixel(240, 585), kClear)) << "offscreen " << offscreen;
        EXPECT_TRUE(Near(Pixel(500, 585), colors::Red)) << "offscreen " << offscreen;
        Color bar = Pixel(100, 585);
        EXPECT_LT(bar.r + bar.g + bar.b, 0.2f);
        EXPECT_LT(Pixel(900, 585).b, 0.1f);
    }
}

// The scene drawn offscreen at half the sides is scaled up into the same place, while the text
// on top keeps every pixel of the window.
TEST_F(RenderTest, AnOffscreenSceneAtHalfSizeLiesWhereTheFullOneDoesUnderSharpText) {
    Add("Box", PrimitiveType::Box, {0, 0, 0}, Vec3(1.5f), Flat(colors::Red));
    AddLabel();

    auto red = [](const Color& c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; };
    // Stricter than the yellow in the first test: text blurred by scaling would have softer edges
    // and lose pixels from the count.
    auto yellow = [](const Color& c) { return c.r > 0.97f && c.g > 0.97f && c.b < 0.1f; };
    engine->Step();
    int fullRed = Count(0, 0, 540, 1170, red), fullText = Count(50, 950, 490, 1100, yellow);
    // Both baselines must be well above zero: the tolerances below are shares of them, and two
    // empty frames would otherwise agree.
    ASSERT_GT(fullRed, 10000);
    ASSERT_GT(fullText, 300);

    render->SetSceneResolution({.offscreen = true, .maxPixels = 270 * 585});
    engine->Step();
    // The cap is a quarter of the view's 540 x 1170 pixels, which halves each side.
    EXPECT_EQ(render->sceneSize(), (SceneSize{270, 585}));
    // Scaling up softens the box's outline, so a few edge pixels may miss the red limits. The text
    // gets a smaller allowance because it is drawn at full size in both frames.
    EXPECT_NEAR(Count(0, 0, 540, 1170, red), fullRed, fullRed * 0.03);
    EXPECT_TRUE(red(Pixel(270, 585)));
    for (auto [x, y] : {std::pair{10, 10}, {530, 10}, {10, 700}, {270, 900}})
        EXPECT_TRUE(Near(Pixel(x, y), kClear)) << "at " << x << ", " << y;
    EXPECT_NEAR(Count(50, 950, 490, 1100, yellow), fullText, fullText * 0.02);
}

TEST_F(RenderTest, SeeThroughThingsBlendFarthestFirst) {
    Add("Box", PrimitiveType::Box, {0, 0, 2}, Vec3(2), Flat(colors::Red));
    // Added nearest first: the order on screen must come from the distance.
    Add("Near", PrimitiveType::Quad, {0, 0, -2}, Vec3(3), Flat({0, 1, 0, 0.5f}, BlendMode::Transparent));
    Add("Far", PrimitiveType::Quad, {0, 0, -1}, Vec3(3), Flat({0, 0, 1, 0.5f}, BlendMode::Transparent));
    engine->Step();

    // Red, then blue over it, then green over both: (0.25, 0.5, 0.25).
    Color c = Pixel(270, 585);
    // Blue over red gives (0.5, 0, 0.5), and green over that the expected value. In the order of
    // adding, the result would be (0.25, 0.25, 0.5), so green and blue tell the two apart.
    EXPECT_NEAR(c.r, 0.25f, 0.03f);
    EXPECT_NEAR(c.g, 0.50f, 0.03f);
    EXPECT_NEAR(c.b, 0.25f, 0.03f);
}

TEST_F(RenderTest, MeshesUploadOnceAndDrawInOneCallPerBatch) {
    auto red = Flat(colors::Red);
    for (int i = 0; i < 20; ++i)
        Add("Box", PrimitiveType::Box, {float(i % 5) - 2, float(i / 5) - 2, 6}, Vec3(0.5f), red);
    Add("Ball", PrimitiveType::Sphere, {0, 0, 3}, Vec3(0.5f), red);
    for (int frame = 0; frame < 5; ++frame) engine->Step();

    // Uploads add up over the five frames, so 2 means that box and sphere went up once each and no
    // frame sent them again. The scene counts are those of the last frame: 20 boxes and one ball.
    EXPECT_EQ(render->meshes().uploads(), 2);
    EXPECT_EQ(render->sceneStats().drawCalls, 2);  // twenty boxes share one instanced call
    EXPECT_EQ(render->sceneStats().instances, 21);
}

TEST_F(RenderTest, ObjectsOutOfViewAreCulledAndFarOnesDrawCoarse) {
    Add("Behind", PrimitiveType::Box, {0, 0, -20}, Vec3(1), Flat(colors::Green));
    Add("Ahead", PrimitiveType::Box, {0, 0, 0}, Vec3(1), Flat(colors::Green));
    Add("Near ball", PrimitiveType::Sphere, {-1, 1, 0}, Vec3(1), Flat(colors::Green));
    Add("Far ball", PrimitiveType::Sphere, {12, 0, 80}, Vec3(1), Flat(colors::Blue));
    engine->Step();
    // The box at z = -20 is behind the camera and is the one to be culled; the other three are
    // drawn, and only the far ball should count as coarse.
    EXPECT_EQ(render->sceneStats().instances, 3);
    EXPECT_EQ(render->sceneStats().culled, 1);
    EXPECT_EQ(render->sceneStats().coarse, 1);
    // The far ball still shows, a few pixels wide: 12 units right at 85 units away, clear of the box.
    auto blue = [](const Color& c) { return c.b > 0.9f && c.r < 0.1f && c.g < 0.1f; };
    // At 85 units one unit is about 11.9 pixels, so 12 units put the ball near x = 413, the middle
    // of this window. The box ahead ends at about x = 383.
    EXPECT_GT(Count(403, 575, 423, 595, blue), 20);
}

TEST_F(RenderTest, SpritesLinesAndParticlesDrawWhereTheyAre) {
    auto texture = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, {1, 0, 1, 1});
    Entity* picture = Entity::Create("Picture");
    picture->transform().SetPosition({-1, 0, 0});
    picture->AddComponent<SpriteRenderer>()->sprite = std::make_shared<Sprite>(texture);  // 0.04 units a side
    picture->transform().SetLocalScale(Vec3(25));                                         // one unit

    auto* line = Entity::Create("Beam")->AddComponent<LineRenderer>();
    line->positions = {{1, -1, 0}, {1, 1, 0}};
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = colors::Green;

    auto* sparks = Entity::Create("Sparks")->AddComponent<ParticleEffect>();
    // With no automatic start, Emit(1) gives the only particle. Zero speed and a tiny radius keep
    // it within about two pixels of the point read back.
    sparks->playOnAwake = false;
    sparks->startSpeed = 0;
    sparks->startSize = 0.6f;
    sparks->startColor = {1, 1, 0, 1};
    sparks->shapeRadius = 0.01f;
    sparks->transform().SetPosition({0, -1.5f, 0});
    sparks->Emit(1);
    engine->Step();

    // One world unit at 5 units from a 60° camera is 1170 / (2 tan 30° · 5) ≈ 203 pixels.
    auto at = [](float wx, float wy) { return std::pair{int(270 + wx * 202.6f), int(585 + wy * 202.6f)}; };
    auto [px, py] = at(-1, 0);
    EXPECT_TRUE(Near(Pixel(px, py), {1, 0, 1, 1}, 0.05f));
    auto [lx, ly] = at(1, 0);
    EXPECT_TRUE(Near(Pixel(lx, ly), {0, 1, 0, 1}, 0.05f));
    auto [sx, sy] = at(0, -1.5f);
    Color spark = Pixel(sx, sy);
    EXPECT_GT(spark.r, 0.5f);  // the dot's soft centre over the clear colour
    EXPECT_GT(spark.g, 0.5f);
}

TEST_F(RenderTest, TrailsLieWhereTheEntityWent) {
    Entity* comet = Entity::Create("Comet");
    auto* trail = comet->AddComponent<TrailRenderer>();
    trail->startWidth = trail->endWidth = 0.3f;
    trail->colorGradient = Gradient(colors::Red, colors::Red);
    for (int i = 0; i <= 20; ++i) {  // from the left edge to the middle
        comet->transform().SetPosition({-1.2f + 0.06f * float(i), 0.5f, 0});
        engine->Step();
    }
    auto red = [](const Color& c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; };
    int y = int(585 + 0.5f * 202.6f);
    // The comet has no mesh, so any red here comes from the trail. It passed x = -1 some 16 frames
    // before the end, so the trail must last at least that long.
    EXPECT_TRUE(red(Pixel(int(270 - 1.0f * 202.6f), y)));  // where it passed
    EXPECT_TRUE(red(Pixel(int(270 - 0.3f * 202.6f), y)));
    EXPECT_FALSE(red(Pixel(int(270 + 0.4f * 202.6f), y)));  // where it never went
}

TEST_F(RenderTest, FilledImagesShowTheirShare) {
    Entity* canvas = Entity::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto bar = [&](const char* name, float y, FillMethod method, float amount) {
        Entity* e = Entity::Create(name, canvas);
        auto* rt = e->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {100, y};
        rt->sizeDelta = {800, 200};
        auto* image = e->AddComponent<Image>();
        image->color = colors::Blue;
        image->imageType = ImageType::Filled;
        image->fillMethod = method;
        image->fillOrigin = method == FillMethod::Radial360 ? 2 : 0;
        image->SetFillAmount(amount);
    };
    bar("Horizontal", 1800, FillMethod::Horizontal, 0.25f);
    bar("Radial", 300, FillMethod::Radial360, 0.5f);
    engine->Step();

    auto blue = [](const Color& c) { return c.b > 0.9f && c.r < 0.1f && c.g < 0.1f; };
    // Phone pixels halve in the drawable: the bar spans x 50..450 and y 900..1000.
    EXPECT_TRUE(blue(Pixel(70, 950)));
    EXPECT_FALSE(blue(Pixel(200, 950)));
    // A quarter of the bar covers x 50 to 150, so 100 x 100 pixels; the allowance of 400 is four
    // columns.
    int shown = Count(50, 900, 450, 1000, blue);
    EXPECT_NEAR(shown, 400 * 100 / 4, 400);
    // From the top, clockwise, half way: the right half.
    EXPECT_TRUE(blue(Pixel(400, 200)));
    // The radial bar covers x 50 to 450 and y 150 to 250, so its middle is x = 250 and the two
    // points lie on either side.
    EXPECT_FALSE(blue(Pixel(100, 200)));
}

}  // namespace
