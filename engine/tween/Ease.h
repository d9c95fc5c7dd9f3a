#pragma once
// Easing curves: pure functions mapping a tween's time fraction t in 0..1 to its value fraction.
// Every curve gives 0 at t = 0 and 1 at t = 1; the Back and Elastic curves overshoot between.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// t is clamped to 0..1.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
