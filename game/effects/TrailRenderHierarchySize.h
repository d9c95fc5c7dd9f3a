#pragma once
// Widens a trail to the size its object is drawn at: at the first frame the trail's width
// multiplier becomes the mean of the world scale on x and y.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
class TrailRenderer;
}  // namespace engine

namespace roomhop {

class TrailRenderHierarchySize : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<TrailRenderHierarchySize>& f);

protected:
    void OnFirstFrame() override;

private:
    engine::Ref<engine::TrailRenderer> _render;
};

}  // namespace roomhop
