#pragma once
// Registers the scenery components (sky, clouds, ground tiles, room colours) with an engine's
// registry, so the game scene and the scenery templates can name them.
namespace engine {
class ComponentRegistry;
}

namespace roomhop {

void RegisterSceneryComponents(engine::ComponentRegistry& registry);

}  // namespace roomhop
