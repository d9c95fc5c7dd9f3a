#pragma once
// A box collider: `Size` in the object's local units, centred on the offset.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    glm::vec2 GetSize() const { return _size; }
    void SetSize(const glm::vec2& size);

    static void DeclareFields(FieldTable<BoxCollider2D>& f);

protected:
    std::unique_ptr<b2Shape> MakeShape(const glm::vec2& centre, float angle,
                                       const glm::vec2& scale) const override;

private:
    glm::vec2 _size{1, 1};
};

}  // namespace engine
