/*
 * Works out where a sprite is drawn: a local rectangle, from the sprite or the sliced size, a
 * matrix that carries the flips, and world bounds made from both.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Transform.h"

namespace engine {

Rect SpriteRenderer::GetLocalRect() const {
    if (!_sprite) return {};
    if (_drawMode == DrawMode::Simple) return _sprite->GetLocalRect();
    const glm::vec2 pivot = _sprite->GetPivot();
    return {-pivot.x * _size.x, -pivot.y * _size.y, _size.x, _size.y};
}

glm::mat4 SpriteRenderer::GetDrawMatrix() const {
    glm::mat4 m = GetTransform().GetLocalToWorldMatrix();
    // Negating an axis column mirrors about the pivot and leaves the translation in m[3] alone.
    if (_flipX) m[0] = -m[0];
    if (_flipY) m[1] = -m[1];
    return m;
}

Bounds SpriteRenderer::GetBounds() const {
    const glm::mat4 m = GetDrawMatrix();
    const Rect r = GetLocalRect();
    if (!_sprite) return {glm::vec3(m[3]), glm::vec3(0)};
    return Bounds::OfRect(m, r);
}

}  // namespace engine
