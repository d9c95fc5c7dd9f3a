/*
 * Derives the swing angle from total game time, so frame rate changes how often it is sampled but
 * not its path.
 */
#include "game/effects/AnimationSinRotate.h"

#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void AnimationSinRotate::DeclareFields(engine::FieldTable<AnimationSinRotate>& f) {
    f.Field("_speed", &AnimationSinRotate::_speed)
        .Field("_maxAngle", &AnimationSinRotate::_maxAngle)
        .Field("_axis", &AnimationSinRotate::_axis)
        .Field("_rot", &AnimationSinRotate::_rot)
        .Field("_first", &AnimationSinRotate::_first);
}

void AnimationSinRotate::OnFrame() {
    const double time = GetEngine().GetTime().GameTime;
    // With _maxAngle 30, _speed 2 and time 0.25 the factor is 30 * sin(0.5), about 14.4 degrees,
    // shared out over the components of _axis.
    const glm::vec3 offset = _axis * (_maxAngle * float(std::sin(time * _speed)));
    engine::Transform& t = GetTransform();
    glm::vec3 angles = t.GetLocalEulerAngles();
    if (_first)
        angles -= _rot;
    else
        _first = true;
    t.SetLocalEulerAngles(angles + offset);
    // Must be exactly what was just added, since the next frame subtracts it before adding its
    // own.
    _rot = offset;
}

}  // namespace roomhop
