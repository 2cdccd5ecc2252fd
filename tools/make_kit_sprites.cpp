// Draws the kit's sprites into content/Sprites/: a flag per language under I18n/ and the
// settings window's icons under Kit/.
//
//   cmake --build build/release --target make_kit_sprites && build/release/tools/make_kit_sprites content
//
// Shapes are tested at 4 x 4 points per pixel, so edges come out smooth; a re-run gives the
// same files.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Hex(uint32_t rgb, float a = 1) {
    return {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255, a};
}

const Rgba kWhite = Hex(0xFFFFFF);

// A picture as layers painted in order; each gives the colour it paints at a point (x right,
// y down, in pixels), or none where it is absent.
using Layer = std::function<std::optional<Rgba>(float x, float y)>;

Layer Solid(Rgba color, std::function<bool(float x, float y)> inside) {
    return [=](float x, float y) { return inside(x, y) ? std::optional<Rgba>(color) : std::nullopt; };
}

void Write(const std::filesystem::path& file, int width, int height, const std::vector<Layer>& layers) {
    constexpr int kSamples = 4;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            Rgba sum;  // premultiplied, over the samples
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    float x = float(px) + (float(sx) + 0.5f) / kSamples;
                    float y = float(py) + (float(sy) + 0.5f) / kSamples;
                    Rgba c;
                    for (const Layer& layer : layers) {
                        std::optional<Rgba> paint = layer(x, y);
                        if (!paint) continue;
                        float a = paint->a;
                        c = {paint->r * a + c.r * (1 - a), paint->g * a + c.g * (1 - a), paint->b * a + c.b * (1 - a),
                             a + c.a * (1 - a)};
                    }
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            uint8_t* out = &pixels[(size_t(py) * size_t(width) + size_t(px)) * 4];
            auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            float alpha = sum.a / (kSamples * kSamples);
            out[0] = byte(sum.a > 0 ? sum.r / sum.a : 0);
            out[1] = byte(sum.a > 0 ? sum.g / sum.a : 0);
            out[2] = byte(sum.a > 0 ? sum.b / sum.a : 0);
            out[3] = byte(alpha);
        }
    std::filesystem::create_directories(file.parent_path());
    if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
}

// ---- shapes ---------------------------------------------------------------------------

bool InRoundedRect(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    float cx = std::clamp(x, x0 + radius, x1 - radius), cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool InCircle(float x, float y, float cx, float cy, float radius) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// Distance from (x, y) to the segment a-b.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    float ex = ax + t * dx - x, ey = ay + t * dy - y;
    return std::sqrt(ex * ex + ey * ey);
}

