/*
 * Collects 2D shapes as triangles and draws them in the order they were added, in as few draw
 * calls as texture and font changes allow. Init comes first, then the shape calls between Begin
 * and End. They append to _vertices, and Flush uploads and draws what has gathered. One shader
 * serves pictures, text and rounded rectangles, told apart by the first component of each vertex's
 * shape, so switching between them needs no new program.
 */
#include "engine/desktop/QuadBatch.h"

#include <cstddef>

namespace wisp {
namespace {

// Maps (0, 0) to the bottom left corner and uScreen to the top right, so y points up.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In text, the distance 0.5 is the glyph's edge, and fwidth keeps its blur about a pixel wide at
// any size. For a rounded box, dist is negative inside and zero on the edge. With half size 50 x
// 20 and radius 20, the point (50, 0) gives q = (20, 0), dist 0 and half the alpha.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (vShape.x < 0.5) {
        fragColor = texture(uTexture, vUv) * vColor;
    } else if (vShape.x < 1.5) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-4);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
    } else {
        // vUv is the position from the centre; vShape.yz the half size, vShape.w the radius.
        vec2 q = abs(vUv) - (vShape.yz - vShape.w);
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.w;
        float aa = max(fwidth(dist), 1e-4);
        fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - dist / aa, 0.0, 1.0));
    }
    if (fragColor.a <= 0.0) discard;
}
)";

}  // namespace

QuadBatch::~QuadBatch() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
}

bool QuadBatch::Init(GLuint whiteTexture) {
    _white = whiteTexture;
    if (!_program.Build("2d", kVertex, kFragment)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // Must be bound before the attribute pointers, since each one records the buffer bound at that
    // moment.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glBindVertexArray(0);
    return true;
}

void QuadBatch::Begin(Vec2 size) {
    _size = size;
    _drawCalls = 0;
    _vertices.clear();
    _texture = _white;
    _font = nullptr;
}

void QuadBatch::End() {
    Flush();
    _lastDrawCalls = _drawCalls;
}

void QuadBatch::Use(GLuint texture) {
    if (texture != _texture) {
        // Waiting vertices belong to the old texture and must be drawn before it changes.
        Flush();
        _texture = texture;
    }
}

void QuadBatch::Push(Vec2 p, Vec2 uv, const Color& c, const Vec4& shape) { _vertices.push_back({p, uv, c, shape}); }

void QuadBatch::Rectangle(const Rect& r, const Color& color) { Image(r, _white, Vec2(0), Vec2(1), color); }

void QuadBatch::RoundedRectangle(const Rect& r, float radius, const Color& color) {
    if (r.width() <= 0 || r.height() <= 0 || color.a <= 0) return;
    Vec2 half = r.size() * 0.5f;
    // A radius of 50 on a 100 x 40 rectangle becomes 20, which makes a pill.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Vec4 shape{float(kRounded), half.x, half.y, radius};
    Vec2 c = r.center();
    Vec2 p[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    // The offset from the centre travels in place of texture coordinates. The shader ignores the
    // texture's colour here, so no Use is needed and the shape joins the current batch.
    for (int i : {0, 1, 2, 0, 2, 3}) Push(p[i], p[i] - c, color, shape);
}

void QuadBatch::Image(const Rect& r, GLuint texture, Vec2 uvMin, Vec2 uvMax, const Color& color) {
    if (r.width() <= 0 || r.height() <= 0 || color.a <= 0) return;
    Use(texture);
    Vec4 shape{float(kTextured), 0, 0, 0};
    Vec2 p[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    Vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) Push(p[i], uv[i], color, shape);
}

void QuadBatch::Fan(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, GLuint texture, const Color& color) {
    // Two points make no triangle, and a shorter uvs would be read past its end.
    if (points.size() < 3 || uvs.size() != points.size() || color.a <= 0) return;
    Use(texture);
    Vec4 shape{float(kTextured), 0, 0, 0};
    // Triangles share the first point, so the outline should be convex. Five points give three
    // triangles, nine vertices.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        Push(points[0], uvs[0], color, shape);
        Push(points[i], uvs[i], color, shape);
        Push(points[i + 1], uvs[i + 1], color, shape);
    }
}

void QuadBatch::Text(Font& font, std::string_view utf8, const Rect& r, float size, TextAnchor alignment,
                     const Color& color, bool wrap) {
    if (color.a <= 0) return;
    const std::vector<PlacedGlyph>& glyphs = _layout.Place(font, utf8, r, size, alignment, wrap);
    if (glyphs.empty()) return;
    // The atlas id never changes, only its contents: uploads wait for the flush.
    if (_font != &font) {
        // Flush uploads glyphs for one font, _font, so text waiting in the previous font is drawn
        // before it is replaced.
        Flush();
        _font = &font;
    }
    Use(font.Texture());
    Vec4 shape{float(kText), 0, 0, 0};
    for (const PlacedGlyph& g : glyphs) {
        const Rect& q = g.quad;
        Vec2 p[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
        // The quad's corners start at the bottom left while the atlas coordinates name top left
        // and bottom right, so v is swapped.
        Vec2 uv[4] = {
            {g.uvTopLeft.x, g.uvBottomRight.y}, g.uvBottomRight, {g.uvBottomRight.x, g.uvTopLeft.y}, g.uvTopLeft};
        for (int i : {0, 1, 2, 0, 2, 3}) Push(p[i], uv[i], color, shape);
    }
}

void QuadBatch::Flush() {
    if (_vertices.empty()) return;
    // Has to happen before the draw, or new glyphs would be missing from the atlas.
    if (_font) _font->Texture();  // uploads glyphs rendered since the last flush
    _program.Use();
    glUniform2f(_program.Uniform("uScreen"), _size.x, _size.y);
    glUniform1i(_program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(_vertices.size()));
    glBindVertexArray(0);
    ++_drawCalls;
    _vertices.clear();
}

}  // namespace wisp
