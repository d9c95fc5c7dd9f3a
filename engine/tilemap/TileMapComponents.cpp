/*
 * Registers the map and its renderer as separate components; the renderer draws only when both sit
 * on one object.
 */
#include "engine/tilemap/TileMapComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tilemap/TileMap.h"
#include "engine/tilemap/TileMapRenderer.h"

namespace engine {

void RegisterTileMapComponents(ComponentRegistry& registry) {
    registry.Register<TileMap>("TileMap");
    registry.Register<TileMapRenderer>("TileMapRenderer");
}

}  // namespace engine
