/*
 * Keeps its own count per frame, which lets Init lengthen or shorten the wait while it runs.
 */
#include "game/effects/DestroyTimer.h"

#include "engine/core/EngineContext.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace roomhop {

void DestroyTimer::DeclareFields(engine::FieldTable<DestroyTimer>& f) {
    f.Field("_destroyTime", &DestroyTimer::_destroyTime);
}

void DestroyTimer::OnFrame() {
    _destroyTime -= GetEngine().GetTime().DeltaTime;
    // The pending check keeps a count already below 0 from asking twice.
    if (_destroyTime <= 0 && !GetSceneObject().IsDestroyPending()) GetScene()->Destroy(GetSceneObject());
}

}  // namespace roomhop
