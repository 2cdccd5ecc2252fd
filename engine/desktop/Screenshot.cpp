/*
 * Reads the current framebuffer back as tightly packed RGB bytes and writes them to a PNG,
 * creating its parent folders first.
 */
#include "engine/desktop/Screenshot.h"

#include "engine/desktop/GlApi.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <vector>

namespace wisp {

bool Screenshot::Capture(int width, int height, const std::filesystem::path& file, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to capture";
        return false;
    }
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
    // With GL's default alignment of 4, a 5 pixel row would take 16 bytes instead of 15 and run
    // past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // GL returns the bottom row first, while a PNG starts at the top.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), width, height, 3, pixels.data(), width * 3)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace wisp
