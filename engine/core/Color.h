/*
 * A small value type whose operations return new colours and can run at compile time. Nothing
 * clamps, so components can leave 0..1.
 */
#pragma once
// Linear RGBA colour with components in 0..1, as designers write it in templates.
#include <cstdint>

namespace engine {

struct Color {
    float R = 1, G = 1, B = 1, A = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : R(r), G(g), B(b), A(a) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    // From 0xRRGGBB (alpha 1).
    static constexpr Color FromRgb(uint32_t rgb) {
        // 0xff8000 gives R 1, G 128 / 255, about 0.502, and B 0.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1};
    }
    constexpr Color WithAlpha(float a) const { return {R, G, B, a}; }
    // Tints component by component, alpha included; White() leaves the other colour unchanged.
    constexpr Color operator*(const Color& o) const { return {R * o.R, G * o.G, B * o.B, A * o.A}; }
    constexpr bool operator==(const Color&) const = default;

    // A `t` outside 0..1 extrapolates: from 0.2 to 0.6, t = 1.5 gives 0.8.
    static constexpr Color Lerp(const Color& a, const Color& b, float t) {
        return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
    }
};

}  // namespace engine
