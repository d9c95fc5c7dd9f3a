#pragma once
// The quad of one particle, shared by the world renderer and the interface graphic.
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"

namespace engine {

// Width over height of the sprite's rectangle (1 for an empty one).
inline float ParticleSpriteAspect(const Sprite& sprite) {
    const Rect& r = sprite.GetRect();
    return r.Height > 0 && r.Width > 0 ? r.Width / r.Height : 1.0f;
}

// Unit quad space to simulation space: centred on `position`, turned `degrees` about Z, `size` high.
inline glm::mat4 ParticleQuadMatrix(const glm::vec3& position, float degrees, float size) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r) * size, s = std::sin(r) * size;
    return glm::mat4(glm::vec4(c, s, 0, 0), glm::vec4(-s, c, 0, 0), glm::vec4(0, 0, 1, 0),
                     glm::vec4(position, 1));
}

}  // namespace engine
