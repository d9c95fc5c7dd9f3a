#pragma once
// A box that ray queries and pointer routing can hit. The box is `Center` and `Size` in the
// object's local space; in the world it is oriented by the transform's rotation and scaled by its
// world scale, so a collider follows its object without any physics step.
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

struct RaycastHit;

class BoxCollider : public Component {
public:
    // The box in world space: centre, three unit axes and the half size along each of them.
    struct WorldBox {
        glm::vec3 Center{0};
        glm::vec3 Axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        glm::vec3 HalfExtents{0.5f};
    };

    glm::vec3 GetCenter() const { return _center; }
    void SetCenter(const glm::vec3& c) { _center = c; }
    glm::vec3 GetSize() const { return _size; }
    void SetSize(const glm::vec3& s) { _size = s; }
    // Triggers are hit by ray queries like any box; the flag is for contact code.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger) { _isTrigger = trigger; }

    WorldBox GetWorldBox() const;
    // Ray against this box alone. `direction` must be unit length. A ray that starts inside the
    // box does not hit it (it never enters). Returns the entry distance and fills `hit`.
    std::optional<float> IntersectRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      RaycastHit* hit = nullptr) const;

    static void DeclareFields(FieldTable<BoxCollider>& f);

private:
    glm::vec3 _center{0};
    glm::vec3 _size{1};
    bool _isTrigger = false;
};

}  // namespace engine
