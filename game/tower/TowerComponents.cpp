#include "game/tower/TowerComponents.h"

#include "engine/scene/ComponentRegistry.h"

namespace roomhop {

void RegisterTowerComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace roomhop
