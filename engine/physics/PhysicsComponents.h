#pragma once
// Registers the physics components by name: the 2D bodies and colliders, and the box collider
// that pointer routing and the ray queries hit.

namespace engine {
class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
