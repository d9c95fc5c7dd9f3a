#pragma once
// 3D ray queries over the box colliders of a scene.
//
// A query looks at every enabled BoxCollider whose object is active in the hierarchy and whose
// render layer is in `layerMask` (bit n = layer n). The default mask skips the layer that ignores
// rays (Layers::IgnoreRaycast). Hits are reported nearest first; boxes at the same distance keep
// the scene's order (roots in order, depth first, parents before children). A ray that starts
// inside a box does not hit that box; a ray with a zero direction hits nothing.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Scene;

class Physics3D {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // `direction` need not be unit length; distances are in world units along it.
    static std::vector<RaycastHit> RaycastAll(const Scene& scene, const glm::vec3& origin,
                                              const glm::vec3& direction, float maxDistance = Infinity,
                                              unsigned layerMask = Layers::DefaultRaycastMask);
    // The nearest hit, or false with `hit` cleared to the empty record.
    static bool Raycast(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                        RaycastHit& hit, float maxDistance = Infinity,
                        unsigned layerMask = Layers::DefaultRaycastMask);
};

}  // namespace engine
