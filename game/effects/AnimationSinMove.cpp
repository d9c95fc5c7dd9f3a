/*
 * Works the offset out from total game time rather than adding steps, so the swing cannot drift
 * and equal settings move together.
 */
#include "game/effects/AnimationSinMove.h"

#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void AnimationSinMove::DeclareFields(engine::FieldTable<AnimationSinMove>& f) {
    f.Field("_speed", &AnimationSinMove::_speed)
        .Field("_maxDistance", &AnimationSinMove::_maxDistance)
        .Field("_axis", &AnimationSinMove::_axis)
        .Field("_rot", &AnimationSinMove::_rot)
        .Field("_first", &AnimationSinMove::_first);
}

void AnimationSinMove::OnFrame() {
    const double time = GetEngine().GetTime().GameTime;
    // With _maxDistance 2, _speed 3 and time 0.5 the factor is 2 * sin(1.5), about 1.995; the
    // length of _axis scales it too.
    const glm::vec3 offset = _axis * (_maxDistance * float(std::sin(time * _speed)));
    engine::Transform& t = GetTransform();
    glm::vec3 position = t.GetLocalPosition();
    // On the first frame the position holds no offset of ours yet, so there is nothing to take
    // back.
    if (_first)
        position -= _rot;
    else
        _first = true;
    t.SetLocalPosition(position + offset);
    _rot = offset;
}

}  // namespace roomhop
