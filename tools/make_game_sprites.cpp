// Draws the game's art into content/Sprites/Game/: buttons and panels (white, tinted by the
// screens), the unlock bar's frame, icons for the bonuses and the special kinds, a portrait
// per hero and the logo.
//
//   cmake --build build/release --target make_game_sprites && build/release/tools/make_game_sprites content
//
// Every picture is a stack of shapes given by signed distance (negative inside), covered at
// 4 x 4 samples per pixel; a re-run gives the same files.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Colour with straight alpha: r, g and b are not scaled by a. Write also keeps its running sample
// in this type, but there the channels are already multiplied by alpha, so the two uses must not
// be mixed.
struct Color {
    float r, g, b, a = 1;
};
// Takes 0xRRGGBB and scales each byte to 0..1: 0xFFC83D has the bytes 255, 200 and 61 and gives 1,
// 0.784 and 0.239. Bits above the low 24 are dropped, so alpha can only come from the second
// argument.
Color Rgb(uint32_t hex, float a = 1) {
    return {float((hex >> 16) & 255) / 255, float((hex >> 8) & 255) / 255, float(hex & 255) / 255, a};
}

// Distance from a point in a unit square (0..1, y down) to a shape's edge; negative inside.
using Shape = std::function<float(float x, float y)>;
// One layer of a picture. Its place in the list is its depth: later layers cover earlier ones.
struct Paint {
    Shape shape;
    Color color;
};

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// hw and hh are half sizes that already include the rounding, so a radius never makes the box
// bigger. It should not exceed the smaller half size, or the ends fall short of hw. With hw 0.48,
// hh 0.16 and radius 0.16, the point 0.48 right of the centre gives qx = 0.16, qy = 0 and a
// distance of 0, exactly on the edge; the box's square corner gives 0.226 - 0.16 = 0.066, outside,
// so the ends are half circles.
Shape Box(float cx, float cy, float hw, float hh, float radius = 0) {
    return [=](float x, float y) {
        float qx = std::abs(x - cx) - hw + radius, qy = std::abs(y - cy) - hh + radius;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}
// Clamping t holds the nearest point between the two ends, which gives round caps reaching r
// beyond each end. The ends must differ, since the squared length is the divisor.
Shape Segment(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(px - dx * t, py - dy * t) - r;
    };
}
// A simple polygon, filled by the even-odd rule.
Shape Polygon(std::vector<std::pair<float, float>> p) {
    return [p](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        // j starts at the last point and then trails i, so the edge that closes the outline is
        // tested too.
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            auto [ax, ay] = p[j];
            auto [bx, by] = p[i];
            float dx = bx - ax, dy = by - ay;
            float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            d = std::min(d, std::hypot(x - ax - dx * t, y - ay - dy * t));
            // Flips once for each edge crossed by a ray going right from the point. Comparing both
            // ends with the same strict test counts a corner at the ray's height once: in the
            // diamond (0.5, 0.18), (0.72, 0.5), (0.5, 0.82), (0.28, 0.5), its centre flips on the
            // lower right edge alone and is inside. A level edge fails the first test, so dy is
            // never zero in the division.
            if ((ay > y) != (by > y) && x < ax + (y - ay) * dx / dy) inside = !inside;
        }
        return inside ? -d : d;
    };
}
Shape Ring(float cx, float cy, float r, float width) {
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width / 2; };
}
// The nearer edge wins, so a point is inside when it is inside either shape. One Paint made of a
// union is covered once per sample, so a translucent colour would not darken where the parts
// overlap.
Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Negating b swaps its inside and outside, and the maximum then needs both: inside a and outside
// b. The part cut away stays transparent, which painting another layer on top could not achieve.
Shape Minus(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
// `n` points around a centre, alternating outer and inner radius.
Shape Star(float cx, float cy, int n, float outer, float inner, float turn = 0) {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < 2 * n; ++i) {
        // The quarter turn taken off puts the first outer point straight up, as y grows downwards:
        // at i = 0 and turn 0 the sine is -1. Steps of kPi / n make the 2 * n points go round
        // exactly once.
        float a = turn + kPi * float(i) / float(n) - kPi / 2;
        float r = i % 2 ? inner : outer;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(p);
}

// Each sample runs through the paints from bottom to top, and the 16 samples are then averaged
// into one pixel. Cost grows with pixels times 16 times paints, as every shape is evaluated at
// every sample.
void Write(const std::filesystem::path& file, int width, int height, const std::vector<Paint>& paints) {
    constexpr int kSamples = 4;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // Both axes are divided by the longer side, so circles stay round on any canvas. The longer
    // side spans 0..1 and the other less: at 512 x 192, y ends at 0.375, and anything drawn below
    // that is lost.
    const float unit = float(std::max(width, height));
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
            for (int s = 0; s < kSamples * kSamples; ++s) {
                // Samples sit in the middle of their quarter cells, at 0.125, 0.375, 0.625 and
                // 0.875 of the pixel, so they lean to neither side.
                float x = (float(px) + (float(s % kSamples) + 0.5f) / kSamples) / unit;
                float y = (float(py) + (float(s / kSamples) + 0.5f) / kSamples) / unit;
                Color c{0, 0, 0, 0};
                for (const Paint& p : paints) {
                    // Only the sign matters here, so a shape may return something other than a
                    // true distance as long as it is positive outside. A sample exactly on the
                    // edge counts as covered.
                    if (p.shape(x, y) > 0) continue;
                    float k = p.color.a;
                    // Puts this paint over what is already there, in premultiplied form. With k =
                    // 1 nothing below shows; black at 0.18 over an empty sample leaves alpha 0.18.
                    c = {p.color.r * k + c.r * (1 - k), p.color.g * k + c.g * (1 - k), p.color.b * k + c.b * (1 - k),
                         k + c.a * (1 - k)};
                }
                r += c.r;
                g += c.g;
                b += c.b;
                a += c.a;
            }
            // The clamp comes before the narrowing, because a value past 255 would wrap round in
            // uint8_t.
            auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            uint8_t* out = &pixels[(size_t(py) * size_t(width) + size_t(px)) * 4];
            // PNG stores straight alpha, so the summed colour is divided by the summed alpha; the
            // sample count cancels out. If white covers 8 of 16 samples, r / a = 8 / 8 gives 255
            // while alpha becomes 128. Without the division, edges would get a dark fringe. Empty
            // pixels take 0 to avoid dividing by zero.
            out[0] = byte(a > 0 ? r / a : 0);
            out[1] = byte(a > 0 ? g / a : 0);
            out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / (kSamples * kSamples));
        }
    // The PNG writer does not create folders, so this has to come first. It does nothing when the
    // folder already exists.
    std::filesystem::create_directories(file.parent_path());
    if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
}

