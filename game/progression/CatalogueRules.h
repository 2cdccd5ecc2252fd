#pragma once
// What the catalogue's content must hold for level selection, portals and the special level
// offer to work: checked over a whole scene by the content checker.
#include <string>
#include <vector>

namespace wisp {
class Entity;
}

namespace CatalogueRules {
// Problems of the catalogue and the special level offer found in the trees of `roots` (none
// when they hold neither).
std::vector<std::string> Check(const std::vector<const wisp::Entity*>& roots);
}  // namespace CatalogueRules
