#pragma once
// The visible part of a radially filled image: a fan polygon (first point the pivot) cut from
// the image's rectangle by the fill's sweep. Radial360 turns about the centre starting at the
// origin edge (0 bottom, 1 right, 2 top, 3 left); Radial180 about the middle of the origin
// edge (0 bottom, 1 left, 2 top, 3 right); Radial90 about the origin corner (0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right).
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace wisp {

class ImageFill {
public:
    // Into `fan` (replacing what it held): empty when nothing shows; the whole rectangle (as a
    // fan) at amount 1.
    static void RadialFan(const Rect& rect, FillMethod method, int origin, float amount, bool clockwise,
                          std::vector<Vec2>& fan);
};

}  // namespace wisp
