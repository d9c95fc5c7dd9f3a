#pragma once
// Registers the tower play components (rooms, towers, units, the hero, the camera) with an
// engine's registry, so level templates can name them.
namespace engine {
class ComponentRegistry;
}

namespace roomhop {

void RegisterTowerComponents(engine::ComponentRegistry& registry);

}  // namespace roomhop
