/*
 * Turns a JSON description into a checked SynthEffect and renders that into 16-bit samples.
 * FromJson starts from the defaults, overwrites the keys it finds and gives up at the first bad
 * one. SynthesizeEffect clamps levels and times again, since an effect can also be filled in
 * directly, then walks the samples once, carrying the phase, noise generators and filter stages
 * from each sample to the next. The same effect and rate therefore repeat the same noise.
 */
#include "engine/audio/SynthEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace engine {

namespace {
// Read in both directions, by WaveName and FromJson. The error text in FromJson lists the names by
// hand, so a new wave must be added there too.
constexpr std::array<std::pair<std::string_view, SynthEffect::Wave>, 5> kWaves{{
    {"sine", SynthEffect::Wave::Sine},
    {"square", SynthEffect::Wave::Square},
    {"triangle", SynthEffect::Wave::Triangle},
    {"saw", SynthEffect::Wave::Saw},
    {"noise", SynthEffect::Wave::Noise},
}};
constexpr int kMaxSampleRate = 192000;
constexpr double kNoiseColour = 4;  // mixed-in noise is low-passed at this many times the pitch

// A missing key counts as success and leaves `out` at its default; a bad value leaves `out` alone
// and fills `error`.
bool ReadNumber(const Json& j, const char* key, float lo, float hi, float& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    // Checked as a double before narrowing, so a value such as 1e300 is refused here and never
    // reaches the cast to float.
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        error =
            std::string("\"") + key + "\" must lie in " + std::to_string(lo) + " .. " + std::to_string(hi);
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

uint32_t NextNoise(uint32_t& state) {  // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
}  // namespace

std::string_view SynthEffect::WaveName(Wave w) {
    for (const auto& [name, wave] : kWaves)
        if (wave == w) return name;
    return "sine";
}

std::string SynthEffect::Key() const {
    char key[320];
    // The wave goes in as its enum number, so reordering the enum changes the keys. A new
    // parameter that affects the samples has to be added here, or different sounds would share a
    // key.
    std::snprintf(key, sizeof key, "synth:%d:%g:%g:%g:%g:%g:%g:%g:%g:%g:%g:%g:%u", static_cast<int>(WaveType),
                  StartPitch, EndPitch, Duration, Attack, Decay, Sustain, Release, Volume, VibratoRate,
                  VibratoDepth, Noise, Seed);
    return key;
}

std::optional<SynthEffect> SynthEffect::FromJson(const Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "expected a JSON object";
        return std::nullopt;
    }
    SynthEffect e;
    if (const auto it = j.find("wave"); it != j.end()) {
        // A value that is not a string takes the same path as an unknown name; get<std::string>()
        // would throw on it.
        const auto found =
            it->is_string() ? std::find_if(kWaves.begin(), kWaves.end(),
                                           [&](const auto& w) { return w.first == it->get<std::string>(); })
                            : kWaves.end();
        if (found == kWaves.end()) {
            error = "\"wave\" must be one of sine, square, triangle, saw, noise";
            return std::nullopt;
        }
        e.WaveType = found->second;
    }
    // The && chain stops at the first failure, so `error` names the earliest bad key in this
    // order.
    const bool ok = ReadNumber(j, "startPitch", 0, kMaxPitch, e.StartPitch, error) &&
                    ReadNumber(j, "endPitch", 0, kMaxPitch, e.EndPitch, error) &&
                    ReadNumber(j, "duration", 0, kMaxDuration, e.Duration, error) &&
                    ReadNumber(j, "attack", 0, kMaxDuration, e.Attack, error) &&
                    ReadNumber(j, "decay", 0, kMaxDuration, e.Decay, error) &&
                    ReadNumber(j, "sustain", 0, 1, e.Sustain, error) &&
                    ReadNumber(j, "release", 0, kMaxDuration, e.Release, error) &&
                    ReadNumber(j, "volume", 0, 1, e.Volume, error) &&
                    ReadNumber(j, "vibratoRate", 0, 100, e.VibratoRate, error) &&
                    ReadNumber(j, "vibratoDepth", 0, 0.9f, e.VibratoDepth, error) &&
                    ReadNumber(j, "noise", 0, 1, e.Noise, error);
    if (!ok) return std::nullopt;
    if (const auto it = j.find("seed"); it != j.end()) {
        // A negative or fractional number in parsed text is not stored as unsigned, so it fails
        // the first test.
        if (!it->is_number_unsigned() || it->get<uint64_t>() > UINT32_MAX) {
            error = "\"seed\" must be a whole number from 0 to 4294967295";
            return std::nullopt;
        }
        e.Seed = it->get<uint32_t>();
    }
    // The range above includes 0, so it is ruled out here, after narrowing, which also catches a
    // tiny value that became 0 as a float.
    if (e.Duration <= 0) {
        error = "\"duration\" must be above 0";
        return std::nullopt;
    }
    return e;
}

std::vector<int16_t> SynthesizeEffect(const SynthEffect& effect, int sampleRate) {
    // Written as !(x > 0) so that a NaN duration is refused as well.
    if (sampleRate <= 0 || sampleRate > kMaxSampleRate || !(effect.Duration > 0)) return {};
    const float duration = std::min(effect.Duration, SynthEffect::kMaxDuration);
    const auto count = static_cast<size_t>(std::lround(static_cast<double>(duration) * sampleRate));
    std::vector<int16_t> out(count);
    if (count < 2) return out;  // one sample of sound is silence

    const double rate = sampleRate;
    const double end = static_cast<double>(count - 1) / rate;  // time of the last sample: silent
    // At least one sample of attack and release, so the ends are silent whatever the file says;
    // stages that do not fit in the duration shrink together.
    double attack = std::max<double>(effect.Attack, 1 / rate);
    double decay = std::max<double>(effect.Decay, 0);
    double release = std::max<double>(effect.Release, 1 / rate);
    // With end 0.25 and stages 0.3, 0.1 and 0.1, k is 0.5: they become 0.15, 0.05 and 0.05,
    // filling the time with no sustain left.
    if (const double stages = attack + decay + release; stages > end) {
        const double k = end / stages;
        attack *= k;
        decay *= k;
        release *= k;
    }
    const double sustain = std::clamp<double>(effect.Sustain, 0, 1);
    const double releaseStart = end - release;
    // Neither early division can hit zero: attack is at least a scaled-down sample, and a decay of
    // 0 makes its branch unreachable. At t = end the release gives 0.
    const auto envelope = [&](double t) {
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1 - (1 - sustain) * (t - attack) / decay;
        if (t < releaseStart) return sustain;
        return release > 0 ? std::max(0.0, sustain * (end - t) / release) : 0.0;
    };

    const double startPitch = effect.StartPitch, endPitch = effect.EndPitch;
    const double volume = std::clamp<double>(effect.Volume, 0, 1);
    const double vibratoRate = std::max<double>(effect.VibratoRate, 0);
    const double vibratoDepth = std::clamp<double>(effect.VibratoDepth, 0, 0.9);
    const double noiseMix = std::clamp<double>(effect.Noise, 0, 1);
    // Xorshift never leaves a state of 0, so seed 0 is replaced; it sounds the same as seed 1.
    uint32_t noise = effect.Seed ? effect.Seed : 1;
    uint32_t hiss = ~noise ? ~noise : 1;  // its own stream, so mixing noise in leaves the wave's alone
    double hiss1 = 0, hiss2 = 0;          // the two filter stages
    double noiseValue = 0;
    long noiseStep = -1;
    double phase = 0;  // in cycles
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Phase keeps growing over the whole sound; only its fractional part places the sample
        // within a cycle.
        const double frac = phase - std::floor(phase);
        double wave = 0;
        switch (effect.WaveType) {
            case SynthEffect::Wave::Sine:
                wave = std::sin(2 * std::numbers::pi * frac);
                break;
            case SynthEffect::Wave::Square:
                wave = frac < 0.5 ? 1 : -1;
                break;
            case SynthEffect::Wave::Triangle:
                // Runs from -1 at frac 0 through 0 at 0.25 to 1 at 0.5, then back down.
                wave = 1 - 4 * std::abs(frac - 0.5);
                break;
            case SynthEffect::Wave::Saw:
                wave = 2 * frac - 1;
                break;
            case SynthEffect::Wave::Noise: {
                // A new random level every half cycle: the pitch colours the noise.
                const long step = static_cast<long>(std::floor(phase * 2));
                // A 440 Hz pitch draws 880 levels a second. Starting noiseStep at -1 makes the
                // first sample draw one.
                if (step != noiseStep) {
                    noiseStep = step;
                    noiseValue = static_cast<double>(NextNoise(noise)) / UINT32_MAX * 2 - 1;
                }
                wave = noiseValue;
                break;
            }
        }
        // A sweep from 880 to 220 over 0.25 s is at 550 Hz after 0.125 s.
        double pitch = startPitch + (endPitch - startPitch) * (t / duration);
        // The depth limit of 0.9 keeps this factor at 0.1 or more, so vibrato cannot turn the
        // pitch negative.
        if (vibratoDepth > 0) pitch *= 1 + vibratoDepth * std::sin(2 * std::numbers::pi * vibratoRate * t);
        if (noiseMix > 0) {
            // White noise is a harsh hiss: two one-pole low-passes at a few times the pitch make
            // a thud of a low tone and a swish of a high one. The gain puts back the level the
            // filters take; tanh keeps the rare peaks inside full scale.
            const double cutoff = std::clamp(kNoiseColour * pitch, 20.0, 0.45 * rate);
            const double a = 1 - std::exp(-2 * std::numbers::pi * cutoff / rate), r2 = (1 - a) * (1 - a);
            // The root is the RMS level that two such filters leave of white noise. For 440 Hz at
            // a rate of 44100, cutoff is 1760, a about 0.22 and gain about 4.
            const double gain = 1 / std::sqrt(a * a * a * a * (1 + r2) / ((1 - r2) * (1 - r2) * (1 - r2)));
            hiss1 += a * (static_cast<double>(NextNoise(hiss)) / UINT32_MAX * 2 - 1 - hiss1);
            hiss2 += a * (hiss1 - hiss2);
            wave = (1 - noiseMix) * wave + noiseMix * std::tanh(hiss2 * gain);
        }
        const double level = std::clamp(wave * envelope(t) * volume, -1.0, 1.0);
        // Scaling by 32767 on both sides keeps -1 and 1 within int16_t.
        out[i] = static_cast<int16_t>(std::lround(level * 32767));
        // Adding up each sample's own step keeps the wave continuous while the pitch moves;
        // computing pitch * t afresh would bend the sweep.
        phase += pitch / rate;
    }
    return out;
}

}  // namespace engine
