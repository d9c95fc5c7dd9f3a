#pragma once
// Draws its object's subtree as one block: everything below it is sorted among itself, and the
// block takes the group's sorting layer and order among its neighbours. Groups nest.
#include <cstdint>
#include <string>

#include "engine/render/SortingLayers.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class FieldTable;

class SortingGroup final : public Component {
public:
    const std::string& GetSortingLayerName() const { return _sortingLayer.GetName(); }
    void SetSortingLayerName(std::string name) {
        _sortingLayer.SetName(std::move(name));
        DrawOrderChanged();
    }
    // Place of the sorting layer in SortingLayers.
    int GetSortingLayerValue() const { return _sortingLayer.GetValue(); }
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        if (_sortingOrder == order) return;
        _sortingOrder = order;
        DrawOrderChanged();
    }

    // "sortingLayer" and "order".
    static void DeclareFields(FieldTable<SortingGroup>& f);

private:
    SortingLayerChoice _sortingLayer;
    int _sortingOrder = 0;
};

}  // namespace engine
