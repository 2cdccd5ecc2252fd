#pragma once
// GPU copies of textures: uploaded on first use, refreshed when Texture::Apply() raised the
// version, freed once the texture is gone. Bilinear textures get mipmaps so far surfaces
// stay calm.
#include "engine/render/Texture.h"

#include "engine/desktop/GlApi.h"

#include <memory>
#include <unordered_map>

namespace wisp {

class GpuTextureCache {
public:
    GpuTextureCache();
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // The white 1 × 1 texture for a null one.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    GLuint white() const { return _white; }
    void Sweep();

private:
    struct Entry {
        GLuint id = 0;
        uint32_t version = 0;
        std::weak_ptr<Texture> source;
    };
    static void Upload(const Texture& texture, GLuint id);
    std::unordered_map<const Texture*, Entry> _textures;
    GLuint _white = 0;
};

}  // namespace wisp
