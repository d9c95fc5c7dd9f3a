#pragma once
// Axis-aligned box in world space, by centre and size (the renderers' bounds).
#include <glm/glm.hpp>
#include <limits>

#include "engine/render/Rect.h"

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
    // The box around a local z = 0 rectangle carried into the world by `localToWorld`.
    static Bounds OfRect(const glm::mat4& localToWorld, const Rect& r) {
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const glm::vec2 c : {r.Min(), glm::vec2(r.XMax(), r.Y), r.Max(), glm::vec2(r.X, r.YMax())}) {
            const glm::vec3 w = glm::vec3(localToWorld * glm::vec4(c, 0, 1));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        return FromMinMax(lo, hi);
    }
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 lo = GetMin(), hi = GetMax();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
};

}  // namespace engine
