/*
 * Arranges child elements as a grid in one pass: gather the active children, settle the column
 * count, resize the element if its height follows the rows, then place each cell from the
 * resulting rectangle. Child properties are written only where they differ, so repeating the pass
 * on a settled grid leaves the children untouched.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayout::DeclareFields(FieldTable<GridLayout>& f) {
    f.Field("cellSize", &GridLayout::_cellSize)
        .Field("spacing", &GridLayout::_spacing)
        .Field("padding", &GridLayout::_padding)
        .Field("columns", &GridLayout::_columns)
        .Field("fitHeight", &GridLayout::_fitHeight)
        .Field("alignment", &GridLayout::_alignment);
}

int GridLayout::GetColumnCount() const {
    if (_columns > 0) return _columns;
    const RectTransform* self = GetComponent<RectTransform>();
    if (!self) return 1;
    // One spacing is added because n columns have only n - 1 gaps: width 320, cells 100 and
    // spacing 10 give 330 / 110 = 3 columns.
    const float room = self->GetRect().Width - _padding.x - _padding.y + _spacing.x;
    const float step = _cellSize.x + _spacing.x;
    if (step <= 0) return 1;
    // Arrange divides by this result, so an element narrower than one cell must still report one
    // column.
    return std::max(1, static_cast<int>(std::floor(room / step)));
}

void GridLayout::Arrange() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> cells;
    for (const auto& child : GetSceneObject().GetChildren())
        if (child->IsActiveSelf() && !child->IsDestroyPending())
            if (auto* r = child->GetComponent<RectTransform>()) cells.push_back(r);

    const int columns = GetColumnCount();
    // Rounds up: 7 cells in 3 columns give 9 / 3 = 3 rows, and no cells give 0.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    if (_fitHeight) {
        const float height =
            _padding.z + _padding.w + rows * _cellSize.y + std::max(0, rows - 1) * _spacing.y;
        const Rect rect = self->GetRect();
        if (std::abs(rect.Height - height) > 1e-4f) self->SetSize({rect.Width, height});
    }

    // Read again because fitting the height may just have changed it.
    const Rect rect = self->GetRect();
    // A single short row is aligned by the columns it fills: 2 cells in 5 columns count as 2.
    const int used = std::min(columns, static_cast<int>(cells.size()));
    const float gridWidth = used * _cellSize.x + std::max(0, used - 1) * _spacing.x;
    const float room = rect.Width - _padding.x - _padding.y - gridWidth;
    // Relies on the enum values: 0, 1 and 2 become 0, 0.5 and 1 of the spare width.
    const float align = static_cast<float>(static_cast<int>(_alignment)) * 0.5f;
    const float left = _padding.x + room * std::clamp(align, 0.0f, 1.0f);

    for (size_t i = 0; i < cells.size(); ++i) {
        RectTransform& c = *cells[i];
        const int row = static_cast<int>(i) / columns, column = static_cast<int>(i) % columns;
        const glm::vec2 pivot = c.GetPivot();
        // Top-left corner of the cell from the top-left corner of the element.
        const glm::vec2 corner(left + column * (_cellSize.x + _spacing.x),
                               -(_padding.z + row * (_cellSize.y + _spacing.y)));
        // Moves from the cell's corner to the child's pivot, with y pointing up: a centred pivot
        // in a 100 by 100 cell at (0, 0) gives (50, -50).
        const glm::vec2 position = corner + glm::vec2(pivot.x * _cellSize.x, -(1 - pivot.y) * _cellSize.y);
        if (c.GetAnchorMin() != glm::vec2(0, 1)) c.SetAnchorMin({0, 1});
        if (c.GetAnchorMax() != glm::vec2(0, 1)) c.SetAnchorMax({0, 1});
        if (c.GetSizeDelta() != _cellSize) c.SetSizeDelta(_cellSize);
        if (c.GetAnchoredPosition() != position) c.SetAnchoredPosition(position);
    }
}

}  // namespace engine
