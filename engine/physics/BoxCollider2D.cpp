/*
 * Gives a 2D box collider its polygon. The size is baked into the shape, so SetSize goes through
 * Rebuild, which calls MakeShape again if a fixture exists.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_polygon_shape.h>

namespace engine {

namespace {
// Box2D rejects degenerate polygons; a zero-sized box still gets a sliver so it can touch.
constexpr float kMinHalfExtent = 0.001f;
}  // namespace

void BoxCollider2D::DeclareFields(FieldTable<BoxCollider2D>& f) {
    f.Include<Collider2D>().Property("size", &BoxCollider2D::GetSize, &BoxCollider2D::SetSize);
}

void BoxCollider2D::SetSize(const glm::vec2& size) {
    _size = size;
    Rebuild();
}

std::unique_ptr<b2Shape> BoxCollider2D::MakeShape(const glm::vec2& centre, float angle,
                                                  const glm::vec2& scale) const {
    auto shape = std::make_unique<b2PolygonShape>();
    // Half of the scaled size: 2 units under scale 3 give 3. The absolute value keeps a negative
    // size from turning the polygon inside out.
    const float hx = std::max(kMinHalfExtent, std::abs(_size.x * scale.x) * 0.5f);
    const float hy = std::max(kMinHalfExtent, std::abs(_size.y * scale.y) * 0.5f);
    shape->SetAsBox(hx, hy, b2Vec2(centre.x, centre.y), angle);
    return shape;
}

}  // namespace engine
