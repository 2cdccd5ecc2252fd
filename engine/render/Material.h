#pragma once
// How a surface is drawn: a colour, named textures with tiling and offset, a blend mode.
// Materials are assets shared by reference; a renderer hands out a private copy when game
// code wants to change one object only (Renderer::material()).
//
// ".material.json": {"color": [r, g, b, a], "blend": "opaque" | "transparent" | "additive",
//                    "lit": true, "textures": {"_MainTex": {"texture": "Textures/laser",
//                    "tiling": [1, 1], "offset": [0, 0]}}}
#include "engine/content/Asset.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wisp {

enum class BlendMode { Opaque, Transparent, Additive };

struct TextureSlot {
    AssetRef<Texture> texture;
    Vec2 tiling{1, 1};
    Vec2 offset{0, 0};
};

class Material : public Asset {
public:
    const char* TypeName() const override { return "Material"; }

    static constexpr const char* kMainTexture = "_MainTex";

    static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file, std::string& error);
    // Texture paths are resource paths, loaded through Resources.
    static std::shared_ptr<Material> Parse(const nlohmann::json& json, std::string& error);

    // A copy named "<name> (Instance)" (a copy of a copy keeps that name); textures stay shared.
    std::shared_ptr<Material> Instantiate() const;

    Color color = colors::White;
    BlendMode blend = BlendMode::Opaque;
    // Lit by the scene's light, or drawn in its plain colour.
    bool lit = true;

    // Slots are created on first write; reading a missing slot gives an empty slot.
    bool HasTexture(const std::string& name) const { return _textures.count(name) != 0; }
    AssetRef<Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, AssetRef<Texture> texture);
    Vec2 GetTextureScale(const std::string& name) const;
    void SetTextureScale(const std::string& name, Vec2 tiling);
    Vec2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vec2 offset);
    const std::map<std::string, TextureSlot>& textures() const { return _textures; }

    AssetRef<Texture> mainTexture() const { return GetTexture(kMainTexture); }

private:
    const TextureSlot* Find(const std::string& name) const;
    std::map<std::string, TextureSlot> _textures;
};

} // namespace wisp
