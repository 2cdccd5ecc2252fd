/*
 * Checks loading and editing of textures, sprites and material files. The fixture points the
 * resource root at a numbered folder, and helpers write small files there, which tests load
 * directly or by resource path. Loaders return null and fill in an error string on failure, so
 * tests look at both. Sprites and materials build on the same image files that load as textures.
 */
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

using namespace wisp;
namespace fs = std::filesystem;

namespace {

// A content folder of its own for each test.
class ContentFolder : public testing::Test {
protected:
    void SetUp() override {
        // The variable must be set, since its value goes straight into a path. The counter is
        // static because every test gets a new fixture object, and a plain member would start
        // again at zero.
        root = fs::path(std::getenv("WISPRUN_DATA_DIR")) / ("render-" + std::to_string(++counter));
        fs::create_directories(root);
        previous = Resources::Root();
        Resources::SetRoot(root);
    }
    // The resource root outlives the test, so the earlier one is put back for whatever runs next.
    void TearDown() override { Resources::SetRoot(previous); }

    fs::path Write(const std::string& relative, const std::string& text) {
        fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its path is returned. An existing file of that name is overwritten.
        std::ofstream(file) << text;
        return file;
    }
    // 3 × 2 pixels; the file's top row is red, green, blue, its bottom row white, black, clear.
    fs::path WritePng(const std::string& relative) {
        const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                  255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 0};
        fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        // Four channels per pixel, and 3 × 4 = 12 bytes from one row to the next.
        EXPECT_TRUE(stbi_write_png(file.c_str(), 3, 2, 4, pixels, 3 * 4));
        return file;
    }

    fs::path root, previous;
    static inline int counter = 0;
};

void ExpectColor(const Color& actual, const Color& expected) {
    // One step of an 8-bit channel is allowed, since a value such as 0.5 has no exact 8-bit form.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1.0f / 255) << "channel " << i;
}

} // namespace

TEST_F(ContentFolder, PngLoadsWithReadablePixelsBottomRowFirst) {
    std::string error;
    auto texture = Texture::LoadFile(WritePng("Textures/grid.png"), error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    // Row 0 is the bottom of the image, so the file's top row is found at y = 1.
    ExpectColor(texture->GetPixel(0, 1), colors::Red);
    ExpectColor(texture->GetPixel(2, 1), colors::Blue);
    ExpectColor(texture->GetPixel(0, 0), colors::White);
    ExpectColor(texture->GetPixel(2, 0), colors::Clear);
    // Reads outside the image clamp to its border.
    ExpectColor(texture->GetPixel(-4, 9), colors::Red);
    EXPECT_EQ(texture->GetPixels().size(), 6u);
}

TEST_F(ContentFolder, PixelWritesStayOnTheCpuUntilApplied) {
    Texture texture(4, 4);
    uint32_t version = texture.version();
    texture.SetPixel(1, 2, {0.5f, 0.25f, 1, 1});
    texture.SetPixel(7, 7, colors::Red); // outside: ignored
    ExpectColor(texture.GetPixel(1, 2), {0.5f, 0.25f, 1, 1});
    // Writing pixels leaves the version alone; it changes with Apply, which tells users of the
    // texture that there is something new.
    EXPECT_EQ(texture.version(), version);
    texture.Apply();
    EXPECT_NE(texture.version(), version);

    auto copy = texture.Duplicate();
    // The duplicate has its own pixels, so blackening one of them leaves the original as it was.
    copy->SetPixel(1, 2, colors::Black);
    ExpectColor(texture.GetPixel(1, 2), {0.5f, 0.25f, 1, 1});
    // The number of colours must match the image: 3 are refused for a 4 × 4 texture, 16 are taken.
    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(3, colors::Red)));
    EXPECT_TRUE(texture.SetPixels(std::vector<Color>(16, colors::Green)));
    ExpectColor(texture.GetPixel(3, 3), colors::Green);
}

TEST_F(ContentFolder, BrokenImageFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(Texture::LoadFile(Write("Textures/bad.png", "not a png"), error));
    EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
    // Cleared so that the last check cannot pass on the message left by the broken file.
    error.clear();
    EXPECT_FALSE(Texture::LoadFile(root / "missing.png", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ContentFolder, PngLoadsAsSpriteOverTheWholeImage) {
    std::string error;
    auto sprite = Sprite::LoadFile(WritePng("Sprites/hero.png"), error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->rect().width, 3);
    EXPECT_EQ(sprite->rect().height, 2);
    EXPECT_EQ(sprite->pivot(), Vec2(0.5f));
    EXPECT_EQ(sprite->uvMax(), Vec2(1));
    // 3 pixels come out 0.03 units wide, which makes 100 pixels to a unit.
    EXPECT_NEAR(sprite->size().x, 0.03f, 1e-6f);
}

TEST_F(ContentFolder, SamePngServesAsTextureAndAsSpriteThroughResources) {
    WritePng("Sprites/hero.png");
    // Paths are given without an extension, and the requested type decides what the file becomes.
    // Loading it as a sprite first must not get in the way of loading it as a texture.
    auto sprite = Resources::Load<Sprite>("Sprites/hero");
    auto texture = Resources::Load<Texture>("Sprites/hero");
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(texture);
    EXPECT_EQ(sprite->name(), "hero");
    EXPECT_EQ(texture->width(), 3);
}

TEST_F(ContentFolder, MaterialFileReadsColourBlendAndTexturesByResourcePath) {
    // Written before the material is loaded, because the material refers to it by resource path.
    WritePng("Textures/laser.png");
    fs::path file = Write("Materials/beam.material.json", R"({
        "color": [1, 0.5, 0, 0.8], "blend": "additive", "lit": false,
        "textures": {"_MainTex": {"texture": "Textures/laser", "tiling": [4, 1]},
                     "_Noise": {"tiling": [2, 3], "offset": [0.5, 0]}}})");
    std::string error;
    auto material = Material::LoadFile(file, error);
    ASSERT_TRUE(material) << error;
    ExpectColor(material->color, {1, 0.5f, 0, 0.8f});
    EXPECT_EQ(material->blend, BlendMode::Additive);
    EXPECT_FALSE(material->lit);
    ASSERT_TRUE(material->mainTexture());
    EXPECT_EQ(material->mainTexture()->width(), 3);
    EXPECT_EQ(material->GetTextureScale("_MainTex"), Vec2(4, 1));
    // The noise entry has tiling and offset but names no texture; its values are kept all the
    // same.
    EXPECT_EQ(material->GetTextureOffset("_Noise"), Vec2(0.5f, 0));
    // A slot the file does not mention reads as scale 1 and has no texture.
    EXPECT_EQ(material->GetTextureScale("_Other"), Vec2(1));
    EXPECT_FALSE(material->HasTexture("_Other"));
}

TEST_F(ContentFolder, BrokenMaterialFilesFail) {
    LogCapture log;
    // Four ways to fail: an unknown blend mode, a colour of two numbers, a texture that does not
    // exist, and text that is not JSON.
    for (const char* text : {R"({"blend": "glass"})", R"({"color": [1, 1]})", R"({"textures": {"_MainTex": {"texture": "Textures/none"}}})",
                             "{ not json"}) {
        std::string error;
        EXPECT_FALSE(Material::LoadFile(Write("Materials/bad.material.json", text), error)) << text;
        EXPECT_FALSE(error.empty());
    }
}
