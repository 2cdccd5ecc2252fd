/*
 * Recomputes the whole layout on enabling and in each late update, keeping no state between runs,
 * so the cells close up when a child is hidden, added or removed.
 */
#include "kit/settings/KsGridLayout.h"
#include "engine/content/Reflection.h"

#include "engine/core/Entity.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

using namespace wisp;

void KsGridLayout::Arrange() {
    std::vector<RectTransform*> cells;
    auto fixed = [this](const Entity* child) {
        return std::any_of(fixedChildren.begin(), fixedChildren.end(),
                           [child](const Ref<Entity>& f) { return f.Get() == child; });
    };
    for (Entity* child : entity().children())
        if (child->activeSelf() && !fixed(child))
            if (auto* rect = child->GetComponent<RectTransform>()) cells.push_back(rect);
    // Zero or negative columns count as one, which also keeps the divisions below from dividing by
    // zero.
    const int perRow = std::max(columns, 1);
    for (size_t i = 0; i < cells.size(); ++i) {
        int row = int(i) / perRow, column = int(i) % perRow;
        // The last row may be short: 5 cells at 3 per row leave 5 - 3 = 2 in row 1, so with cells
        // 200 wide and spacing 20 that row is 420 wide and starts at x = -210.
        int inRow = std::min(perRow, int(cells.size()) - row * perRow);
        float rowWidth = float(inRow) * cellSize.x + float(inRow - 1) * spacing.x;
        RectTransform& cell = *cells[i];
        cell.anchorMin = cell.anchorMax = {0.5f, 1};
        cell.pivot = {0, 1};
        cell.sizeDelta = cellSize;
        cell.anchoredPosition = {-rowWidth / 2 + float(column) * (cellSize.x + spacing.x),
                                 -paddingTop - float(row) * (cellSize.y + spacing.y)};
    }
}

WISP_FIELDS(KsGridLayout, cellSize, spacing, columns, paddingTop, fixedChildren)
