/*
 * Fills the engine's component registry with the game's component types: each folder's own
 * registration function runs first, then the core types are added one by one.
 */
#include "game/core/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/CharacterComponents.h"
#include "game/core/GameMaster.h"
#include "game/core/GameMusic.h"
#include "game/core/LevelController.h"
#include "game/core/LevelMaster.h"
#include "game/effects/EffectComponents.h"
#include "game/progress/ProgressComponents.h"
#include "game/scenery/SceneryComponents.h"
#include "game/services/ServiceComponents.h"
#include "game/tower/TowerComponents.h"
#include "game/ui/WindowComponents.h"

namespace roomhop {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterServiceComponents(registry);
    RegisterProgressComponents(registry);
    RegisterWindowComponents(registry);
    RegisterCharacterComponents(registry);
    RegisterTowerComponents(registry);
    RegisterEffectComponents(registry);
    RegisterSceneryComponents(registry);
    // The string is the name the type is registered under and here equals the class's TypeName
    // where shown, so renaming a component means changing both, and a new core component needs its
    // own line here.
    registry.Register<GameMaster>("GameMaster");
    registry.Register<LevelMaster>("LevelMaster");
    registry.Register<LevelController>("LevelController");
    registry.Register<GameMusic>("GameMusic");
}

}  // namespace roomhop
