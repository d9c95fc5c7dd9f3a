#pragma once
// A circle collider: `Radius` in the object's local units, scaled by the larger of the object's
// X and Y world scales (a circle stays a circle).
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);

    static void DeclareFields(FieldTable<CircleCollider2D>& f);

protected:
    std::unique_ptr<b2Shape> MakeShape(const glm::vec2& centre, float angle,
                                       const glm::vec2& scale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
