#pragma once
// Registers the 2D physics components (Body2D, BoxCollider2D, CircleCollider2D) by name.

namespace engine {
class ComponentRegistry;

void RegisterPhysics2DComponents(ComponentRegistry& registry);

}  // namespace engine
