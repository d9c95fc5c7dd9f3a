/*
 * Records the object's path and drops points that have aged out. OnAfterFrame appends at the back,
 * so the oldest points sit in front and expire first.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/EngineContext.h"
#include "engine/scene/Transform.h"

namespace engine {

double TrailRenderer::GetCurrentTime() const {
    return GetScene() ? GetEngine().GetTime().GameTime : 0.0;
}

void TrailRenderer::OnEnable() {
    // A trail switched back on starts afresh instead of jumping from where it stopped.
    _points.clear();
}

void TrailRenderer::OnAfterFrame() {
    const double now = GetCurrentTime();
    // With `_time` 5 and now 12, points recorded before 7 go.
    const auto expired =
        std::find_if(_points.begin(), _points.end(), [&](const Point& p) { return now - p.Time <= _time; });
    _points.erase(_points.begin(), expired);
    if (!_emitting) return;
    const glm::vec3 here = GetTransform().GetPosition();
    // Measured from the last recorded point, so slow movement adds up over frames.
    if (_points.empty() || glm::distance(_points.back().Position, here) >= _minVertexDistance)
        _points.push_back({here, now});
}

Bounds TrailRenderer::GetBounds() const {
    glm::vec3 lo = GetTransform().GetPosition(), hi = lo;
    for (const Point& p : _points) {
        lo = glm::min(lo, p.Position);
        hi = glm::max(hi, p.Position);
    }
    // The wider end pads the whole trail; a negative multiplier must not shrink the box.
    const float half = std::max(_startWidth, _endWidth) * std::abs(_widthMultiplier) * 0.5f;
    return Bounds::FromMinMax(lo - glm::vec3(half, half, 0), hi + glm::vec3(half, half, 0));
}

}  // namespace engine