bool InPolygon(float x, float y, const std::vector<std::array<float, 2>>& points) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        auto [xi, yi] = points[i];
        auto [xj, yj] = points[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// A five-pointed star with one point at `angle` (radians, 0 pointing right, y down).
std::vector<std::array<float, 2>> Star(float cx, float cy, float radius, float angle) {
    std::vector<std::array<float, 2>> points;
    const float inner = radius * 0.382f;
    for (int i = 0; i < 10; ++i) {
        float a = angle + float(i) * std::numbers::pi_v<float> / 5;
        float r = i % 2 ? inner : radius;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

// ---- flags ----------------------------------------------------------------------------

constexpr int kFlagW = 192, kFlagH = 128;
constexpr float kCorner = 12, kEdge = 2.5f;

using Paint = std::function<Rgba(float u, float v)>;  // u, v in 0..1 over the flag, v down

// Bands of (weight, colour) across (vertical) or down the flag.
Paint Stripes(bool vertical, std::vector<std::pair<float, Rgba>> bands) {
    float total = 0;
    for (auto& band : bands) total += band.first;
    return [=](float u, float v) {
        float t = (vertical ? u : v) * total, end = 0;
        for (auto& [weight, color] : bands)
            if (t < (end += weight)) return color;
        return bands.back().second;
    };
}

// The flag's colours in a rounded rectangle with a soft dark edge, so white bands still show on
// a white page; emblems are drawn over the field, clipped to it.
void WriteFlag(const std::filesystem::path& file, const Paint& paint, const std::vector<Layer>& emblems = {}) {
    auto inField = [](float x, float y) {
        return InRoundedRect(x, y, kEdge, kEdge, kFlagW - kEdge, kFlagH - kEdge, kCorner - kEdge);
    };
    std::vector<Layer> layers{
        Solid(Hex(0x000000, 0.3f), [](float x, float y) { return InRoundedRect(x, y, 0, 0, kFlagW, kFlagH, kCorner); }),
        [=](float x, float y) {
            return inField(x, y) ? std::optional<Rgba>(paint(x / kFlagW, y / kFlagH)) : std::nullopt;
        }};
    for (const Layer& emblem : emblems)
        layers.push_back([=](float x, float y) { return inField(x, y) ? emblem(x, y) : std::nullopt; });
    Write(file, kFlagW, kFlagH, layers);
}

// The Union Flag, stretched to 3:2: saltires, then the cross of St George with its white edge.
void WriteUnionFlag(const std::filesystem::path& file) {
    const Rgba blue = Hex(0x012169), red = Hex(0xC8102E);
    const float w = kFlagW, h = kFlagH, u = h / 30;  // one unit of the 60 x 30 pattern, vertically
    auto diagonal = [=](float x, float y) {
        return std::min(SegmentDistance(x, y, 0, 0, w, h), SegmentDistance(x, y, 0, h, w, 0));
    };
    auto cross = [=](float x, float y) { return std::min(std::abs(x - w / 2), std::abs(y - h / 2)); };
    WriteFlag(file, [=](float, float) { return blue; },
              {Solid(kWhite, [=](float x, float y) { return diagonal(x, y) <= 3 * u; }),
               Solid(red, [=](float x, float y) { return diagonal(x, y) <= 1 * u; }),
               Solid(kWhite, [=](float x, float y) { return cross(x, y) <= 5 * u; }),
               Solid(red, [=](float x, float y) { return cross(x, y) <= 3 * u; })});
}

// Green and red with a plain armillary ring and shield on the border between them.
void WritePortugal(const std::filesystem::path& file) {
    const Rgba green = Hex(0x046A38), red = Hex(0xDA291C), gold = Hex(0xFFE900);
    const float cx = kFlagW * 0.4f, cy = kFlagH * 0.5f, h = kFlagH;
    WriteFlag(
        file, Stripes(true, {{2, green}, {3, red}}),
        {Solid(gold, [=](float x,
                         float y) { return InCircle(x, y, cx, cy, h * 0.25f) && !InCircle(x, y, cx, cy, h * 0.19f); }),
         Solid(red,
               [=](float x, float y) {
                   return InRoundedRect(x, y, cx - h * 0.13f, cy - h * 0.15f, cx + h * 0.13f, cy + h * 0.12f,
                                        h * 0.03f) ||
                          InCircle(x, y, cx, cy + h * 0.06f, h * 0.13f);
               }),
         Solid(kWhite,
               [=](float x, float y) {
                   return InRoundedRect(x, y, cx - h * 0.09f, cy - h * 0.11f, cx + h * 0.09f, cy + h * 0.09f,
                                        h * 0.02f) ||
                          InCircle(x, y, cx, cy + h * 0.05f, h * 0.09f);
               }),
         Solid(Hex(0x003F87), [=](float x, float y) { return InCircle(x, y, cx, cy, h * 0.04f); })});
}

// Red with the white crescent and star, from the flag's construction sheet (G = the height).
void WriteTurkey(const std::filesystem::path& file) {
    const Rgba red = Hex(0xE30A17);
    const float g = kFlagH, cy = g / 2;
    const float outerX = g / 2, innerX = outerX + g / 16, starX = outerX + g / 3 + g / 8;
    auto star = Star(starX, cy, g / 8, std::numbers::pi_v<float>);  // one point towards the hoist
    WriteFlag(file, [=](float, float) { return red; },
              {Solid(kWhite,
                     [=](float x, float y) {
                         return InCircle(x, y, outerX, cy, g / 4) && !InCircle(x, y, innerX, cy, g / 5);
                     }),
               Solid(kWhite, [=](float x, float y) { return InPolygon(x, y, star); })});
}

void WriteFlags(const std::filesystem::path& folder) {
    WriteUnionFlag(folder / "EN.png");
    WriteFlag(folder / "FR.png", Stripes(true, {{1, Hex(0x002654)}, {1, kWhite}, {1, Hex(0xED2939)}}));
    WriteFlag(folder / "IT.png", Stripes(true, {{1, Hex(0x009246)}, {1, kWhite}, {1, Hex(0xCE2B37)}}));
    WriteFlag(folder / "DE.png", Stripes(false, {{1, Hex(0x000000)}, {1, Hex(0xDD0000)}, {1, Hex(0xFFCE00)}}));
    WriteFlag(folder / "ES.png", Stripes(false, {{1, Hex(0xAA151B)}, {2, Hex(0xF1BF00)}, {1, Hex(0xAA151B)}}));
    WriteFlag(folder / "RU.png", Stripes(false, {{1, kWhite}, {1, Hex(0x0039A6)}, {1, Hex(0xD52B1E)}}));
    WriteFlag(folder / "NL.png", Stripes(false, {{1, Hex(0xAE1C28)}, {1, kWhite}, {1, Hex(0x21468B)}}));
    WriteFlag(folder / "PL.png", Stripes(false, {{1, kWhite}, {1, Hex(0xDC143C)}}));
    WritePortugal(folder / "PT.png");
    WriteTurkey(folder / "TR.png");
}

// ---- icons: white on transparent, tinted by the image colour ----------------------------

constexpr float kIcon = 128;

Layer Shape(std::function<bool(float x, float y)> inside) { return Solid(kWhite, std::move(inside)); }

bool InArc(float x, float y, float cx, float cy, float radius, float halfWidth, float halfAngle) {
    float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return std::abs(d - radius) <= halfWidth && std::abs(std::atan2(y - cy, x - cx)) <= halfAngle;
}

void WriteIcons(const std::filesystem::path& folder) {
    auto write = [&](const char* name, std::vector<Layer> layers) {
        Write(folder / name, int(kIcon), int(kIcon), layers);
    };
    // A speaker: box and cone, then two sound waves.
    write("Sound.png", {Shape([](float x, float y) {
              return InPolygon(x, y, {{{18, 48}, {40, 48}, {70, 22}, {70, 106}, {40, 80}, {18, 80}}}) ||
                     InArc(x, y, 70, 64, 22, 5, 0.9f) || InArc(x, y, 70, 64, 42, 5, 0.9f);
          })});
    // Two quavers joined by a beam.
    write("Music.png", {Shape([](float x, float y) {
              auto head = [&](float cx, float cy) {
                  float dx = (x - cx) / 17, dy = (y - cy) / 12;  // a tilted oval
                  float rx = dx * 0.94f + dy * 0.34f, ry = -dx * 0.34f + dy * 0.94f;
                  return rx * rx + ry * ry <= 1;
              };
              return head(36, 96) || head(92, 84) || (x >= 46 && x <= 54 && y >= 26 && y <= 94) ||
                     (x >= 102 && x <= 110 && y >= 14 && y <= 82) ||
                     InPolygon(x, y, {{{46, 26}, {110, 14}, {110, 32}, {46, 44}}});
          })});
    // A phone with shake marks on both sides.
    write("Vibration.png", {Shape([](float x, float y) {
              return (InRoundedRect(x, y, 40, 14, 88, 114, 10) && !InRoundedRect(x, y, 47, 24, 81, 98, 4)) ||
                     InCircle(x, y, 64, 106, 4) || SegmentDistance(x, y, 24, 40, 16, 52) <= 3.5f ||
                     SegmentDistance(x, y, 16, 52, 24, 64) <= 3.5f || SegmentDistance(x, y, 24, 64, 16, 76) <= 3.5f ||
                     SegmentDistance(x, y, 16, 76, 24, 88) <= 3.5f || SegmentDistance(x, y, 104, 40, 112, 52) <= 3.5f ||
                     SegmentDistance(x, y, 112, 52, 104, 64) <= 3.5f ||
                     SegmentDistance(x, y, 104, 64, 112, 76) <= 3.5f || SegmentDistance(x, y, 112, 76, 104, 88) <= 3.5f;
          })});
    // The mark of a switched-off switch: a red bar with a light rim across the icon.
    write("Off.png",
          {Solid(Hex(0xFFFFFF), [](float x, float y) { return SegmentDistance(x, y, 18, 18, 110, 110) <= 11; }),
           Solid(Hex(0xE53935), [](float x, float y) { return SegmentDistance(x, y, 18, 18, 110, 110) <= 7; })});
    write("Close.png", {Shape([](float x, float y) {
              return SegmentDistance(x, y, 32, 32, 96, 96) <= 9 || SegmentDistance(x, y, 32, 96, 96, 32) <= 9;
          })});
    write("Knob.png", {Shape([](float x, float y) { return InCircle(x, y, 64, 64, 60); })});
    // A shield with a padlock keyhole, for the privacy button.
    write("Privacy.png", {Shape([](float x, float y) {
              bool shield = InPolygon(x, y, {{{64, 10}, {108, 26}, {104, 70}, {64, 118}, {24, 70}, {20, 26}}});
              bool hole = InCircle(x, y, 64, 56, 11) || InPolygon(x, y, {{{58, 60}, {70, 60}, {74, 88}, {54, 88}}});
              return shield && !hole;
          })});
    // Back to the previous page: a chevron pointing left.
    write("Back.png", {Shape([](float x, float y) {
              return SegmentDistance(x, y, 80, 24, 40, 64) <= 9 || SegmentDistance(x, y, 40, 64, 80, 104) <= 9;
          })});
    // The current choice: a white tick on a blue disc with a white rim.
    write("Check.png", {Solid(kWhite, [](float x, float y) { return InCircle(x, y, 64, 64, 60); }),
                        Solid(Hex(0x3D78D9), [](float x, float y) { return InCircle(x, y, 64, 64, 52); }),
                        Shape([](float x, float y) {
                            return SegmentDistance(x, y, 38, 66, 56, 84) <= 8 ||
                                   SegmentDistance(x, y, 56, 84, 92, 46) <= 8;
                        })});
    // An on/off switch: a pill track with its knob at the right (on, blue) or left (off, grey).
    auto writeSwitch = [&](const char* name, bool on) {
        constexpr float kW = 160, kH = 96;
        Rgba track = on ? Hex(0x3D78D9) : Hex(0x525A75);
        float knobX = on ? kW - kH / 2 : kH / 2;
        Write(folder / name, int(kW), int(kH),
              {Solid(track, [](float x, float y) { return InRoundedRect(x, y, 4, 8, kW - 4, kH - 8, (kH - 16) / 2); }),
               Solid(kWhite, [=](float x, float y) { return InCircle(x, y, knobX, kH / 2, kH / 2 - 14); })});
    };
    writeSwitch("SwitchOn.png", true);
    writeSwitch("SwitchOff.png", false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path content = argv[1];
    WriteFlags(content / "Sprites/I18n");
    WriteIcons(content / "Sprites/Kit");
    return 0;
}
