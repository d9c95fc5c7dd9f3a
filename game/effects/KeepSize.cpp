#include "game/effects/KeepSize.h"

#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void KeepSize::DeclareFields(engine::FieldTable<KeepSize>& f) {
    f.Field("_scale", &KeepSize::_scale)
        .Field("_scaleLocal", &KeepSize::_scaleLocal)
        .Field("Percent", &KeepSize::Percent);
}

void KeepSize::OnFirstFrame() {
    _scale = GetTransform().GetLossyScale();
    _scaleLocal = GetTransform().GetLocalScale();
}

void KeepSize::OnAfterFrame() {
    engine::Transform& t = GetTransform();
    const engine::Transform* parent = t.GetParent();
    const glm::vec3 parentScale = parent ? parent->GetLossyScale() : glm::vec3(1);
    // A parent squashed to nothing (a pop-in tween starting at 0) has no size to make up for.
    if (parentScale.x == 0 || parentScale.y == 0 || parentScale.z == 0) return;
    // Measured against the world scale the first local scale would give now, not the current
    // one: the current one holds last frame's correction, and dividing by it would flip the
    // object between two sizes every other frame.
    Percent = _scale / (parentScale * _scaleLocal);
    t.SetLocalScale(Percent * _scaleLocal);
}

}  // namespace roomhop
