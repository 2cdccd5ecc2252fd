#pragma once
// Searches and edits over an entity's subtree. The searches return null (or nothing) when no
// entity matches, and log an error naming the missing child when `assert` is true.
#include "engine/core/Entity.h"

#include <memory>
#include <string>
#include <vector>

namespace wisp {
class Material;
}

namespace ks {

class KsEntityExtensions {
public:
    KsEntityExtensions() = delete;

    // Direct children only.
    static wisp::Entity* GetChildEntityByName(const wisp::Entity& that, const std::string& n, bool assert = false);
    static wisp::Entity* GetChildEntityByNameStart(const wisp::Entity& that, const std::string& n, bool assert = false);
    // Depth first below `that`: each child before its own children.
    static wisp::Entity* GetChildEntityByNameRec(const wisp::Entity& that, const std::string& n, bool assert = false);
    static std::vector<wisp::Entity*> GetChildEntitiesByNameRec(const wisp::Entity& that, const std::string& n,
                                                                bool assert = false);

    // A new child created at the world origin, which it keeps.
    static wisp::Entity* AddEntity(wisp::Entity& that, const std::string& n);
    // A new UI child with a rect of size (x, y) at the parent's origin, scale 1.
    static wisp::Entity* AddEntityRT(wisp::Entity& that, const std::string& n, float x, float y);

    // The layer of `that` and of everything below it.
    static void SetLayerRec(wisp::Entity& that, int layer);
    // Every material slot of every renderer on `that` and below it, inactive ones included.
    static void ChangeAllMaterial(wisp::Entity& that, const std::shared_ptr<wisp::Material>& material);
    // Ends running tweens of the UI graphics on `that` and below it and fades their alpha to
    // `fade` over `time` seconds.
    static void FadeAll(wisp::Entity& that, float fade, float time);

    // Logs "<name of that> do not have object <n>" when `assert` is true and `t` is null.
    static void _AssertObject(const wisp::Entity& that, const void* t, const std::string& n, bool assert);
};

} // namespace ks
