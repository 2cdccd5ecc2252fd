/*
 * Keeps a surface's named texture slots and builds materials from JSON. A load runs from the
 * loader registered at the end through LoadFile, which reads the file, to Parse, which fills a
 * fresh material by way of ReadMaterial. Errors travel back as text that gains its key and file on
 * the way, and a failed load gives null rather than a half-filled material.
 */
#include "engine/render/Material.h"

#include "engine/content/ContentJson.h"
#include "engine/content/Reflection.h"
#include "engine/content/Resources.h"

#include <nlohmann/json.hpp>

namespace wisp {

// Looks up without operator[], so reading never adds a slot. The pointer leads into the map and
// holds as long as the slot stays there.
const TextureSlot* Material::Find(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : &it->second;
}

AssetRef<Texture> Material::GetTexture(const std::string& name) const {
    const TextureSlot* s = Find(name);
    return s ? s->texture : nullptr;
}
// operator[] adds a missing slot with tiling 1 and offset 0. Setting a null texture keeps the
// slot, so HasTexture still returns true.
void Material::SetTexture(const std::string& name, AssetRef<Texture> texture) {
    _textures[name].texture = std::move(texture);
}
Vec2 Material::GetTextureScale(const std::string& name) const {
    const TextureSlot* s = Find(name);
    // Must match the default in TextureSlot, so that a missing slot and an untouched one read the
    // same.
    return s ? s->tiling : Vec2(1);
}
void Material::SetTextureScale(const std::string& name, Vec2 tiling) { _textures[name].tiling = tiling; }
Vec2 Material::GetTextureOffset(const std::string& name) const {
    const TextureSlot* s = Find(name);
    return s ? s->offset : Vec2(0);
}
void Material::SetTextureOffset(const std::string& name, Vec2 offset) { _textures[name].offset = offset; }

// Copies field by field into a new asset, so a field added to Material has to be added here too.
std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>();
    copy->color = color;
    copy->blend = blend;
    copy->lit = lit;
    copy->_textures = _textures;
    constexpr std::string_view kSuffix = " (Instance)";
    // "Laser" becomes "Laser (Instance)", and a copy of that keeps the name instead of growing a
    // second suffix. The path still names the source asset.
    copy->SetIdentity(name().ends_with(kSuffix) ? name() : name() + std::string(kSuffix), path());
    return copy;
}

namespace {

// An absent key is no error and leaves `out` as the caller set it.
std::string ReadVec2(const Json& slot, const char* key, Vec2& out) {
    auto it = slot.find(key);
    if (it == slot.end()) return "";
    if (std::string err = reflect::ReadFloats(*it, &out[0], 2, "numbers"); !err.empty())
        return std::string(key) + ": " + err;
    return "";
}

// Absent keys keep the material's defaults. The first error returns at once with `m` partly
// filled, which is why Parse drops it.
std::string ReadMaterial(const Json& json, Material& m) {
    if (!json.is_object()) return "expected an object";
    if (auto it = json.find("color"); it != json.end())
        if (std::string err = reflect::ReadFloats(*it, &m.color[0], 4, "numbers [r, g, b, a]"); !err.empty())
            return "color: " + err;
    if (auto it = json.find("blend"); it != json.end()) {
        std::string b = it->is_string() ? it->get<std::string>() : "";
        if (b == "opaque")
            m.blend = BlendMode::Opaque;
        else if (b == "transparent")
            m.blend = BlendMode::Transparent;
        else if (b == "additive")
            m.blend = BlendMode::Additive;
        else
            return "blend: expected \"opaque\", \"transparent\" or \"additive\"";
    }
    if (auto it = json.find("lit"); it != json.end()) {
        if (!it->is_boolean()) return "lit: expected a boolean";
        m.lit = it->get<bool>();
    }
    if (auto it = json.find("textures"); it != json.end()) {
        if (!it->is_object()) return "textures: expected an object of named slots";
        for (const auto& [name, slot] : it->items()) {
            if (!slot.is_object()) return "textures." + name + ": expected an object";
            // A null or absent texture is allowed: the slot then has tiling and offset but no
            // texture.
            if (auto t = slot.find("texture"); t != slot.end() && !t->is_null()) {
                if (!t->is_string()) return "textures." + name + ".texture: expected a resource path";
                std::string err;
                auto texture = Resources::Load<Texture>(t->get<std::string>(), &err);
                if (!texture) return "textures." + name + ": " + err;
                m.SetTexture(name, texture);
            }
            // Starts from the slot's present values, so a key left out is written back unchanged
            // below.
            Vec2 tiling = m.GetTextureScale(name), offset = m.GetTextureOffset(name);
            if (std::string err = ReadVec2(slot, "tiling", tiling); !err.empty()) return "textures." + name + "." + err;
            if (std::string err = ReadVec2(slot, "offset", offset); !err.empty()) return "textures." + name + "." + err;
            // These writes create the slot even when its object is empty.
            m.SetTextureScale(name, tiling);
            m.SetTextureOffset(name, offset);
        }
    }
    return "";
}

}  // namespace

// `error` is overwritten on success too, so no text from an earlier call remains.
std::shared_ptr<Material> Material::Parse(const nlohmann::json& json, std::string& error) {
    auto m = std::make_shared<Material>();
    error = ReadMaterial(json, *m);
    return error.empty() ? m : nullptr;
}

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file, std::string& error) {
    nlohmann::json json;
    if (!ReadContentJson(file, json, error)) return nullptr;
    auto m = Parse(json, error);
    // Only errors from Parse get the file name here; those of ReadContentJson are passed on as
    // they come.
    if (!m) error = file.string() + ": " + error;
    return m;
}

namespace {
// The constant exists so that its initialiser runs the registration during static initialisation,
// without a call from elsewhere.
const bool g_registered = [] {
    Resources::RegisterLoader<Material>({".material.json"}, [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<Asset>(Material::LoadFile(file, error));
    });
    return true;
}();
}  // namespace

}  // namespace wisp
