/*
 * Lifts a sorting group above its canvas, recomputing the group's order whenever the canvas's
 * effective order changes.
 */
#include "game/ui/SortingGroupSetToUpperCanvasLayer.h"

#include "game/ui/ParticleSetToUpperCanvasLayer.h"

namespace roomhop {

void SortingGroupSetToUpperCanvasLayer::DeclareFields(
    engine::FieldTable<SortingGroupSetToUpperCanvasLayer>& f) {
    f.Field("_canvas", &SortingGroupSetToUpperCanvasLayer::_canvas)
        .Field("_sortingGroup", &SortingGroupSetToUpperCanvasLayer::_sortingGroup);
}

void SortingGroupSetToUpperCanvasLayer::OnFirstFrame() {
    // Must be read before OnFrame writes to the group: each new order is computed from this base,
    // so repeated lifts do not add up.
    if (const engine::SortingGroup* group = _sortingGroup.Get()) _originalLayer = group->GetSortingOrder();
}

void SortingGroupSetToUpperCanvasLayer::OnFrame() {
    const engine::Canvas* canvas = _canvas.Get();
    engine::SortingGroup* group = _sortingGroup.Get();
    if (!canvas || !group) return;
    const int canvasOrder = canvas->GetEffectiveSortingOrder();
    if (canvasOrder == _currentLayer) return;
    group->SetSortingOrder(ParticleSetToUpperCanvasLayer::OrderAbove(_originalLayer, canvasOrder));
    // Recorded only after the write, so a change seen while either reference is empty is still
    // applied later.
    _currentLayer = canvasOrder;
}

}  // namespace roomhop
