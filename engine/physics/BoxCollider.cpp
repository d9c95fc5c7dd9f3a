/*
 * Places a box in the world from its object's transform and tests a single ray against it.
 * GetWorldBox works the box out afresh on each call and stores nothing, so a moved object needs no
 * update step. IntersectRay takes that box and narrows the ray's entry and exit distances axis by
 * axis, giving up once they cross.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void BoxCollider::DeclareFields(FieldTable<BoxCollider>& f) {
    f.Field("center", &BoxCollider::_center);
    f.Field("size", &BoxCollider::_size);
    f.Field("isTrigger", &BoxCollider::_isTrigger);
}

// An empty hit record has no collider to resolve, so it yields null instead of an object.
SceneObject* RaycastHit::GetSceneObject() const {
    BoxCollider* c = Collider.Get();
    return c ? &c->GetSceneObject() : nullptr;
}

BoxCollider::WorldBox BoxCollider::GetWorldBox() const {
    const Transform& t = GetTransform();
    WorldBox box;
    box.Center = t.TransformPoint(_center);
    const glm::quat r = t.GetRotation();
    box.Axes[0] = r * glm::vec3(1, 0, 0);
    box.Axes[1] = r * glm::vec3(0, 1, 0);
    box.Axes[2] = r * glm::vec3(0, 0, 1);
    // A mirrored or flattened object still has a box: take the extent, not the sign.
    box.HalfExtents = glm::abs(_size * t.GetLossyScale()) * 0.5f;
    return box;
}

std::optional<float> BoxCollider::IntersectRay(const glm::vec3& origin, const glm::vec3& direction,
                                               float maxDistance, RaycastHit* hit) const {
    const WorldBox box = GetWorldBox();
    const glm::vec3 toCenter = box.Center - origin;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    glm::vec3 normal{0};
    // Slab test on the three box axes; a zero half size (a flat box) still works.
    for (int i = 0; i < 3; ++i) {
        // Distance to the box centre along this axis, then the ray's speed along it. A unit cube
        // at the origin and a ray from (0, 0, -5) along +Z give e = 5, f = 1, h = 0.5 on Z: t1 =
        // 4.5, t2 = 5.5, normal (0, 0, -1).
        const float e = glm::dot(box.Axes[i], toCenter);
        const float f = glm::dot(box.Axes[i], direction);
        const float h = box.HalfExtents[i];
        if (std::abs(f) < 1e-8f) {
            if (-e - h > 0 || -e + h < 0) return std::nullopt;  // parallel and outside the slab
            continue;
        }
        float t1 = (e - h) / f;
        float t2 = (e + h) / f;
        // Built from the sign of f, so it faces against the ray and stays right when t1 and t2 are
        // swapped.
        glm::vec3 n = -box.Axes[i] * (f > 0 ? 1.0f : -1.0f);
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            normal = n;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    // A negative entry means the ray starts inside the box or has it behind; entries at exactly 0
    // or maxDistance count as hits.
    if (tEnter < 0 || tEnter > maxDistance || !std::isfinite(tEnter)) return std::nullopt;
    if (hit) {
        hit->Collider = Ref<BoxCollider>(const_cast<BoxCollider*>(this));
        hit->Distance = tEnter;
        hit->Point = origin + direction * tEnter;
        hit->Normal = normal;
    }
    return tEnter;
}

}  // namespace engine
