/*
 * Creates the push controller's object and passes the owner's two start steps on to it.
 */
#include "game/core/Controllers.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace roomhop {

Controllers::Controllers(engine::Scene& scene) {
    engine::SceneObject& object = scene.CreateObject("LocalPushNotificationsController");
    PushController = &object.AddComponent<LocalPushNotificationsController>();
    scene.KeepAcrossLoads(object);
}

void Controllers::Initialize() {
    // The reference is empty once the object is gone, and the step is then skipped.
    if (auto* push = PushController.Get()) push->Initialize();
}

void Controllers::LateInitialize() {
    if (auto* push = PushController.Get()) push->LateInitialize();
}

}  // namespace roomhop
