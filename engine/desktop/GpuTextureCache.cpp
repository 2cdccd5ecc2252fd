/*
 * Maps each texture to an OpenGL texture and uploads its pixels when the stored source or version
 * no longer matches. Get creates the OpenGL name once and reuses it for later uploads, so
 * refreshed pixels keep the same id. Entries hold weak references; Sweep deletes those whose
 * texture is gone, and the white fallback stays until the destructor.
 */
#include "engine/desktop/GpuTextureCache.h"

namespace wisp {

GpuTextureCache::GpuTextureCache() {
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and without them this texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuTextureCache::~GpuTextureCache() {
    for (auto& [texture, entry] : _textures) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &_white);
}

GLuint GpuTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return _white;
    Entry& e = _textures[texture.get()];
    // A new entry has an empty source and so counts as stale, which triggers its first upload. The
    // same test catches a new texture at the address of a dead one.
    bool stale = e.source.lock() != texture;
    if (!e.id) glGenTextures(1, &e.id);
    if (stale || e.version != texture->version()) {
        e.source = texture;
        e.version = texture->version();
        Upload(*texture, e.id);
    }
    return e.id;
}

void GpuTextureCache::Upload(const Texture& texture, GLuint id) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 is the bottom row, which is where OpenGL starts too.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.data().data());
    bool bilinear = texture.filterMode == FilterMode::Bilinear;
    // Mipmaps are made from level 0, so this has to follow glTexImage2D on each upload.
    if (bilinear) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
    // Filter and wrap modes reach OpenGL only during an upload, so changing them shows with the
    // next one.
    GLint wrap = texture.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GpuTextureCache::Sweep() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace wisp
