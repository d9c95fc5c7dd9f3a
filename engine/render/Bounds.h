#pragma once
// Axis-aligned box in world space, by centre and size (the renderers' bounds).
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 Center{0};
    glm::vec3 Size{0};

    glm::vec3 GetExtents() const { return Size * 0.5f; }
    glm::vec3 GetMin() const { return Center - Size * 0.5f; }
    glm::vec3 GetMax() const { return Center + Size * 0.5f; }
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, max - min};
    }
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 lo = GetMin(), hi = GetMax();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
};

}  // namespace engine
