#include "engine/render/TextLabel.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Transform.h"

namespace engine {

Rect TextLabel::GetLocalExtent() const {
    // No glyph is wider than its em or taller than a line of 1.5 em.
    size_t lines = 1, longest = 0, current = 0, total = 0;
    for (const char c : _text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) {  // count code points
            longest = std::max(longest, ++current);
            ++total;
        }
    }
    const float em = std::max(_fontSize, 0.0f);
    float w = std::max(_size.x, float(longest) * em);
    float rows = float(lines);
    if (_wrap && em > 0) {
        // Wrapped text keeps to the box width and grows downwards instead.
        w = std::max(_size.x, em);
        rows += float(total) * em / w;
    }
    const float h = std::max(_size.y, rows * em * 1.5f);
    // Alignment decides which way text overflows; widen symmetrically to cover every case.
    return {-w, -h, 2 * w, 2 * h};
}

Bounds TextLabel::GetBounds() const {
    const glm::mat4& m = GetTransform().GetLocalToWorldMatrix();
    const Rect r = GetLocalRect();
    return Bounds::OfRect(m, r);
}

}  // namespace engine
