#pragma once
// The game master's list of controllers. Making it creates the scene object
// "LocalPushNotificationsController" with its controller (whose creation hook runs at once) and
// keeps it across scene loads.
#include "engine/core/Ref.h"
#include "game/services/LocalPushNotificationsController.h"

namespace engine {
class Scene;
}

namespace roomhop {

class Controllers {
public:
    explicit Controllers(engine::Scene& scene);

    // Null once the controller's object is gone.
    LocalPushNotificationsController* GetPushController() const { return PushController.Get(); }
    void Initialize();
    void LateInitialize();

    engine::Ref<LocalPushNotificationsController> PushController;
};

}  // namespace roomhop
