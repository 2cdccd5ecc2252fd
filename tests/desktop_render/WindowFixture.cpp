#include "WindowFixture.h"

#include <epoxy/gl.h>

wisp::Color WindowFixture::Pixel(int x, int y) const { return Region(x, y, x + 1, y + 1).front(); }

std::vector<wisp::Color> WindowFixture::Region(int x0, int y0, int x1, int y1) const {
    int w = x1 - x0, h = y1 - y0;
    std::vector<unsigned char> bytes(size_t(w) * size_t(h) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<wisp::Color> out;
    out.reserve(size_t(w) * size_t(h));
    for (size_t i = 0; i < bytes.size(); i += 4)
        out.push_back({bytes[i] / 255.0f, bytes[i + 1] / 255.0f, bytes[i + 2] / 255.0f, bytes[i + 3] / 255.0f});
    return out;
}
