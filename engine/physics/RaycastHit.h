#pragma once
// One hit of a 3D ray query. A default-made record is the empty record a miss hands back.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class BoxCollider;
class SceneObject;

struct RaycastHit {
    Ref<BoxCollider> Collider;
    glm::vec3 Point{0};   // world point where the ray enters the box
    float Distance = 0;   // along the ray, in world units
    glm::vec3 Normal{0};  // world normal of the face entered, unit length

    // The scene object of the collider; null for the empty record or a destroyed collider.
    SceneObject* GetSceneObject() const;
    explicit operator bool() const { return static_cast<bool>(Collider); }
};

}  // namespace engine
