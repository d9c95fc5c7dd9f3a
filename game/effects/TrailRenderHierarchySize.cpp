/*
 * Sets a trail's width multiplier once from the object's world scale; later changes of scale are
 * not passed on.
 */
#include "game/effects/TrailRenderHierarchySize.h"

#include "engine/render/TrailRenderer.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void TrailRenderHierarchySize::DeclareFields(engine::FieldTable<TrailRenderHierarchySize>& f) {
    f.Field("_render", &TrailRenderHierarchySize::_render);
}

void TrailRenderHierarchySize::OnFirstFrame() {
    engine::TrailRenderer* trail = _render.Get();
    if (!trail) return;
    const glm::vec3 scale = GetTransform().GetLossyScale();
    // A world scale of 2 on x and 4 on y gives 3; z is ignored.
    trail->SetWidthMultiplier((scale.x + scale.y) / 2);
}

}  // namespace roomhop
