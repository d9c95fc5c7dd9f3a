#pragma once
// Registers every component type the engine itself provides; each subsystem adds its own.

namespace engine {
class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
