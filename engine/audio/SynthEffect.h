#pragma once
// A synthesised sound effect: one oscillator sweeping from a start to an end pitch, shaped by an
// attack/decay/sustain/release envelope. Designers write it as a ".sfx.json" file:
//
//     {"wave": "square", "startPitch": 880, "endPitch": 220, "duration": 0.25,
//      "attack": 0.01, "decay": 0.05, "sustain": 0.6, "release": 0.1, "volume": 0.8, "seed": 1,
//      "vibratoRate": 6, "vibratoDepth": 0.05, "noise": 0.2}
//
// Vibrato bends the pitch by up to +-depth of itself at `vibratoRate` Hz, starting upwards: a
// slow one (half a cycle over the duration) gives a rise-and-fall contour, as a voice has. `noise`
// mixes noise over the tone (0 none, 1 noise only), low-passed at a few times the pitch: breath
// on a voice, the swish of a blow, the thud of a heavy one.
//
// Every key is optional (defaults below). The whole sound lasts `duration` seconds: the release
// ends it, so the clip's length is exactly the duration.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldContext.h"

namespace engine {

struct SynthEffect {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    // Limits a parameter file is held to, so a damaged file cannot ask for hours of samples.
    static constexpr float kMaxDuration = 30;
    static constexpr float kMaxPitch = 20000;

    Wave WaveType = Wave::Sine;
    float StartPitch = 440;  // Hz
    float EndPitch = 440;    // Hz, reached at the end; the sweep is linear in frequency
    float Duration = 0.2f;   // seconds
    float Attack = 0.01f;    // seconds from silence to full level
    float Decay = 0.05f;     // seconds from full level down to Sustain
    float Sustain = 0.7f;    // level held after the decay, 0..1
    float Release = 0.05f;   // seconds from the held level to silence, at the very end
    float Volume = 1;        // 0..1
    float VibratoRate = 0;   // Hz
    float VibratoDepth = 0;  // 0..0.9, a fraction of the pitch
    float Noise = 0;         // 0..1, share of white noise in the mix
    uint32_t Seed = 1;       // noise is repeatable

    // Reads a parameter object; nothing, with `error` naming the key, for a bad value.
    static std::optional<SynthEffect> FromJson(const Json& j, std::string& error);
    static std::string_view WaveName(Wave w);
    // Every parameter in one string: the same key, the same samples (for caches of rendered sound).
    std::string Key() const;
};

// Mono 16-bit samples of the effect at `sampleRate`: round(duration x rate) samples. The envelope
// always starts (and ends) at silence, so the sound never clicks.
std::vector<int16_t> SynthesizeEffect(const SynthEffect& effect, int sampleRate);

}  // namespace engine
