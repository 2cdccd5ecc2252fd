#pragma once
// Developer spawner: each Space press drops one `testObject` at a random point of the play
// volume, removed 5 s later.
#include "engine/core/Component.h"

#include <memory>

namespace wisp {
class Template;
}

class Test : public wisp::Component {
public:
    WISP_TYPE(Test, wisp::Component)

    std::shared_ptr<wisp::Template> testObject;

    void Update() override;
};
