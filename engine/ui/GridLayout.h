#pragma once
// Lays the active children of its element out in a grid of equal cells, left to right and top
// to bottom in sibling order (cards in a scroll view's content). Each child is anchored to the
// top-left corner and sized to the cell; the grid is aligned inside the padding. With FitHeight
// the element's own height follows the number of rows, so a scroll view sees all of it.
// Runs in the interface layout, before the children lay out.
#include <array>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class GridLayout : public Component {
public:
    enum class Alignment { Left = 0, Center = 1, Right = 2 };

    static void DeclareFields(FieldTable<GridLayout>& f);

    glm::vec2 GetCellSize() const { return _cellSize; }
    void SetCellSize(glm::vec2 s) { _cellSize = s; }
    glm::vec2 GetSpacing() const { return _spacing; }
    void SetSpacing(glm::vec2 s) { _spacing = s; }
    // Left, right, top, bottom.
    glm::vec4 GetPadding() const { return _padding; }
    void SetPadding(glm::vec4 p) { _padding = p; }
    // 0: as many columns as fit the width.
    int GetColumns() const { return _columns; }
    void SetColumns(int c) { _columns = c; }
    bool IsFitHeight() const { return _fitHeight; }
    void SetFitHeight(bool f) { _fitHeight = f; }
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment a) { _alignment = a; }

    // The columns the current width gives.
    int GetColumnCount() const;
    // Places the children now (the layout also does it every frame).
    void Arrange();

private:
    glm::vec2 _cellSize{100};
    glm::vec2 _spacing{0};
    glm::vec4 _padding{0};
    int _columns = 0;
    bool _fitHeight = false;
    Alignment _alignment = Alignment::Left;
};

template <>
struct EnumNames<GridLayout::Alignment> {
    static constexpr std::array<EnumName<GridLayout::Alignment>, 3> Values{{
        {"Left", GridLayout::Alignment::Left},
        {"Center", GridLayout::Alignment::Center},
        {"Right", GridLayout::Alignment::Right},
    }};
};

}  // namespace engine
