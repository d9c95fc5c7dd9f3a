/*
 * Adds a step to the Euler angles every frame, sized by the frame's duration so that speed doesn't
 * follow the frame rate.
 */
#include "game/effects/Rotator.h"

#include "engine/core/EngineContext.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void Rotator::DeclareFields(engine::FieldTable<Rotator>& f) {
    f.Field("_axis", &Rotator::_axis).Field("_unscaled", &Rotator::_unscaled);
}

void Rotator::OnFrame() {
    const engine::Time& time = GetEngine().GetTime();
    const float dt = _unscaled ? time.UnscaledDeltaTime : time.DeltaTime;
    engine::Transform& t = GetTransform();
    // With _axis.z at 90, a dt of 0.02 adds 1.8 degrees.
    t.SetEulerAngles(t.GetEulerAngles() + _axis * dt);
}

}  // namespace roomhop
