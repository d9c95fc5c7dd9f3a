#pragma once
// The game's composition root for component types: registers every folder's scene components
// (services, progress, windows) and the game master with the engine's registry.
namespace engine {
class ComponentRegistry;
}

namespace roomhop {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace roomhop
