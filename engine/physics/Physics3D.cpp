/*
 * Answers ray queries by testing the ray against the eligible box colliders of a scene and sorting
 * the hits by distance. RaycastAll does the work; Raycast keeps its first entry, so asking for one
 * hit costs as much as asking for all of them.
 */
#include "engine/physics/Physics3D.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"

namespace engine {

std::vector<RaycastHit> Physics3D::RaycastAll(const Scene& scene, const glm::vec3& origin,
                                              const glm::vec3& direction, float maxDistance,
                                              unsigned layerMask) {
    std::vector<RaycastHit> hits;
    const float length = glm::length(direction);
    // Phrased as negations so that NaN is rejected too, and a zero length never reaches the
    // division.
    if (!(length > 0) || !(maxDistance >= 0)) return hits;
    // IntersectRay needs a unit direction: (0, 0, 10) becomes (0, 0, 1), which keeps distances in
    // world units.
    const glm::vec3 unit = direction / length;
    scene.ForEachObject(
        [&](SceneObject& o) {
            const int layer = o.GetLayer();
            // The range check must precede the shift, which is undefined for negative or too large
            // counts. A mask of 5 admits layers 0 and 2.
            if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) return;
            for (BoxCollider* c : o.GetComponents<BoxCollider>()) {
                if (!c->IsActiveAndEnabled()) continue;
                RaycastHit hit;
                if (c->IntersectRay(origin, unit, maxDistance, &hit)) hits.push_back(hit);
            }
        },
        false);
    // Stable: equal distances keep the scene order, so every run reports the same list.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return hits;
}

bool Physics3D::Raycast(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                        RaycastHit& hit, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits = RaycastAll(scene, origin, direction, maxDistance, layerMask);
    hit = hits.empty() ? RaycastHit{} : hits.front();
    return !hits.empty();
}

}  // namespace engine
