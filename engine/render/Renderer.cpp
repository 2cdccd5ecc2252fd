/*
 * Keeps a list of material slots and a parallel list of flags marking the slots that hold a
 * private copy. Both lists change size together, so one index serves both. material() and
 * materials() replace shared slots with copies through Own, while the setters clear the flags.
 */
#include "engine/render/Renderer.h"

#include "engine/content/Reflection.h"

namespace wisp {

void Renderer::SetSharedMaterials(std::vector<AssetRef<Material>> materials) {
    _materials = std::move(materials);
    _owned.assign(_materials.size(), false);
}

void Renderer::SetSharedMaterial(AssetRef<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(nullptr);
        _owned.push_back(false);
    }
    _materials[0] = std::move(material);
    _owned[0] = false;
}

AssetRef<Material> Renderer::Own(size_t slot) {
    // The flag makes later calls return the same copy; a null slot stays unowned.
    if (!_owned[slot] && _materials[slot]) {
        _materials[slot] = _materials[slot]->Instantiate();
        _owned[slot] = true;
    }
    return _materials[slot];
}

AssetRef<Material> Renderer::material() { return _materials.empty() ? nullptr : Own(0); }

std::vector<AssetRef<Material>> Renderer::materials() {
    for (size_t i = 0; i < _materials.size(); ++i) Own(i);
    return _materials;
}

std::vector<AssetRef<Material>> Renderer::materialsForCopy() const {
    std::vector<AssetRef<Material>> list = _materials;
    for (size_t i = 0; i < list.size(); ++i)
        if (_owned[i]) list[i] = list[i]->Instantiate();
    return list;
}

WISP_REGISTER(Renderer,
              [](auto& t) { t.Property("materials", &Renderer::materialsForCopy, &Renderer::SetSharedMaterials); })

}  // namespace wisp
