#pragma once
// Frame time as the game reads it. Scaled values stop while TimeScale is 0; real ones never do.
#include <cstdint>

namespace engine {

struct Time {
    float DeltaTime = 0;                   // scaled duration of this frame
    float UnscaledDeltaTime = 0;           // real duration of this frame
    float TimeScale = 1;                   // 0 pauses game time
    double GameTime = 0;                   // scaled seconds since the engine started
    double RealTime = 0;                   // real seconds since the engine started
    float FixedDeltaTime = 0.02f;          // physics step length (scaled)
    float MaximumDeltaTime = 1.0f / 3.0f;  // a hitch longer than this counts as this much
    uint64_t FrameCount = 0;
};

}  // namespace engine
