/*
 * Draws an item's level with the sign of its operation and a font to match. The base count calls
 * the virtual setter on each change, so the sign stays in place while the number runs.
 */
#include "game/tower/TowerChunkItem.h"

#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextLabel.h"
#include "engine/templates/Template.h"

namespace roomhop {

void TowerChunkItem::DeclareFields(engine::FieldTable<TowerChunkItem>& f) {
    f.Include<TowerChunkUnit>()
        .Field("_afterEffect", &TowerChunkItem::_afterEffect)
        .Field("_audioTake", &TowerChunkItem::_audioTake)
        .Field("_minusFont", &TowerChunkItem::_minusFont)
        .Field("_plusFont", &TowerChunkItem::_plusFont)
        .Field("_operation", &TowerChunkItem::_operation);
}

// With Minus and a level of 5 the label reads "-5"; with Multiply and 3 it reads "x3". The level
// is stored even when there is no title.
void TowerChunkItem::SetLevel(int minLevel) {
    std::string prefix;
    switch (_operation) {
        case OperationType::Plus:
            prefix = "+";
            break;
        case OperationType::Minus:
            prefix = "-";
            break;
        case OperationType::Multiply:
            prefix = "x";
            break;
    }
    Level = minLevel;
    if (!_title) return;
    _title->SetText(prefix + std::to_string(minLevel - TempLevelMinus));
    // The colour follows the sign of Level, not the operation: a Minus item with level 5 keeps its
    // normal colour.
    _title->SetColor(Level < 0 ? engine::Color{1, 0, 0, 1} : _color);
    // An item without its own fonts keeps the label's.
    const auto& font = _operation == OperationType::Minus ? _minusFont : _plusFont;
    if (font) _title->SetFont(font);
}

void TowerChunkItem::CreateOutline() {}

void TowerChunkItem::SetHeightForLabel() {}

}  // namespace roomhop
