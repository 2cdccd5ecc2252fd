#pragma once
// A line or block of text drawn in the element's rectangle.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace wisp {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    WISP_TYPE(Text, Graphic)

    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace wisp
