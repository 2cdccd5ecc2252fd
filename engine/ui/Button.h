#pragma once
// A widget that raises onClick when a press on it is released over it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace wisp {

class Button : public Selectable {
public:
    WISP_TYPE(Button, Selectable)

    Event<> onClick;

protected:
    void OnClick() override { onClick.Invoke(); }
};

}  // namespace wisp
