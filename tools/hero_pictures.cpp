// Pictures of every hero standing beside its portal, for the README: one PNG per hero and a
// contact sheet with the names. Loads the real game scene (the portal paints itself from the
// scene's catalogue), hides the runners and the menus and frames the pair on the home track.
//   hero_pictures <folder>   writes <folder>/heroes/<Name>.png and <folder>/heroes.png
#include "engine/content/Resources.h"
#include "GameWindowScene.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/desktop/DesktopRenderSystem.h"
#include "engine/desktop/Font.h"
#include "engine/desktop/GlApi.h"
#include "engine/desktop/Window.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/characters/Character.h"
#include "game/characters/HeroType.h"
#include "game/characters/Player.h"
#include "game/characters/Portal.h"
#include "game/run/Cam.h"
#include "kit/core/KSManager.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace wisp;

namespace {
constexpr int kTile = 360;
constexpr int kColumns = 4;
constexpr int kLabel = 40;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;  // top row first
};

// The centre square of the drawable, top row first.
Picture Grab(int width, int height) {
    std::vector<unsigned char> all(size_t(width) * size_t(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, all.data());
    Picture out{kTile, kTile, std::vector<unsigned char>(size_t(kTile) * kTile * 3)};
    const int x0 = (width - kTile) / 2, y0 = (height - kTile) / 2;
    for (int y = 0; y < kTile; ++y) {
        const int src = y0 + (kTile - 1 - y);  // GL rows run bottom-up
        std::copy_n(&all[(size_t(src) * width + x0) * 3], kTile * 3, &out.rgb[size_t(y) * kTile * 3]);
    }
    return out;
}

// Draws `text` centred in the band [top, top + kLabel) of `sheet`, dark on the light band.
void Label(Picture& sheet, const stbtt_fontinfo& font, const std::string& text, int left, int top) {
    const float scale = stbtt_ScaleForPixelHeight(&font, 26);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    float width = 0;
    for (char c : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
        width += float(advance) * scale;
    }
    float pen = float(left) + (float(kTile) - width) / 2;
    const int baseline = top + (kLabel + int(float(ascent + descent) * scale)) / 2;
    for (char c : text) {
        int advance = 0, bearing = 0, w = 0, h = 0, xo = 0, yo = 0;
        stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
        unsigned char* glyph = stbtt_GetCodepointBitmap(&font, 0, scale, c, &w, &h, &xo, &yo);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int px = int(pen) + xo + x, py = baseline + yo + y;
                if (px < 0 || py < 0 || px >= sheet.w || py >= sheet.h) continue;
                const float a = glyph[y * w + x] / 255.0f;
                unsigned char* p = &sheet.rgb[(size_t(py) * sheet.w + px) * 3];
                for (int k = 0; k < 3; ++k) p[k] = (unsigned char)(float(p[k]) * (1 - a) + 30 * a);
            }
        stbtt_FreeBitmap(glyph, nullptr);
        pen += float(advance) * scale;
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "heroes");
    WindowOptions options;
    options.vsync = false;
    // The smallest window: the phone screen fills it, and its centre square is one picture.
    options.width = 372;
    options.height = 805;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(options, error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::ifstream fontFile(Font::DefaultPath(), std::ios::binary);
    const std::vector<unsigned char> fontBytes{std::istreambuf_iterator<char>(fontFile), {}};
    stbtt_fontinfo font{};
    const bool haveFont = !fontBytes.empty() && stbtt_InitFont(&font, fontBytes.data(), 0);

    const std::filesystem::path data = std::filesystem::temp_directory_path() / "wisprun-heropictures";
    std::filesystem::remove_all(data);
    int status = 0;
    {
        Engine engine;
        if (!OpenGameScene(engine, *window, data)) return 1;
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                engine.Step(1.0 / 60.0);
                window->Swap();
            }
        };
        // Long enough for the home camera's lens tween to end: it would overwrite the field of view.
        run(180);

        // The home runner's spot and heading give the framing; then runners and menus go.
        Character* runner = KSBehaviour::PLAYER->character.Get();
        const Vec3 spot = runner->transform().position();
        const Quat heading = runner->transform().rotation();
        for (Character* c : engine.FindObjectsOfType<Character>()) c->entity().SetActive(false);
        for (Canvas* c : engine.FindObjectsOfType<Canvas>()) c->entity().SetActive(false);
        KSBehaviour::CAM->SetEnabled(false);
        Camera* camera = Camera::main();
        // Wide enough that the centre square sees about 50 degrees.
        camera->fieldOfView = 2 * std::atan(std::tan(25.0f * 3.14159265f / 180) * 805.0f / kTile) * 180 / 3.14159265f;
        auto at = [&](float x, float y, float z) { return spot + heading * Vec3(x, y, z); };
        camera->transform().SetPosition(at(-0.15f, 2.0f, -1.9f));
        camera->transform().LookAt(at(-0.15f, 1.35f, 3.4f));

        auto portalTemplate = Resources::Load<Template>("Tracks/Props/Portal");
        std::vector<Picture> tiles;
        for (int i = 0; i < kHeroCount; ++i) {
            const HeroType hero = HeroType(i);
            const std::string name = HeroName(hero);
            auto heroTemplate = Resources::Load<Template>("Characters/Heroes/" + name);
            if (!portalTemplate || !heroTemplate) {
                std::fprintf(stderr, "missing template for %s\n", name.c_str());
                status = 1;
                break;
            }
            // The portal picks its look when created: a copy made after setting the type shows it.
            Entity* first = Instantiate(*portalTemplate, nullptr, at(-0.75f, 0, 3.6f), heading);
            first->GetComponent<Portal>()->type = hero;
            Entity* portal = Instantiate(*first, nullptr, at(-0.75f, 0, 3.6f), heading);
            Destroy(first);
            // Turned towards the camera, a little to the side.
            Entity* model = Instantiate(*heroTemplate, nullptr, at(0.9f, 0, 2.6f),
                                        heading * math::Euler(0, 200, 0));
            run(40);
            engine.Step(1.0 / 60.0);
            int w = 0, h = 0;
            window->DrawableSize(w, h);
            tiles.push_back(Grab(w, h));
            window->Swap();
            const Picture& tile = tiles.back();
            const std::string file = (folder / "heroes" / (name + ".png")).string();
            if (!stbi_write_png(file.c_str(), tile.w, tile.h, 3, tile.rgb.data(), tile.w * 3)) status = 1;
            Destroy(portal);
            Destroy(model);
            run(2);
        }
        if (status == 0) {
            const int rows = (kHeroCount + kColumns - 1) / kColumns;
            Picture sheet{kColumns * kTile, rows * (kTile + kLabel),
                        std::vector<unsigned char>(size_t(kColumns * kTile) * rows * (kTile + kLabel) * 3, 245)};
            for (int i = 0; i < int(tiles.size()); ++i) {
                const int left = (i % kColumns) * kTile, top = (i / kColumns) * (kTile + kLabel);
                for (int y = 0; y < kTile; ++y)
                    std::copy_n(&tiles[size_t(i)].rgb[size_t(y) * kTile * 3], kTile * 3,
                                &sheet.rgb[(size_t(top + y) * sheet.w + left) * 3]);
                if (haveFont) Label(sheet, font, HeroName(HeroType(i)), left, top + kTile);
            }
            const std::string file = (folder / "heroes.png").string();
            if (!stbi_write_png(file.c_str(), sheet.w, sheet.h, 3, sheet.rgb.data(), sheet.w * 3)) status = 1;
        }
        engine.Quit();
    }
    Preferences::Close();
    std::filesystem::remove_all(data);
    return status;
}
