/*
 * Paints three named pictures from distance shapes: a plank on a rock, a soft glow and a
 * see-through bubble. Each one is a painter handed to ArcherCanvas::uploadLater with the corners
 * of its area, and they share no state. Inside a painter the fills run from back to front, so the
 * plank hides the rock's flat top.
 */
#include "art/ArcherProps.h"

#include <algorithm>
#include <cmath>

#include "art/ArcherCanvas.h"
#include "art/Sdf.h"

namespace content::archer {

void drawPaddle(engine::Graphics& g) {
    // Origin at the middle of the plank; its top is 0.1 above.
    ArcherCanvas::uploadLater(g, "paddle", {-0.95f, -0.6f}, {0.95f, 0.16f}, [=](ArcherCanvas& cv) {
        std::vector<Vec2> rock{{-0.78f, -0.02f}, {0.8f, -0.02f},  {0.5f, -0.22f}, {0.22f, -0.42f},
                               {-0.05f, -0.47f}, {-0.3f, -0.34f}, {-0.6f, -0.2f}};
        cv.inked([rock](Vec2 p) { return sdf::polygon(p, rock) - 0.03f; },
                 [](Vec2 p) {
                     const float k = 0.75f + 0.3f * std::clamp((p.y + 0.47f) / 0.47f, 0.0f, 1.0f);
                     // The sine is near zero along slanted lines about 0.3 apart. Where it is
                     // below 0.08 the stone is darkened by 30 percent, which draws thin cracks.
                     const float crack = std::fabs(std::sin(p.x * 9.0f + p.y * 5.0f));
                     return shade(Color{0.52f, 0.50f, 0.56f}, crack < 0.08f ? k * 0.7f : k);
                 });
        cv.fill(
            [](Vec2 p) {
                return sdf::ellipse(p, {0.1f, -0.2f}, {0.12f, 0.06f});
            },
            Color{0.45f, 0.85f, 1.0f, 0.55f});
        auto plank = [](Vec2 p) { return sdf::box(p, {0, 0.03f}, {0.86f, 0.07f}, 0.05f); };
        cv.inked(plank, [](Vec2 p) {
            // The inner sine bends the grain so that its lines are not evenly spaced. The result
            // stays within 0 to 1 and moves the wood's brightness between 0.85 and 1.03, before
            // the lighter strip along the top.
            const float grain =
                0.5f + 0.5f * std::sin(p.x * 14.0f + std::sin(p.x * 3.0f) * 2.0f + p.y * 40.0f);
            Color c = shade(Color{0.70f, 0.48f, 0.27f},
                            0.85f + 0.18f * grain + (p.y > 0.06f ? 0.12f : 0.0f));
            if (std::fabs(std::fabs(p.x) - 0.55f) < 0.018f) c = shade(Color{0.45f, 0.3f, 0.18f}, 1);
            return c;
        });
        for (int s = -1; s <= 1; s += 2) {
            const float x = static_cast<float>(s) * 0.7f;
            cv.fill(
                [=](Vec2 p) {
                    return sdf::circle(p, {x, 0.03f}, 0.022f);
                },
                Color{0.35f, 0.35f, 0.38f});
        }
    });

    ArcherCanvas::uploadLater(
        g, "paddle_glow", {-1.1f, -0.35f}, {1.1f, 0.35f}, [=](ArcherCanvas& glow) {
            glow.fill(
                [](Vec2 p) {
                    return sdf::ellipse(p, {0, 0}, {1.1f, 0.35f});
                },
                [](Vec2 p) {
                    // Dividing by the half sizes makes d exactly 1 on the ellipse's edge, so the
                    // alpha fades to 0 there; halfway out it is 0.25. The same two sizes set the
                    // shape and the picture's area.
                    const float d = std::clamp(Vec2{p.x / 1.1f, p.y / 0.35f}.length(), 0.0f, 1.0f);
                    return Color{1, 1, 1, (1 - d) * (1 - d)};
                });
        });
}

void drawShield(engine::Graphics& g) {
    constexpr float R = 1.55f;
    ArcherCanvas::uploadLater(
        g, "shield_bubble", {-R - 0.05f, -R - 0.05f}, {R + 0.05f, R + 0.05f},
        [=](ArcherCanvas& cv) {
            cv.fill(
                [](Vec2 p) {
                    return sdf::circle(p, {0, 0}, R);
                },
                [](Vec2 p) {
                    const float d = p.length() / R;
                    // The sixth power keeps the middle clear: alpha is 0.08 at the centre, about
                    // 0.09 halfway and 0.58 at the rim.
                    float a = 0.08f + 0.5f * std::pow(d, 6.0f);
                    // A faint honeycomb.
                    const float hx = std::fabs(std::fmod(p.x * 4.0f + 100.0f, 1.0f) - 0.5f);
                    // Odd and even columns are shifted by half a cell. Adding 100 keeps fmod's
                    // argument positive left of and below the centre, where its result would
                    // otherwise turn negative and break the pattern.
                    const float hy = std::fabs(
                        std::fmod(p.y * 4.6f +
                                      (std::fmod(p.x * 4.0f + 100.0f, 2.0f) < 1 ? 0.5f : 0.0f) +
                                      100.0f,
                                  1.0f) -
                        0.5f);
                    if (hx > 0.45f || hy > 0.45f) a += 0.08f * d;
                    return Color{1, 1, 1, std::min(a, 0.85f)};
                });
            cv.fill(
                [](Vec2 p) {
                    return std::fabs(sdf::circle(p, {0, 0}, R - 0.03f)) - 0.025f;
                },
                Color{1, 1, 1, 0.95f});
            cv.fill(
                [](Vec2 p) {
                    // Keeps the part of an inner ring above the line y = 0.3 x + 0.6, a tilted
                    // gleam that reaches lower on the left.
                    return std::max(std::fabs(sdf::circle(p, {0, 0}, R - 0.25f)) - 0.04f,
                                    -(p.y - p.x * 0.3f - 0.6f));
                },
                Color{1, 1, 1, 0.5f});
        });
}

}  // namespace content::archer
