#include "game/tower/TowerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/tower/DragHandler.h"
#include "game/tower/LevelCamera.h"

namespace roomhop {

void RegisterTowerComponents(engine::ComponentRegistry& registry) {
    // Camera and drag input.
    registry.Register<LevelCamera>("LevelCamera");
    registry.Register<DragHandler>("DragHandler");
}

}  // namespace roomhop
