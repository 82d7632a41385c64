/*
 * Draws white shapes whose coverage goes into alpha alone. Each texture function limits its size,
 * builds a name from its parameters and asks Graphics for that name first; only when nothing is
 * found are the pixels computed, by calling the matching coverage function once per pixel.
 */
#include "engine/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Graphics.h"

namespace engine::ProceduralTextures {
namespace {

std::string nameOf(const char* kind, int a, int b, int c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "engine/%s/%d/%d/%d", kind, a, b, c);
    return buf;
}

}  // namespace

// With size 64 and hardness 0.5 the radius is 32 and the fade 16 pixels wide: coverage is 1 up to
// 16 pixels from the centre, 0.5 at 24 and 0 from 32 on.
float circleCoverage(float px, float py, float size, float hardness) {
    const float r = size * 0.5f;
    const float d = std::hypot(px - r, py - r);
    hardness = clamp01(hardness);
    // The edge fades over (1 - hardness) of the radius, at least one pixel.
    const float fade = std::max(1.0f, r * (1.0f - hardness));
    return clamp01((r - d) / fade);
}

float roundedRectCoverage(float px, float py, float width, float height, float radius) {
    // A radius over half the shorter side would give the inner rectangle a negative size; at
    // exactly half, the short ends become semicircles.
    radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    // Distance outside the rectangle shrunk by the radius, minus the radius.
    const float qx = std::fabs(px - width * 0.5f) - (width * 0.5f - radius);
    const float qy = std::fabs(py - height * 0.5f) - (height * 0.5f - radius);
    // At most one of the two terms is non-zero: outside counts beyond the inner rectangle, inside
    // is negative within it. Their sum is a signed distance.
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    const float dist = outside + inside - radius;
    // A pixel centre on the outline gets 0.5; half a pixel further in it is full, half a pixel
    // further out empty.
    return clamp01(0.5f - dist);
}

Texture& softCircle(Graphics& graphics, int size, float hardness) {
    size = std::max(size, 2);
    // The name holds hardness in whole hundredths, so 0.5 and 0.501 share one texture, drawn with
    // whichever value came first.
    const int h = static_cast<int>(std::lround(clamp01(hardness) * 100));
    const std::string name = nameOf("circle", size, h, 0);
    if (Texture* t = graphics.texture(name)) return *t;
    const auto fs = static_cast<float>(size);
    return graphics.createTexture(name, size, size, [&](int x, int y) {
        const float a = circleCoverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                       fs, hardness);
        return Color{1, 1, 1, a};
    });
}

Texture& roundedRect(Graphics& graphics, int width, int height, int radius) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const std::string name = nameOf("rrect", width, height, radius);
    if (Texture* t = graphics.texture(name)) return *t;
    return graphics.createTexture(name, width, height, [&](int x, int y) {
        const float a = roundedRectCoverage(static_cast<float>(x) + 0.5f,
                                            static_cast<float>(y) + 0.5f, static_cast<float>(width),
                                            static_cast<float>(height), static_cast<float>(radius));
        return Color{1, 1, 1, a};
    });
}

}  // namespace engine::ProceduralTextures
