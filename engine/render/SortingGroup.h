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
    const std::string& GetSortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) {
        _sortingLayerName = std::move(name);
        _layerVersion = 0;
    }
    int GetSortingLayerValue() const {
        if (_layerVersion != SortingLayers::GetVersion() || _layerVersion == 0) {
            _layerValue = SortingLayers::GetValue(_sortingLayerName);
            _layerVersion = SortingLayers::GetVersion();
        }
        return _layerValue;
    }
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // "sortingLayer" and "order".
    static void DeclareFields(FieldTable<SortingGroup>& f);

private:
    std::string _sortingLayerName{SortingLayers::DefaultName};
    int _sortingOrder = 0;
    mutable int _layerValue = 0;
    mutable uint32_t _layerVersion = 0;
};

}  // namespace engine
