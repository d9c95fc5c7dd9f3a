#pragma once
// A ribbon left behind a moving object: the object's world positions of the last `Time` seconds
// of game time, drawn as solid quads in the world XY plane, `StartWidth` wide at the object and
// narrowing to `EndWidth` at the oldest point (both times the width multiplier), coloured from
// `StartColor` to `EndColor` by age. Points are recorded after each frame's updates, one every
// `MinVertexDistance` of movement.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

template <class T>
class FieldTable;

class TrailRenderer final : public Renderer {
public:
    struct Point {
        glm::vec3 Position{0};
        double Time = 0;  // game time it was recorded at
    };

    TrailRenderer() : Renderer(Kind::Trail) {}

    float GetTime() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    float GetStartWidth() const { return _startWidth; }
    void SetStartWidth(float w) { _startWidth = w; }
    float GetEndWidth() const { return _endWidth; }
    void SetEndWidth(float w) { _endWidth = w; }
    float GetWidthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float m) { _widthMultiplier = m; }
    Color GetStartColor() const { return _startColor; }
    void SetStartColor(const Color& c) { _startColor = c; }
    Color GetEndColor() const { return _endColor; }
    void SetEndColor(const Color& c) { _endColor = c; }
    float GetMinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float d) { _minVertexDistance = d; }
    // While off, no new points are added; the existing ones still age out.
    bool IsEmitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    void Clear() { _points.clear(); }

    // Recorded points, oldest first; the drawn ribbon also runs on to the object's position.
    const std::vector<Point>& GetPoints() const { return _points; }
    double GetCurrentTime() const;
    Bounds GetBounds() const override;

    static void DeclareFields(FieldTable<TrailRenderer>& f);

protected:
    void OnEnable() override;
    void OnAfterFrame() override;

private:
    float _time = 5;
    float _startWidth = 1;
    float _endWidth = 0;
    float _widthMultiplier = 1;
    Color _startColor = Color::White();
    Color _endColor = Color::White().WithAlpha(0);
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    std::vector<Point> _points;
};

}  // namespace engine
