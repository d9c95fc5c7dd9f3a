#pragma once
// A half-line in world space: a start point and a direction (unit length when made by a camera).
#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 Origin{0};
    glm::vec3 Direction{0, 0, 1};

    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace engine
