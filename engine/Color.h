/*
 * A plain colour value with channel-wise multiply and blend. Nothing here clamps, so results
 * outside 0..1 pass through to the caller.
 */
#pragma once
// Colours as four floats 0..1 (straight alpha).

#include <cstdint>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // 0xRRGGBB or 0xRRGGBBAA with `hasAlpha`.
    static constexpr Color hex(uint32_t v, bool hasAlpha = false) {
        // Moves RGB up and fills in an opaque alpha, so both forms unpack alike: 0xFF8000 becomes
        // 0xFF8000FF, giving 1, 128/255, 0 and 1.
        if (!hasAlpha) v = (v << 8) | 0xffu;
        return {static_cast<float>((v >> 24) & 0xff) / 255.0f,
                static_cast<float>((v >> 16) & 0xff) / 255.0f,
                static_cast<float>((v >> 8) & 0xff) / 255.0f,
                static_cast<float>(v & 0xff) / 255.0f};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Alpha is blended like the other channels. A t of 0 gives a, and 1.5 goes past b by half the
// distance.
inline Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace engine
