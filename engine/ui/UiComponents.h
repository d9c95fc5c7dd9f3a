#pragma once
// Registers the interface components by name; called once from RegisterEngineComponents.
namespace engine {
class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
