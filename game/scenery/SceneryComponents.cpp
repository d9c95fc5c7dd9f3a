/*
 * Binds the scenery component types to names spelled like their TypeName constants, so a rename
 * has to touch both. Register them before loading a scene or style template that names them, such
 * as a sky carrying a SkyPreset.
 */
#include "game/scenery/SceneryComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/scenery/Cloud.h"
#include "game/scenery/SceneryDrift.h"
#include "game/scenery/Sky.h"
#include "game/scenery/SkyPreset.h"
#include "game/scenery/Tile.h"
#include "game/scenery/TilePack.h"
#include "game/scenery/TowerChunkStyle.h"

namespace roomhop {

void RegisterSceneryComponents(engine::ComponentRegistry& registry) {
    registry.Register<Sky>("Sky");
    registry.Register<SkyPreset>("SkyPreset");
    registry.Register<Cloud>("Cloud");
    registry.Register<Tile>("Tile");
    registry.Register<TilePack>("TilePack");
    registry.Register<TowerChunkStyle>("TowerChunkStyle");
    registry.Register<SceneryDrift>("SceneryDrift");
}

}  // namespace roomhop
