#pragma once
// A tween of one value: reads its start through Get when it starts, then writes
// Mix(start, end, eased progress) through Set. Get and Set are only called while the target
// exists, so they may hold a plain pointer to it.
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Straight blend; progress outside 0..1 (overshooting eases) extrapolates.
struct LerpMix {
    float operator()(float a, float b, float t) const { return a + (b - a) * t; }
    template <glm::length_t L>
    glm::vec<L, float> operator()(const glm::vec<L, float>& a, const glm::vec<L, float>& b, float t) const {
        return a + (b - a) * t;
    }
    Color operator()(const Color& a, const Color& b, float t) const { return Color::Lerp(a, b, t); }
};

// Rotation along the shorter arc.
struct SlerpMix {
    glm::quat operator()(const glm::quat& a, glm::quat b, float t) const {
        if (glm::dot(a, b) < 0) b = -b;
        return glm::normalize(glm::slerp(a, b, t));
    }
};

// Out and back: `end` is the punch; the value swings about the start `vibrato` half-times with a
// linearly fading amplitude and comes to rest exactly on the start. Elasticity scales the swings
// below the start (0: only outwards, 1: as far in as out).
struct PunchMix {
    int Vibrato = 10;
    float Elasticity = 1;
    template <class V>
    V operator()(const V& start, const V& punch, float t) const {
        float swing = std::sin(t * static_cast<float>(Vibrato) * std::numbers::pi_v<float>);
        if (swing < 0) swing *= Elasticity;
        return start + punch * (swing * (1 - t));
    }
};

template <class V, class Get, class Set, class Mix>
class ValueTween final : public TweenCore {
public:
    ValueTween(ObjectId target, double duration, const V& end, Get get, Set set, Mix mix)
        : TweenCore(target, duration),
          _end(end),
          _get(std::move(get)),
          _set(std::move(set)),
          _mix(std::move(mix)) {}

protected:
    bool Startup() override {
        if (!IsTargetAlive()) return MarkLost();
        _start = _get();
        return true;
    }
    bool SweepTo(double, double progress, bool) override {
        if (!IsTargetAlive()) return MarkLost();
        _set(_mix(_start, _end, EvaluateEase(EaseKind, static_cast<float>(progress))));
        return true;
    }

private:
    V _start{};
    V _end;
    Get _get;
    Set _set;
    Mix _mix;
};

}  // namespace engine
