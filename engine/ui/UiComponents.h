#pragma once
// Registers the interface components, the box collider and nothing else of this folder's
// neighbours; called once from RegisterEngineComponents.
namespace engine {
class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
