#pragma once
// Axis-aligned rectangle: a corner (X, Y) and a size. Used for pixel rectangles on the screen
// (origin at the bottom-left, y up), normalised viewport rectangles and sprite rectangles.
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : X(x), Y(y), Width(width), Height(height) {}
    static constexpr Rect FromMinMax(glm::vec2 min, glm::vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr float XMax() const { return X + Width; }
    constexpr float YMax() const { return Y + Height; }
    constexpr glm::vec2 Min() const { return {X, Y}; }
    constexpr glm::vec2 Max() const { return {X + Width, Y + Height}; }
    constexpr glm::vec2 Size() const { return {Width, Height}; }
    constexpr glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    constexpr bool IsEmpty() const { return Width <= 0 || Height <= 0; }

    // Edges count as inside for the lower bound only, so adjacent rectangles do not share points.
    constexpr bool Contains(glm::vec2 p) const {
        return p.x >= X && p.x < XMax() && p.y >= Y && p.y < YMax();
    }
    constexpr bool Overlaps(const Rect& o) const {
        return X < o.XMax() && o.X < XMax() && Y < o.YMax() && o.Y < YMax();
    }
    // The common part; empty (zero size) when they do not overlap.
    constexpr Rect Intersect(const Rect& o) const {
        const float x0 = std::max(X, o.X), y0 = std::max(Y, o.Y);
        const float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
