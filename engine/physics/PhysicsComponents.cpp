/*
 * Adds the 2D body, both 2D shapes and the 3D box to the given registry, each under a string equal
 * to its class name.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Body2D>("Body2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<BoxCollider>("BoxCollider");
}

}  // namespace engine
