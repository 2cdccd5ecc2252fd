#pragma once
// Batched 2D drawing on the phone screen (pixels, y up from the bottom-left): plain, rounded
// and textured rectangles, textured polygons and distance-field text. Shapes are collected in
// order and drawn in as few calls as the textures allow, so what is added later lies on top.
// Its buffers outlive the frame: drawing a frame like the last one allocates nothing.
#include "engine/desktop/Font.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/TextLayout.h"
#include "engine/render/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

#include "engine/desktop/GlApi.h"

#include <string_view>
#include <vector>

namespace wisp {

class QuadBatch {
public:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Color color;
        Vec4 shape;  // x: kind; rounded rectangles: half size (y, z) and corner radius (w)
    };

    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Init(GLuint whiteTexture);
    // Starts a frame of drawing onto a screen of `size` units.
    void Begin(Vec2 size);
    void End();

    void Rectangle(const Rect& r, const Color& color);
    void RoundedRectangle(const Rect& r, float radius, const Color& color);
    void Image(const Rect& r, GLuint texture, Vec2 uvMin, Vec2 uvMax, const Color& color);
    // A fan of vertices around the first one (convex polygons).
    void Fan(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, GLuint texture, const Color& color);
    void Text(Font& font, std::string_view utf8, const Rect& r, float size, TextAnchor alignment, const Color& color,
              bool wrap = true);

    // Draw calls of the last End().
    int drawCalls() const { return _lastDrawCalls; }

private:
    enum Kind { kTextured = 0, kText = 1, kRounded = 2 };
    void Use(GLuint texture);
    void Push(Vec2 p, Vec2 uv, const Color& c, const Vec4& shape);
    void Flush();

    GlProgram _program;
    GLuint _vao = 0, _vbo = 0;
    GLuint _white = 0;
    GLuint _texture = 0;
    Font* _font = nullptr;  // whose atlas may need uploading before a flush
    std::vector<Vertex> _vertices;  // kept between frames
    TextLayout _layout;
    Vec2 _size{1};
    int _drawCalls = 0;
    int _lastDrawCalls = 0;
};

}  // namespace wisp
