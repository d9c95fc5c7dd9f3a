#pragma once
// The small value types a particle system is tuned with: keys of a colour gradient and of a
// float curve over a particle's life (0 at birth, 1 at death; linear between keys, the first and
// last key held beyond the ends, no keys meaning white / 1), and a burst of particles at a moment
// of the system's cycle. Each declares its fields, so templates write them as JSON objects:
//     "colorOverLife": [{"time": 0, "color": "#FFFFFF"}, {"time": 1, "color": [1, 1, 1, 0]}]
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/FieldTable.h"

namespace engine {

struct ColorKey {
    float Time = 0;
    Color Value = Color::White();

    static void DeclareFields(FieldTable<ColorKey>& f) {
        f.Field("time", &ColorKey::Time).Field("color", &ColorKey::Value);
    }
};

struct FloatKey {
    float Time = 0;
    float Value = 1;

    static void DeclareFields(FieldTable<FloatKey>& f) {
        f.Field("time", &FloatKey::Time).Field("value", &FloatKey::Value);
    }
};

struct ParticleBurst {
    float Time = 0;  // seconds into each cycle
    int Count = 1;

    static void DeclareFields(FieldTable<ParticleBurst>& f) {
        f.Field("time", &ParticleBurst::Time).Field("count", &ParticleBurst::Count);
    }
};

// Keys are read in the order given; they should run by time (a key earlier than the one before
// it is treated as sharing that one's time).
Color EvaluateGradient(const std::vector<ColorKey>& keys, float t);
float EvaluateCurve(const std::vector<FloatKey>& keys, float t);

}  // namespace engine
