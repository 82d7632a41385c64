/*
 * Paints each obstacle picture from signed-distance shapes on a float canvas and hands it out as a
 * texture. Each public function keeps its finished canvas in a local static, so the painting runs
 * on the first call and the pixels stay in memory for any further Graphics system. Each then goes
 * through one shared lookup, which returns the texture already stored under the name or uploads
 * the canvas. Inside the paint functions the order of calls is the order of layers: ink first,
 * then the body, then details, since a later fill blends over an earlier one.
 */
#include "art/ObstacleArt.h"

#include <cmath>
#include <string>

#include "art/Paint.h"
#include "art/Sdf.h"
#include "engine/Graphics.h"

namespace content::ObstacleArt {
namespace {

using engine::Color;
using engine::Vec2;
using paint::Canvas;
using paint::fbm;
using paint::Frame;
using paint::hash;
using paint::mixed;
using paint::shade;

constexpr float kPpu = kPixelsPerUnit;
constexpr Color kInk{0.12f, 0.11f, 0.12f};
constexpr Color kSteelLight{0.86f, 0.89f, 0.93f};
constexpr Color kSteelDark{0.45f, 0.49f, 0.55f};
constexpr Color kIron{0.30f, 0.31f, 0.34f};
constexpr Color kIronLight{0.55f, 0.56f, 0.60f};
constexpr Color kWoodLight{0.66f, 0.48f, 0.30f};
constexpr Color kWoodDark{0.40f, 0.27f, 0.16f};

// The name is the whole key: a texture already stored under it is returned without comparing its
// pixels with `painted`.
const engine::Texture& picture(engine::Graphics& g, const std::string& name,
                               const Canvas& painted) {
    if (const engine::Texture* t = g.texture(name)) return *t;
    return painted.upload(g, name);
}

// A canvas over the box from -half to +half in world units, +y up.
Canvas boxCanvas(Vec2 half) {
    // Frame and canvas round the size up by the same rule, so they agree. The blade's box is 1.88
    // units across, and 1.88 * 64 = 120.32 gives 121 pixels.
    const Frame f = Frame::box({-half.x, -half.y}, {half.x, half.y}, kPpu);
    return Canvas(Frame::pixelsAcross(2 * half.x, kPpu), Frame::pixelsAcross(2 * half.y, kPpu), f);
}

// A round bolt head with a highlight.
void bolt(Canvas& c, Vec2 at, float r) {
    c.fill([=](Vec2 p) { return sdf::circle(p, at, r); }, kInk);
    // The mix runs from light at the top to dark at the bottom: at the inner disc's top edge (0.72
    // r up) it is 0.14, at its bottom edge 0.86.
    c.fill([=](Vec2 p) { return sdf::circle(p, at, r * 0.72f); },
           [=](Vec2 p) { return mixed(kIronLight, kIron, (p.y - at.y) / r * -0.5f + 0.5f); });
}

Canvas paintBlade() {
    const float R = kBladeRadius;
    Canvas c = boxCanvas({R + 0.04f, R + 0.04f});
    constexpr int kTeeth = 18;
    // Hooked teeth: the rim rises along each tooth and drops at its tip.
    auto rim = [=](Vec2 p) {
        // The angle counted in teeth, -9 to 9. Its fraction t climbs from 0 to 1 over each tooth,
        // so the rim goes from 0.72 out to 0.891 and drops back. The tooth count must stay whole,
        // or the pattern would break where atan2 jumps from pi to -pi.
        const float a = std::atan2(p.y, p.x) / (2 * engine::kPi) * kTeeth;
        const float t = a - std::floor(a);
        return std::sqrt(p.x * p.x + p.y * p.y) - (R * 0.80f + R * 0.19f * t);
    };
    // The outline fills the whole grown shape, not just a border, so it has to come before the
    // steel. It reaches 0.891 + 0.035 = 0.926, inside the canvas's 0.94.
    c.outline(rim, 0.035f, kInk);
    c.fill(rim, [=](Vec2 p) {
        const float r = std::sqrt(p.x * p.x + p.y * p.y) / R;
        // Brushed rings and a light from the top left.
        const float rings = 0.06f * std::sin(r * 70) + 0.04f * (fbm(r * 30, 1.3f, 7) - 0.5f);
        // On the circle of radius R this is 1 at the top left and 0 at the bottom right. The rings
        // can push the sum past either end, which `mixed` clamps.
        const float light = 0.5f + 0.5f * (-p.x + p.y) / (R * 1.41f);
        Color col = mixed(kSteelDark, kSteelLight, light + rings);
        if (r > 0.78f) col = shade(col, 1.12f);  // the ground edge of the teeth
        return col;
    });
    // A bevel line inside the teeth, the hub, the slots and the bolts.
    c.outline(
        [=](Vec2 p) {
            // Taking the absolute distance turns the disc into a thin ring at 0.666; the outline
            // width widens it to 0.014 on each side, not quite two pixels in all.
            return std::fabs(sdf::circle(p, {0, 0}, R * 0.74f)) - 0.004f;
        },
        0.01f, shade(kSteelDark, 0.8f));
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * engine::kPi * 0.5f + 0.4f;
        const Vec2 d{std::cos(a), std::sin(a)};
        // The slots run from 0.324 to 0.522 out, between the hub's edge at 0.243 and the bevel
        // ring, so neither covers them.
        c.fill([=](Vec2 p) { return sdf::segment(p, d * (R * 0.36f), d * (R * 0.58f), 0.035f); },
               shade(kSteelDark, 0.55f));
    }
    c.fill([=](Vec2 p) { return sdf::circle(p, {0, 0}, R * 0.27f); }, kInk);
    c.fill(
        [=](Vec2 p) {
            return sdf::circle(p, {0, 0}, R * 0.24f);
        },
        [=](Vec2 p) { return mixed(kIron, kIronLight, 0.5f + p.y / (R * 0.5f)); });
    for (int i = 0; i < 3; ++i) {
        // 2.094 radians is a third of a turn.
        const float a = static_cast<float>(i) * 2.094f;
        bolt(c, Vec2{std::cos(a), std::sin(a)} * (R * 0.14f), 0.035f);
    }
    return c;
}

Canvas paintTrack() {
    const Vec2 half{kTrackWidth * 0.5f, kTrackLength * 0.5f};
    Canvas c = boxCanvas(half);
    auto body = [=](Vec2 p) { return sdf::box(p, {0, 0}, half - Vec2{0.02f, 0.02f}, 0.06f); };
    c.fill(body, kInk);
    c.fill(
        [=](Vec2 p) {
            return sdf::box(p, {0, 0}, half - Vec2{0.05f, 0.05f}, 0.04f);
        },
        [=](Vec2 p) {
            // -1 at the left edge, 1 at the right, so the rail is lit from the left.
            const float across = p.x / half.x;
            return mixed(kIronLight, kIron, 0.5f + 0.5f * across + 0.1f * fbm(p.x, p.y * 2, 3));
        });
    // The slot the carriage runs in, and bolts every unit and a half.
    c.fill(
        [=](Vec2 p) {
            return sdf::box(p, {0, 0}, {0.035f, half.y - 0.25f}, 0.03f);
        },
        Color{0.08f, 0.08f, 0.09f});
    // Rows are counted from the lower end: -8.6, -7.1 and so on up to 7.9, twelve pairs. The gaps
    // at the two ends therefore differ, and a new length moves only the upper one.
    for (float y = -half.y + 0.4f; y < half.y - 0.2f; y += 1.5f) {
        bolt(c, {-half.x + 0.09f, y}, 0.045f);
        bolt(c, {half.x - 0.09f, y}, 0.045f);
    }
    return c;
}

Canvas paintBar() {
    const Vec2 half{kBarWidth * 0.5f, kBarLength * 0.5f};
    Canvas c = boxCanvas(half);
    auto body = [=](Vec2 p) { return sdf::box(p, {0, 0}, half - Vec2{0.03f, 0.03f}, 0.05f); };
    c.outline(body, 0.03f, kInk);
    c.fill(body, [=](Vec2 p) {
        // Grain along the bar, a few knots, weathered grey towards the edges.
        const float grain = fbm(p.x * 18, p.y * 1.5f, 21);
        const float streak = 0.5f + 0.5f * std::sin(p.x * 60 + grain * 8);
        float k = 0.55f + 0.3f * streak + 0.2f * (fbm(p.x * 4, p.y * 4, 5) - 0.5f);
        for (float ky : {-1.4f, 0.3f, 1.7f}) {
            // Tripling the sideways distance makes each knot a tall oval, 0.14 up and down but
            // about 0.047 to each side. The darkening factor goes from 0.55 at its centre to 0.9
            // at its rim.
            const float d = std::hypot((p.x - 0.05f * ky) * 3, p.y - ky);
            if (d < 0.14f) k *= 0.55f + 2.5f * d;
        }
        Color col = mixed(kWoodDark, kWoodLight, k);
        const float edge = std::fabs(p.x) / half.x;
        // Squaring keeps the grey near the edges: 0.35 at the side, under 0.09 halfway out.
        return mixed(col, Color{0.55f, 0.52f, 0.48f}, 0.35f * edge * edge);
    });
    // Cracks and two iron bands with nails.
    c.fill(
        [=](Vec2 p) {
            return sdf::segment(p, {-0.05f, -2.2f}, {0.02f, -1.5f}, 0.008f);
        },
        shade(kWoodDark, 0.5f));
    c.fill(
        [=](Vec2 p) {
            return sdf::segment(p, {0.08f, 0.8f}, {0.04f, 1.3f}, 0.008f);
        },
        shade(kWoodDark, 0.5f));
    for (float y : {-1.9f, 1.9f}) {
        c.fill([=](Vec2 p) { return sdf::box(p, {0, y}, {half.x - 0.01f, 0.09f}, 0.02f); }, kInk);
        c.fill(
            [=](Vec2 p) {
                // Smaller than the ink box by 0.02 on each side, which leaves the band a dark rim.
                return sdf::box(p, {0, y}, {half.x - 0.03f, 0.07f}, 0.02f);
            },
            [=](Vec2 p) { return mixed(kIronLight, kIron, 0.5f + (p.y - y) * -6); });
        bolt(c, {-0.12f, y}, 0.03f);
        bolt(c, {0.12f, y}, 0.03f);
    }
    // The eye it hangs by.
    bolt(c, {0, half.y - 0.16f}, 0.07f);
    return c;
}

Canvas paintRope() {
    const Vec2 half{kRopeWidth * 0.5f, kRopeLength * 0.5f};
    Canvas c = boxCanvas(half);
    c.fill(
        [=](Vec2 p) {
            // Full canvas height with square corners, so the rope runs right to both ends of the
            // picture.
            return sdf::box(p, {0, 0}, {half.x - 0.01f, half.y}, 0.0f);
        },
        [=](Vec2 p) {
            // Twisted strands.
            const float t = std::sin((p.y * 9 + p.x * 40) * 1.0f);
            // The phase mixes height and width, which slants the stripes; along the rope they
            // repeat about every 0.7 units.
            return mixed(Color{0.45f, 0.36f, 0.22f}, Color{0.78f, 0.66f, 0.44f}, 0.5f + 0.5f * t);
        });
    return c;
}

Canvas paintLink() {
    const Vec2 half{kLinkWidth * 0.5f, kLinkLength * 0.5f};
    Canvas c = boxCanvas(half + Vec2{0.02f, 0.02f});
    auto ring = [=](Vec2 p) {
        // A corner radius equal to the half width rounds the ends fully. The ring around this oval
        // reaches 0.13 by 0.29, and its ink 0.15 by 0.31, the link's nominal half size.
        const float oval = sdf::box(p, {0, 0}, {half.x - 0.07f, half.y - 0.07f}, half.x - 0.07f);
        return std::fabs(oval) - 0.05f;
    };
    c.outline(ring, 0.02f, kInk);
    c.fill(ring, [=](Vec2 p) {
        const float light = 0.5f + (-p.x + p.y) * 2.2f;
        return mixed(kIron, kIronLight, light + 0.15f * (fbm(p.x * 20, p.y * 20, 9) - 0.5f));
    });
    return c;
}

Canvas paintWeight() {
    const float R = kWeightRadius;
    Canvas c = boxCanvas({R + 0.03f, R + 0.03f});
    // Set 0.05 below the middle, which leaves space for the lug. With its ink the ball ends at
    // -0.05 - 0.54 - 0.04 = -0.63, exactly the canvas's lower edge, so a larger radius or outline
    // would be cut off.
    auto ball = [=](Vec2 p) { return sdf::circle(p, {0, -0.05f}, R - 0.06f); };
    c.outline(ball, 0.04f, kInk);
    c.fill(ball, [=](Vec2 p) {
        // Offset from the highlight at the upper left, in units of R; the light falls by 0.7 per
        // unit.
        const Vec2 q = (p - Vec2{-0.18f, 0.15f}) * (1 / R);
        const float lit = 1 - std::sqrt(q.x * q.x + q.y * q.y) * 0.7f;
        const float rust = fbm(p.x * 6, p.y * 6, 13);
        Color col = mixed(Color{0.16f, 0.16f, 0.18f}, kIronLight, lit);
        // Rust starts where the noise passes 0.6 and is half strength at 0.8.
        return mixed(col, Color{0.45f, 0.26f, 0.14f}, engine::clamp01((rust - 0.6f) * 2.5f));
    });
    // The lug on top and a band of rivets.
    c.fill([=](Vec2 p) { return std::fabs(sdf::circle(p, {0, R - 0.08f}, 0.1f)) - 0.035f; }, kIron);
    for (int i = -2; i <= 2; ++i) bolt(c, {static_cast<float>(i) * 0.18f, -0.05f}, 0.035f);
    return c;
}

}  // namespace

// The static is initialised once even if several threads arrive together, and it is painted even
// when `g` already holds the texture.
const engine::Texture& blade(engine::Graphics& g) {
    static const Canvas painted = paintBlade();
    return picture(g, "world/obstacle/blade", painted);
}
const engine::Texture& track(engine::Graphics& g) {
    // The largest canvas here, 24 by 1152 pixels.
    static const Canvas painted = paintTrack();
    return picture(g, "world/obstacle/track", painted);
}
const engine::Texture& bar(engine::Graphics& g) {
    static const Canvas painted = paintBar();
    return picture(g, "world/obstacle/bar", painted);
}
const engine::Texture& rope(engine::Graphics& g) {
    // Only 9 pixels wide, so finer strand detail would be lost.
    static const Canvas painted = paintRope();
    return picture(g, "world/obstacle/rope", painted);
}
const engine::Texture& link(engine::Graphics& g) {
    static const Canvas painted = paintLink();
    return picture(g, "world/obstacle/link", painted);
}
const engine::Texture& weight(engine::Graphics& g) {
    static const Canvas painted = paintWeight();
    return picture(g, "world/obstacle/weight", painted);
}

}  // namespace content::ObstacleArt