const Color kWhite = Rgb(0xFFFFFF);
const Color kShade = Rgb(0x000000, 0.18f);
const Color kInk = Rgb(0x1B1F3B);

// A round badge in the hero's colour with a light rim, under the hero's emblem.
std::vector<Paint> Badge(Color color, std::vector<Paint> emblem) {
    // Bottom to top: the shadow lies 0.02 lower, so only a thin crescent shows beneath the white
    // disc, and its lowest point, 0.52 + 0.47 = 0.99, still fits the canvas. The coloured disc is
    // 0.05 smaller in radius, which leaves the rim.
    std::vector<Paint> p = {
        {Circle(0.5f, 0.52f, 0.47f), kShade}, {Circle(0.5f, 0.5f, 0.47f), kWhite}, {Circle(0.5f, 0.5f, 0.42f), color}};
    // The emblem goes last to lie on top. Nothing clips it to the disc, so parts further than 0.42
    // from the centre would run over the rim.
    p.insert(p.end(), emblem.begin(), emblem.end());
    return p;
}

Shape Bolt(float s = 1) {
    // Scales a point about the picture's centre, so the bolt shrinks in place: with s = 0.7,
    // (0.56, 0.14) moves to (0.542, 0.248).
    auto at = [s](float x, float y) { return std::pair{0.5f + (x - 0.5f) * s, 0.5f + (y - 0.5f) * s}; };
    return Polygon({at(0.56f, 0.14f), at(0.3f, 0.54f), at(0.48f, 0.54f), at(0.42f, 0.86f), at(0.72f, 0.42f),
                    at(0.53f, 0.42f), at(0.62f, 0.14f)});
}
Shape Flame() {
    return Polygon({{0.5f, 0.14f},
                    {0.62f, 0.34f},
                    {0.7f, 0.28f},
                    {0.76f, 0.52f},
                    {0.72f, 0.72f},
                    {0.6f, 0.84f},
                    {0.4f, 0.84f},
                    {0.28f, 0.72f},
                    {0.24f, 0.52f},
                    {0.32f, 0.36f},
                    {0.38f, 0.46f}});
}
Shape Snowflake() {
    Shape s = Circle(0.5f, 0.5f, 0.06f);
    for (int i = 0; i < 6; ++i) {
        // Arms are 60 degrees apart. For i = 1 the cosine is 0.5 and the sine 0.866, so the arm's
        // tip is at (0.65, 0.76).
        float a = kPi * float(i) / 3, c = std::cos(a), d = std::sin(a);
        // Each Union wraps the shape built so far, so the result is a chain 18 deep by the end.
        s = Union(s, Segment(0.5f, 0.5f, 0.5f + 0.3f * c, 0.5f + 0.3f * d, 0.035f));
        float bx = 0.5f + 0.19f * c, by = 0.5f + 0.19f * d;
        for (float side : {-1.0f, 1.0f}) {
            // Two twigs leave the arm at 45 degrees to either side, starting 0.19 from the centre.
            float e = a + side * kPi / 4;
            s = Union(s, Segment(bx, by, bx + 0.1f * std::cos(e), by + 0.1f * std::sin(e), 0.028f));
        }
    }
    return s;
}
Shape Shield() {
    return Polygon({{0.5f, 0.16f}, {0.78f, 0.26f}, {0.74f, 0.58f}, {0.5f, 0.86f}, {0.26f, 0.58f}, {0.22f, 0.26f}});
}

