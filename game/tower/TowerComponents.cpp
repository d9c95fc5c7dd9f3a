/*
 * Gives the registry one entry for each tower component, pairing a C++ type with a text name. Each
 * name is a plain string that matches its class today, so renaming a class leaves its entry
 * unchanged, and templates that use the old name go on matching it.
 */
#include "game/tower/TowerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/tower/Boss.h"
#include "game/tower/DragHandler.h"
#include "game/tower/LevelCamera.h"
#include "game/tower/LevelCameraFrame.h"
#include "game/tower/PlayerController.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkCharacter.h"
#include "game/tower/TowerChunkCharacterAi.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "game/tower/TowerChunkItem.h"
#include "game/tower/TowerChunkSkin.h"
#include "game/tower/TowerChunkUnit.h"
#include "game/tower/TowerController.h"
#include "game/tower/TowerSpawner.h"
#include "game/tower/World.h"

namespace roomhop {

void RegisterTowerComponents(engine::ComponentRegistry& registry) {
    // Rooms, towers, units and the world.
    registry.Register<TowerChunk>("TowerChunk");
    registry.Register<TowerSpawner>("TowerSpawner");
    registry.Register<TowerController>("TowerController");
    registry.Register<World>("World");
    // Base and derived unit types each need their own entry, since an entry covers only the type
    // it is given. A new kind of unit needs its include above and a line here.
    registry.Register<TowerChunkUnit>("TowerChunkUnit");
    registry.Register<TowerChunkItem>("TowerChunkItem");
    registry.Register<TowerChunkSkin>("TowerChunkSkin");
    // Camera and drag input.
    registry.Register<LevelCamera>("LevelCamera");
    registry.Register<LevelCameraFrame>("LevelCameraFrame");
    registry.Register<DragHandler>("DragHandler");
    // Character units and the boss.
    registry.Register<TowerChunkCharacter>("TowerChunkCharacter");
    registry.Register<TowerChunkCharacterAi>("TowerChunkCharacterAi");
    registry.Register<TowerChunkCharacterPlayer>("TowerChunkCharacterPlayer");
    registry.Register<Boss>("Boss");
    // The hero's controller: drops, encounters, goals.
    registry.Register<PlayerController>("PlayerController");
}

}  // namespace roomhop
