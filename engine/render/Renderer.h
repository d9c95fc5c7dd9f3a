#pragma once
// Base of the components that put something into the world pass: a sorting layer (by name, see
// SortingLayers), a sorting order within it, and world bounds. Enabled follows the component's
// enabled switch; an object on render layer n is drawn only by cameras whose mask has bit n.
#include <cstdint>
#include <string>

#include "engine/render/Bounds.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class FieldTable;
class WorldPass;

class Renderer : public Component {
public:
    enum class Kind : uint8_t { Sprite, Text, Trail, Custom };

    Kind GetKind() const { return _kind; }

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

    // World-space box around what is drawn.
    virtual Bounds GetBounds() const = 0;
    // A Custom renderer adds its items here, in its place in the draw order; the layer mask has
    // been checked, view culling is its own (WorldPass::AddQuad culls each quad).
    virtual void AppendDrawItems(WorldPass& pass) const {}

    // "sortingLayer" and "sortingOrder", included by each renderer after its own fields.
    static void DeclareFields(FieldTable<Renderer>& f);

protected:
    // Renderers of other subsystems.
    Renderer() : _kind(Kind::Custom) {}
    explicit Renderer(Kind kind) : _kind(kind) {}

    SortingLayerChoice _sortingLayer;
    int _sortingOrder = 0;

private:
    Kind _kind;
};

}  // namespace engine