// The name is matched exactly, case included. An unknown one falls through to an empty list, which
// Write turns into a fully transparent picture without any message.
std::vector<Paint> Hero(const std::string& name) {
    const Color gold = Rgb(0xFFC83D), red = Rgb(0xE0302F), dark = Rgb(0x231F35);
    if (name == "Flash") return Badge(red, {{Bolt(), gold}});
    if (name == "IronMan")
        return Badge(Rgb(0xB3202A), {{Box(0.5f, 0.52f, 0.2f, 0.25f, 0.12f), gold},
                                     {Box(0.41f, 0.46f, 0.07f, 0.025f, 0.02f), Rgb(0xCFF4FF)},
                                     {Box(0.59f, 0.46f, 0.07f, 0.025f, 0.02f), Rgb(0xCFF4FF)},
                                     {Box(0.5f, 0.65f, 0.09f, 0.02f, 0.01f), Rgb(0x8A6A10)}});
    // The large box and the four small ones overlap in the same green, so they merge into one
    // silhouette; the paler line is drawn over them.
    if (name == "Hulk")
        return Badge(Rgb(0x4CAF3A), {{Box(0.5f, 0.55f, 0.2f, 0.16f, 0.06f), Rgb(0x2F7D24)},
                                     {Box(0.36f, 0.42f, 0.055f, 0.06f, 0.04f), Rgb(0x2F7D24)},
                                     {Box(0.47f, 0.4f, 0.055f, 0.07f, 0.04f), Rgb(0x2F7D24)},
                                     {Box(0.58f, 0.4f, 0.055f, 0.07f, 0.04f), Rgb(0x2F7D24)},
                                     {Box(0.68f, 0.43f, 0.05f, 0.06f, 0.04f), Rgb(0x2F7D24)},
                                     {Box(0.5f, 0.6f, 0.14f, 0.018f, 0.01f), Rgb(0x6FD85A)}});
    if (name == "IceQueen") return Badge(Rgb(0x5BC8F5), {{Snowflake(), kWhite}});
    // The red diamond is painted whole and the blue triangle then covers its left half, so no gap
    // can open along the join.
    if (name == "HarleyQueen")
        return Badge(Rgb(0x1E1E2A), {{Polygon({{0.5f, 0.18f}, {0.72f, 0.5f}, {0.5f, 0.82f}, {0.28f, 0.5f}}), red},
                                     {Polygon({{0.5f, 0.18f}, {0.5f, 0.82f}, {0.28f, 0.5f}}), Rgb(0x2E6CE6)},
                                     {Circle(0.5f, 0.5f, 0.06f), kWhite}});
    if (name == "Thanos") {
        std::vector<Paint> stones = {{Box(0.5f, 0.56f, 0.2f, 0.22f, 0.08f), gold}};
        const uint32_t gem[] = {0xFF3B3B, 0x3B7BFF, 0xFFE23B, 0x9B4BFF, 0x3BFF7B, 0xFF9B3B};
        // The row runs from x = 0.34 to 0.66, centred on 0.5. It uses the first five colours; the
        // sixth is kept for the larger circle below.
        for (int i = 0; i < 5; ++i) stones.push_back({Circle(0.34f + 0.08f * float(i), 0.42f, 0.032f), Rgb(gem[i])});
        stones.push_back({Circle(0.5f, 0.62f, 0.06f), Rgb(gem[5])});
        return Badge(Rgb(0x6B3FA0), stones);
    }
    if (name == "FireMan")
        return Badge(Rgb(0xF26B1D), {{Flame(), Rgb(0xFFD23F)}, {Circle(0.5f, 0.68f, 0.1f), Rgb(0xFFF3C4)}});
    if (name == "SilverSurfer")
        return Badge(Rgb(0x9AA7B8), {{[](float x, float y) {  // a tilted board
                                          // Turns the point into the board's own axes, with 0.8
                                          // and 0.6 as cosine and sine (their squares add up to
                                          // 1). The ellipse test below has the right sign but is
                                          // no true distance. The stripe's end (0.7, 0.65) gives u
                                          // = 0.25, v = 0, so it lies on the long axis, within the
                                          // half length of 0.34.
                                          float u = (x - 0.5f) * 0.8f + (y - 0.5f) * 0.6f;
                                          float v = -(x - 0.5f) * 0.6f + (y - 0.5f) * 0.8f;
                                          return std::hypot(u / 0.34f, v / 0.09f) - 1;
                                      },
                                      Rgb(0xF4F7FB)},
                                     {Segment(0.3f, 0.35f, 0.7f, 0.65f, 0.012f), Rgb(0x6E7C90)}});
    if (name == "SuperMan")
        return Badge(Rgb(0x2453C8),
                     {{Polygon({{0.3f, 0.3f}, {0.7f, 0.3f}, {0.78f, 0.42f}, {0.5f, 0.8f}, {0.22f, 0.42f}}), gold},
                      {Polygon({{0.35f, 0.35f}, {0.65f, 0.35f}, {0.7f, 0.43f}, {0.5f, 0.71f}, {0.3f, 0.43f}}), red},
                      {Box(0.5f, 0.47f, 0.1f, 0.035f, 0.03f), gold}});
    if (name == "SharkMan")
        return Badge(Rgb(0x1A8C9C),
                     {{Polygon({{0.3f, 0.62f}, {0.58f, 0.2f}, {0.54f, 0.42f}, {0.72f, 0.62f}}), Rgb(0xD8E6EE)},
                      {Box(0.5f, 0.7f, 0.3f, 0.04f, 0.04f), Rgb(0x7FE0F0)}});
    // The small bolt has the badge's own colour, so it looks cut out of the star.
    if (name == "Electro") return Badge(dark, {{Star(0.5f, 0.5f, 8, 0.36f, 0.2f), Rgb(0xC8F03C)}, {Bolt(0.7f), dark}});
    return {};
}

