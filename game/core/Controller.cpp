/*
 * Keeps the controller's root across scene loads before running its OnAwaken step.
 */
#include "game/core/Controller.h"

#include "game/core/SingletonSlot.h"

namespace roomhop {

void Controller::OnCreate() {
    detail::KeepRootAcrossLoads(GetSceneObject());
    OnAwaken();
}

}  // namespace roomhop
