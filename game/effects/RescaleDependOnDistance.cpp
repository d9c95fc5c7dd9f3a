/*
 * Turns the target's distance from a stored start position into a fraction of the maximum distance
 * each frame, and that fraction into a uniform local scale. The start position is the declared
 * value or, with _autoStartTargetPos, one captured on the first frame. Without a target the scale
 * is left as it is.
 */
#include "game/effects/RescaleDependOnDistance.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void RescaleDependOnDistance::DeclareFields(engine::FieldTable<RescaleDependOnDistance>& f) {
    f.Field("_target", &RescaleDependOnDistance::_target)
        .Field("_startTargetPos", &RescaleDependOnDistance::_startTargetPos)
        .Field("_maxTargetDistance", &RescaleDependOnDistance::_maxTargetDistance)
        .Field("_autoStartTargetPos", &RescaleDependOnDistance::_autoStartTargetPos)
        .Field("_scaleFrom", &RescaleDependOnDistance::_scaleFrom)
        .Field("_scaleTo", &RescaleDependOnDistance::_scaleTo)
        .Field("_lastPercent", &RescaleDependOnDistance::_lastPercent);
}

void RescaleDependOnDistance::OnFirstFrame() {
    // Captured in local space, the same space OnFrame measures in, so the two positions can be
    // compared.
    if (_autoStartTargetPos && _target) _startTargetPos = _target->GetTransform().GetLocalPosition();
}

void RescaleDependOnDistance::OnFrame() {
    const engine::SceneObject* target = _target.Get();
    if (!target) return;
    const float d = glm::distance(_startTargetPos, target->GetTransform().GetLocalPosition());
    // No distance to cover counts as covered: the end scale, rather than 0 / 0.
    const float p = _maxTargetDistance > 0 ? std::min(_maxTargetDistance, d) / _maxTargetDistance : 1.0f;
    _lastPercent = p;
    // With _scaleFrom 1, _scaleTo 3, a maximum of 10 and a distance of 4, p is 0.4 and the scale
    // 1.8.
    const float scale = _scaleFrom + (_scaleTo - _scaleFrom) * std::clamp(p, 0.0f, 1.0f);
    GetTransform().SetLocalScale(glm::vec3(scale));
}

}  // namespace roomhop
