#pragma once
// Lines up the active children of a UI element in rows of equal cells from its top, each row
// centred: the language flags and the debug buttons, whose number is known only at run time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <vector>

class KsGridLayout : public wisp::Component {
public:
    WISP_TYPE(KsGridLayout, wisp::Component)

    wisp::Vec2 cellSize{200, 100};
    wisp::Vec2 spacing{20, 20};
    int columns = 1;
    float paddingTop = 0;
    // Children the grid leaves where they are (a page's title and back button).
    std::vector<wisp::Ref<wisp::Entity>> fixedChildren;

    void Arrange();

    void OnEnable() override { Arrange(); }
    // Children come and go while the page is open (entries added by game code).
    void LateUpdate() override { Arrange(); }
};