// A picture to be written: name becomes the file name without its extension, the size is in
// pixels, and the paints run from bottom to top.
struct Named {
    const char* name;
    int width, height;
    std::vector<Paint> paints;
};

std::vector<Named> Art() {
    std::vector<Named> art;
    // Tintable white pieces, with a soft lower edge for depth; wide ones draw on a wide canvas.
    art.push_back({"Button",
                   512,
                   192,
                   {{Box(0.5f, 0.2f, 0.48f, 0.16f, 0.16f), Rgb(0x000000, 0.22f)},
                    {Box(0.5f, 0.18f, 0.48f, 0.16f, 0.16f), Rgb(0xDADDE6)},
                    {Box(0.5f, 0.17f, 0.48f, 0.15f, 0.15f), kWhite}}});
    art.push_back({"Round",
                   192,
                   192,
                   {{Circle(0.5f, 0.52f, 0.46f), Rgb(0x000000, 0.22f)},
                    {Circle(0.5f, 0.5f, 0.46f), Rgb(0xDADDE6)},
                    {Circle(0.5f, 0.49f, 0.45f), kWhite}}});
    art.push_back({"Panel", 256, 256, {{Box(0.5f, 0.5f, 0.48f, 0.48f, 0.12f), kWhite}}});
    // The dark disc covers all but the outer 0.04 of the gold one, leaving a ring about 20 pixels
    // wide.
    art.push_back({"BarFrame",
                   512,
                   512,
                   {{Circle(0.5f, 0.5f, 0.48f), Rgb(0xFFC83D)}, {Circle(0.5f, 0.5f, 0.44f), Rgb(0x1B1F3B)}}});
    // The two strokes share the point (0.44, 0.68), where their round caps form the corner of the
    // tick.
    art.push_back(
        {"Check",
         128,
         128,
         {{Circle(0.5f, 0.5f, 0.46f), Rgb(0x2BB673)},
          {Union(Segment(0.28f, 0.52f, 0.44f, 0.68f, 0.06f), Segment(0.44f, 0.68f, 0.74f, 0.34f, 0.06f)), kWhite}}});
    // The hole is cut with Minus so that the background shows through it. The turn of kPi / 16 is
    // half the step between neighbouring points, so the top falls midway between an outer and an
    // inner one.
    art.push_back({"Settings",
                   128,
                   128,
                   {{Minus(Union(Star(0.5f, 0.5f, 8, 0.44f, 0.36f, kPi / 16), Circle(0.5f, 0.5f, 0.36f)),
                           Circle(0.5f, 0.5f, 0.15f)),
                     kWhite}}});
    art.push_back({"Back",
                   128,
                   128,
                   {{Union(Segment(0.3f, 0.5f, 0.72f, 0.5f, 0.07f),
                           Union(Segment(0.3f, 0.5f, 0.5f, 0.28f, 0.07f), Segment(0.3f, 0.5f, 0.5f, 0.72f, 0.07f))),
                     kWhite}}});
    art.push_back({"Skip",
                   128,
                   128,
                   {{Union(Polygon({{0.2f, 0.26f}, {0.5f, 0.5f}, {0.2f, 0.74f}}),
                           Polygon({{0.48f, 0.26f}, {0.78f, 0.5f}, {0.48f, 0.74f}})),
                     kWhite}}});
    art.push_back({"Ad",
                   128,
                   128,
                   {{Box(0.5f, 0.5f, 0.4f, 0.3f, 0.08f), kWhite},
                    {Polygon({{0.42f, 0.36f}, {0.64f, 0.5f}, {0.42f, 0.64f}}), Rgb(0x2BB673)}}});
    // Bonuses.
    art.push_back({"BonusShield", 256, 256,
                   Badge(Rgb(0x3B8CF0), {{Shield(), kWhite}, {Box(0.5f, 0.45f, 0.03f, 0.16f), Rgb(0x3B8CF0)}})});
    art.push_back(
        {"BonusGiant", 256, 256,
         Badge(Rgb(0xF5A623),
               {{Union(Segment(0.5f, 0.74f, 0.5f, 0.3f, 0.06f),
                       Union(Segment(0.5f, 0.26f, 0.32f, 0.44f, 0.06f), Segment(0.5f, 0.26f, 0.68f, 0.44f, 0.06f))),
                 kWhite}})});
    // Only the first entry spells out std::pair: the list's element type is deduced from it and
    // the others convert to it. These files show the same badges as the heroes' own portraits, so
    // a change in Hero alters both.
    for (auto [file, hero] :
         {std::pair{"BonusThanos", "Thanos"}, {"BonusFireMan", "FireMan"}, {"BonusSilverSurfer", "SilverSurfer"}})
        art.push_back({file, 256, 256, Hero(hero)});
    // Special kinds.
    art.push_back({"KindDestroy",
                   128,
                   128,
                   {{Box(0.5f, 0.5f, 0.4f, 0.34f, 0.04f), Rgb(0xC0612B)},
                    {Union(Box(0.5f, 0.34f, 0.4f, 0.015f), Box(0.5f, 0.66f, 0.4f, 0.015f)), Rgb(0x7A3A17)},
                    {Star(0.5f, 0.5f, 7, 0.3f, 0.12f), Rgb(0xFFD23F)}}});
    // The white rim is what the smaller blue disc leaves uncovered, 0.07 wide. The knob's box ends
    // at y = 0.17, exactly where the disc begins (0.55 - 0.38).
    art.push_back({"KindRun",
                   128,
                   128,
                   {{Circle(0.5f, 0.55f, 0.38f), kWhite},
                    {Circle(0.5f, 0.55f, 0.31f), Rgb(0x2E6CE6)},
                    {Box(0.5f, 0.12f, 0.08f, 0.05f, 0.02f), kWhite},
                    {Segment(0.5f, 0.55f, 0.64f, 0.4f, 0.04f), kWhite}}});
    // The outline narrows to 0.04 at the middle instead of crossing itself, which keeps it a
    // simple polygon as Polygon expects.
    art.push_back(
        {"KindSave",
         128,
         128,
         {{Polygon({{0.26f, 0.12f}, {0.74f, 0.12f}, {0.52f, 0.5f}, {0.74f, 0.88f}, {0.26f, 0.88f}, {0.48f, 0.5f}}),
           kWhite},
          {Polygon({{0.34f, 0.82f}, {0.66f, 0.82f}, {0.5f, 0.6f}}), Rgb(0xFFC83D)}}});
    // Each name serves both as the key for Hero and as the file name, so a new hero needs a branch
    // there and an entry here, spelled alike.
    for (const char* hero : {"Flash", "IronMan", "Hulk", "IceQueen", "HarleyQueen", "Thanos", "FireMan", "SilverSurfer",
                             "SuperMan", "SharkMan", "Electro"})
        art.push_back({hero, 256, 256, Hero(hero)});
    // The logo: a friendly ghost with a speed trail.
    art.push_back({"Logo",
                   512,
                   512,
                   {{Segment(0.12f, 0.44f, 0.36f, 0.44f, 0.03f), Rgb(0x8FE3FF, 0.7f)},
                    {Segment(0.08f, 0.56f, 0.34f, 0.56f, 0.03f), Rgb(0x8FE3FF, 0.5f)},
                    {Segment(0.16f, 0.68f, 0.36f, 0.68f, 0.03f), Rgb(0x8FE3FF, 0.35f)},
                    {Union(Circle(0.6f, 0.42f, 0.24f), Polygon({{0.36f, 0.42f},
                                                                {0.84f, 0.42f},
                                                                {0.84f, 0.82f},
                                                                {0.76f, 0.76f},
                                                                {0.68f, 0.84f},
                                                                {0.6f, 0.76f},
                                                                {0.52f, 0.84f},
                                                                {0.44f, 0.76f},
                                                                {0.36f, 0.82f}})),
                     kWhite},
                    {Circle(0.52f, 0.42f, 0.045f), kInk},
                    {Circle(0.68f, 0.42f, 0.045f), kInk},
                    {Circle(0.6f, 0.56f, 0.035f), Rgb(0xFF7AA2)}}});
    return art;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is accepted; otherwise nothing is drawn and the exit code is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "Sprites" / "Game";
    // The list returned by Art lives until the loop ends, so the references into it stay valid.
    // Button, for example, goes to Sprites/Game/Button.png under the given folder, replacing an
    // earlier file.
    for (const Named& n : Art()) Write(out / (std::string(n.name) + ".png"), n.width, n.height, n.paints);
    return 0;
}
