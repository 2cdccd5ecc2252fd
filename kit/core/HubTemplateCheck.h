#pragma once
// What the kit's hub template ("KSManager") must hold for the kit to start: the hub at its root
// with its configuration, the kit store, and one live component of each service manager. The
// start-up reports these problems and the content checker rejects them.
#include "engine/content/ContentError.h"

#include <vector>

namespace wisp {
class Entity;
}

struct HubProblem {
    std::string location;  // entity path in the template, "" for the whole template
    std::string message;
    bool fatal = false;  // the kit cannot start; otherwise it runs without that manager
};

std::vector<HubProblem> CheckHubTemplate(const wisp::Entity& root);
