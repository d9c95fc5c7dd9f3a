#include "engine/particles/ParticleCurves.h"

namespace engine {
namespace {

// The two keys around t and how far t lies between them; shared by both key types.
template <class Key, class Value, class Lerp>
Value Evaluate(const std::vector<Key>& keys, float t, Value none, Lerp lerp) {
    if (keys.empty()) return none;
    if (t <= keys.front().Time) return keys.front().Value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t > b.Time) continue;
        const float span = b.Time - a.Time;
        return span > 0 ? lerp(a.Value, b.Value, (t - a.Time) / span) : b.Value;
    }
    return keys.back().Value;
}

}  // namespace

Color EvaluateGradient(const std::vector<ColorKey>& keys, float t) {
    return Evaluate(keys, t, Color::White(),
                    [](const Color& a, const Color& b, float u) { return Color::Lerp(a, b, u); });
}

float EvaluateCurve(const std::vector<FloatKey>& keys, float t) {
    return Evaluate(keys, t, 1.0f, [](float a, float b, float u) { return a + (b - a) * u; });
}

}  // namespace engine
