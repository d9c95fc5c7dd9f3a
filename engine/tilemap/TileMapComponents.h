#pragma once
// Registers the tile map component by name.

namespace engine {
class ComponentRegistry;

void RegisterTileMapComponents(ComponentRegistry& registry);

}  // namespace engine
