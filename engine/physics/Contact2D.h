#pragma once
// One begin or end of a touch between two 2D colliders, as seen from one side. Delivered to every
// component of both objects after the world step, never from inside the solver, so a handler may
// destroy or deactivate anything it likes.
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Body2D;
class Collider2D;

struct Contact2D {
    Ref<SceneObject> Other;  // the object holding the other collider
    Ref<Body2D> OtherBody;   // empty for a collider without a body
    Ref<Collider2D> OtherCollider;
    Ref<Collider2D> Collider;  // this side's collider
    glm::vec2 Point{0};        // world point of the touch
    glm::vec2 Normal{0};       // unit vector from this object towards the other
    bool IsTrigger = false;    // one of the two colliders is a trigger: nothing was pushed
};

}  // namespace engine
