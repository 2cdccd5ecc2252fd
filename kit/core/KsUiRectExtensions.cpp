/*
 * Writes a single offset component per call and keeps the other; right and top are negated, so a
 * positive inset moves any of the four edges inward.
 */
#include "kit/core/KsUiRectExtensions.h"

namespace ks {

void KsUiRectExtensions::SetLeft(wisp::RectTransform& rect, float v) { rect.SetOffsetMin({v, rect.offsetMin().y}); }

void KsUiRectExtensions::SetRight(wisp::RectTransform& rect, float v) { rect.SetOffsetMax({-v, rect.offsetMax().y}); }

void KsUiRectExtensions::SetTop(wisp::RectTransform& rect, float v) { rect.SetOffsetMax({rect.offsetMax().x, -v}); }

void KsUiRectExtensions::SetBottom(wisp::RectTransform& rect, float v) { rect.SetOffsetMin({rect.offsetMin().x, v}); }

} // namespace ks
