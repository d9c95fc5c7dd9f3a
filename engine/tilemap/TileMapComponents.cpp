#include "engine/tilemap/TileMapComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tilemap/TileMap.h"

namespace engine {

void RegisterTileMapComponents(ComponentRegistry& registry) {
    registry.Register<TileMap>("TileMap");
}

}  // namespace engine
