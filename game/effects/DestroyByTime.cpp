/*
 * Hands the delay to the scene once, at the first frame, so changing _time afterwards does not
 * move the removal.
 */
#include "game/effects/DestroyByTime.h"

#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace roomhop {

void DestroyByTime::DeclareFields(engine::FieldTable<DestroyByTime>& f) {
    f.Field("_time", &DestroyByTime::_time);
}

void DestroyByTime::OnFirstFrame() {
    GetScene()->Destroy(GetSceneObject(), _time);
}

}  // namespace roomhop
