/*
 * Gives a 2D circle collider its shape; a new radius reaches Box2D through Rebuild, which replaces
 * the fixture if there is one.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_circle_shape.h>

namespace engine {

void CircleCollider2D::DeclareFields(FieldTable<CircleCollider2D>& f) {
    f.Include<Collider2D>().Property("radius", &CircleCollider2D::GetRadius, &CircleCollider2D::SetRadius);
}

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

std::unique_ptr<b2Shape> CircleCollider2D::MakeShape(const glm::vec2& centre, float /*angle*/,
                                                     const glm::vec2& scale) const {
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p.Set(centre.x, centre.y);
    // Radius 0.5 under scale (2, 3) gives 1.5. The floor of 0.001 keeps a zero radius from
    // becoming a bare point.
    shape->m_radius = std::max(0.001f, std::abs(_radius) * std::max(std::abs(scale.x), std::abs(scale.y)));
    return shape;
}

}  // namespace engine
