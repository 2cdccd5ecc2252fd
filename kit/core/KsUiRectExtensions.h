#pragma once
// Insets of a UI rectangle from the edges of its anchors.
#include "engine/ui/RectTransform.h"

namespace ks {

class KsUiRectExtensions {
public:
    KsUiRectExtensions() = delete;

    static void SetLeft(wisp::RectTransform& rect, float v);
    static void SetRight(wisp::RectTransform& rect, float v);
    static void SetTop(wisp::RectTransform& rect, float v);
    static void SetBottom(wisp::RectTransform& rect, float v);
};

} // namespace ks
