#pragma once
// Base of everything drawn: the enabled flag (Component::enabled) and the material list.
//
// Materials are shared assets. `material()` / `materials()` give this renderer its own copies
// on first use and keep returning them, so changing a colour through them touches this object
// only; `sharedMaterial()` / `sharedMaterials()` are the assets themselves. Assigning a list
// drops the private copies. A copy of the entity (Instantiate) shares the assets but never this
// renderer's own copies: it starts from copies of them.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <vector>

namespace wisp {

class Renderer : public Component {
public:
    WISP_TYPE(Renderer, Component)

    std::vector<AssetRef<Material>> sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<AssetRef<Material>> materials);
    // The first slot; null when the list is empty.
    AssetRef<Material> sharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }
    // Replaces the first slot (adds it to an empty list).
    void SetSharedMaterial(AssetRef<Material> material);

    // This renderer's own copy of the first slot; null when the list is empty.
    AssetRef<Material> material();
    // Own copies of every slot (empty slots stay empty).
    std::vector<AssetRef<Material>> materials();

    int materialCount() const { return int(_materials.size()); }

    // The list a copy of this renderer starts with: the shared assets, and new copies of this
    // renderer's own.
    std::vector<AssetRef<Material>> materialsForCopy() const;

protected:
    Renderer() = default;

private:
    AssetRef<Material> Own(size_t slot);

    std::vector<AssetRef<Material>> _materials;
    std::vector<bool> _owned;  // slot holds a copy made for this renderer
};

}  // namespace wisp
