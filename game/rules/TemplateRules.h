#pragma once
// What the game's templates must hold beyond their fields, checked by the content checker on
// every template it builds: a hero's upgrade colour table pairs each renderer with one of its
// materials; an IronMan trigger stands on a wall with bricks and has points to aim at. Each
// message names the entity and the problem.
#include <string>
#include <vector>

namespace wisp {
class Entity;
}

namespace TemplateRules {
std::vector<std::string> Check(const wisp::Entity& root);
}  // namespace TemplateRules
