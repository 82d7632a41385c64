/*
 * Paints bows and arrows from two style tables and registers each under a numbered name.
 * drawBowsAndArrows walks both tables with one index and hands each row to drawBow or drawArrow.
 * These leave a painting callback with ArcherCanvas::uploadLater, so the pixels are made later,
 * not during the call. Inside a callback the shapes are laid from back to front, and the order of
 * the calls decides what covers what. The name checks and ranges use the same numbering and the
 * length of the bow table, which keeps them in step with what is drawn.
 */
#include "art/ArcherBows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art/ArcherArt.h"
#include "art/ArcherCanvas.h"
#include "art/Sdf.h"

namespace content::archer {
namespace {

// ---- bows: grip at the origin, +x toward the target, tips at kBowTopTip / kBowBottomTip ----

struct BowStyle {
    Color wood;
    Color grip;
    // Also colours the caps on the tips, and the spikes of ornaments 4 and 6.
    Color trim;
    Color glow;     // alpha 0: none
    float recurve;  // 0 = plain long bow, 1 = flicked tips
    float thickness;
    int ornament;  // 0 none, 1 bands, 2 bone joints, 3 blades, 4 flames, 5 stars, 6 scales
};

// Row i becomes picture i + 1, so inserting or reordering rows changes which bow an existing name
// shows. Each row follows the field order of BowStyle: wood, grip, trim, glow, recurve, thickness,
// ornament.
const std::array<BowStyle, 12> kBowStyles = {{
    {{0.62f, 0.42f, 0.22f},
     {0.36f, 0.22f, 0.12f},
     {0.36f, 0.22f, 0.12f},
     {0, 0, 0, 0},
     0.0f,
     0.9f,
     0},
    {{0.58f, 0.36f, 0.18f},
     {0.55f, 0.15f, 0.12f},
     {0.80f, 0.70f, 0.45f},
     {0, 0, 0, 0},
     0.0f,
     1.0f,
     1},
    {{0.82f, 0.70f, 0.50f},
     {0.30f, 0.22f, 0.16f},
     {0.30f, 0.22f, 0.16f},
     {0, 0, 0, 0},
     0.1f,
     1.0f,
     1},
    {{0.45f, 0.24f, 0.14f},
     {0.20f, 0.20f, 0.22f},
     {0.85f, 0.70f, 0.30f},
     {0, 0, 0, 0},
     0.9f,
     1.05f,
     1},
    {{0.30f, 0.52f, 0.26f},
     {0.48f, 0.32f, 0.18f},
     {0.90f, 0.80f, 0.40f},
     {0, 0, 0, 0},
     0.6f,
     1.05f,
     1},
    {{0.92f, 0.89f, 0.80f},
     {0.35f, 0.25f, 0.20f},
     {0.60f, 0.55f, 0.50f},
     {0, 0, 0, 0},
     0.4f,
     1.1f,
     2},
    {{0.26f, 0.20f, 0.18f},
     {0.70f, 0.50f, 0.25f},
     {0.95f, 0.85f, 0.60f},
     {0, 0, 0, 0},
     1.0f,
     1.1f,
     1},
    {{0.72f, 0.76f, 0.82f},
     {0.20f, 0.22f, 0.28f},
     {0.40f, 0.45f, 0.55f},
     {0.7f, 0.85f, 1.0f, 0.25f},
     0.8f,
     1.1f,
     3},
    {{0.22f, 0.38f, 0.80f},
     {0.14f, 0.16f, 0.30f},
     {0.70f, 0.95f, 1.00f},
     {0.4f, 0.75f, 1.0f, 0.55f},
     0.9f,
     1.15f,
     5},
    {{0.70f, 0.12f, 0.10f},
     {0.18f, 0.12f, 0.10f},
     {1.00f, 0.72f, 0.20f},
     {1.0f, 0.40f, 0.15f, 0.5f},
     1.0f,
     1.2f,
     6},
    {{1.00f, 0.55f, 0.12f},
     {0.55f, 0.16f, 0.08f},
     {1.00f, 0.92f, 0.40f},
     {1.0f, 0.6f, 0.15f, 0.7f},
     1.0f,
     1.2f,
     4},
    {{0.97f, 0.95f, 1.00f},
     {0.85f, 0.68f, 0.25f},
     {1.00f, 0.85f, 0.35f},
     {0.7f, 0.85f, 1.0f, 0.8f},
     1.0f,
     1.25f,
     5},
}};

// A point on the bow's limb at s in [-1, 1] (0 = grip). Recurved bows flick their tips
// forward; every curve ends exactly on the string's knots.
Vec2 bowPoint(float s, float recurve) {
    // The a^8 term stays tiny until near the tip, then bends the limb back forward. Dividing by
    // atTip scales the curve so that a = 1 lands on kBowTopTip.x whatever the recurve. With
    // recurve 1, c is 0.6 and atTip -0.4: at a = 0.8 raw is about -0.54, so x is about 1.35 times
    // the tip's x, and it returns to 1 times at the tip. Recurve must stay well below 1.67, where
    // atTip would reach zero. The lower limb mirrors the upper one.
    const float a = std::fabs(s);
    const float c = 0.6f * recurve;
    const float raw = -a * a + c * std::pow(a, 8.0f);
    const float atTip = -1.0f + c;
    return {raw * (kBowTopTip.x / atTip), s * kBowTopTip.y};
}

void drawBow(engine::Graphics& g, const std::string& name, const BowStyle& st) {
    // The outer capture is by value because the callback runs after this function has returned; it
    // needs its own copy of the style.
    ArcherCanvas::uploadLater(g, name, {-0.42f, -0.95f}, {0.34f, 0.95f}, [=](ArcherCanvas& cv) {
        constexpr int kSeg = 24;
        std::vector<Vec2> pts;
        for (int i = 0; i <= kSeg; ++i) {
            pts.push_back(bowPoint(-1.0f + 2.0f * static_cast<float>(i) / kSeg, st.recurve));
        }
        // Half the limb's width: 0.05 at the grip narrowing to 0.022 at the tips, before the
        // thickness factor.
        auto radiusAt = [&](float s) { return (0.05f - 0.028f * std::fabs(s)) * st.thickness; };
        const Shape limbShape = cv.bake([&](Vec2 p) {
            float d = 1e9f;
            for (int i = 0; i < kSeg; ++i) {
                // Must use the same formula as the loop that filled pts, so that each radius
                // belongs to its point. Neighbouring pieces share a point and a radius, which
                // leaves no step between them.
                const float s0 = -1.0f + 2.0f * static_cast<float>(i) / kSeg;
                const float s1 = -1.0f + 2.0f * static_cast<float>(i + 1) / kSeg;
                d = std::min(
                    d, sdf::taper(p, pts[static_cast<size_t>(i)], pts[static_cast<size_t>(i + 1)],
                                  radiusAt(s0), radiusAt(s1)));
            }
            return d;
        });
        // Painted before the limb, which then covers its middle. Inside the limb d is clamped to 0
        // and the glow has its full alpha; at 0.03 outside it has half, and at 0.06 none, just
        // where the filled shape ends.
        if (st.glow.a > 0) {
            cv.fill(
                [&](Vec2 p) { return limbShape(p) - 0.06f; },
                [&](Vec2 p) {
                    const float d = std::max(0.0f, limbShape(p));
                    return st.glow.withAlpha(st.glow.a * std::clamp(1.0f - d / 0.06f, 0.0f, 1.0f));
                });
        }
        // Blades or flames along the back of the limbs.
        if (st.ornament == 3 || st.ornament == 4 || st.ornament == 6) {
            for (int side = -1; side <= 1; side += 2) {
                for (int k = 0; k < 3; ++k) {
                    // Three spikes on each limb, at |s| = 0.32, 0.54 and 0.76. They get shorter
                    // toward the tips and lean away from the grip. The limb is painted after them
                    // and hides their roots.
                    const float s =
                        static_cast<float>(side) * (0.32f + 0.22f * static_cast<float>(k));
                    const Vec2 p0 = bowPoint(s, st.recurve);
                    const Vec2 tip = p0 + Vec2{0.14f - 0.02f * static_cast<float>(k),
                                               static_cast<float>(side) * 0.06f};
                    const Color col = st.ornament == 4
                                          ? mixc(st.trim, st.wood, 0.3f * static_cast<float>(k))
                                          : (st.ornament == 3 ? shade(st.wood, 1.15f) : st.trim);
                    cv.inked([=](Vec2 p) { return sdf::taper(p, p0, tip, 0.04f, 0.004f); }, col,
                             0.016f);
                }
            }
        }
        // Recovers the place on the limb from the pixel: s from its height, as bowPoint makes y
        // proportional to s, and `across` from its horizontal distance to the centre line, -1 to 1
        // between the edges. The wood brightens from 0.8 to 1.1 toward +x, the side of the target.
        cv.inked(limbShape, [&](Vec2 p) {
            const float s = std::clamp(p.y / kBowTopTip.y, -1.0f, 1.0f);
            const Vec2 c = bowPoint(s, st.recurve);
            const float across =
                std::clamp((p.x - c.x) / std::max(radiusAt(s), 0.01f), -1.0f, 1.0f);
            Color col = shade(st.wood, 0.8f + 0.3f * (across * 0.5f + 0.5f));
            if (st.ornament == 1 && std::fabs(std::fabs(s) - 0.55f) < 0.04f) col = st.trim;
            // A thin dark joint at every sixth of the limb, each 0.02 of s long.
            if (st.ornament == 2 && std::fmod(std::fabs(s) * 6.0f, 1.0f) < 0.12f)
                col = shade(st.wood, 0.72f);
            // Adding `across` shifts the pattern sideways over the limb's width, so the rows slant
            // instead of running straight across.
            if (st.ornament == 6 && std::fmod(std::fabs(s) * 9.0f + across, 1.0f) < 0.3f)
                col = shade(st.wood, 0.75f);
            if (st.ornament == 5 && std::fabs(across) < 0.25f && std::fabs(s) > 0.15f)
                col = mixc(col, st.trim, 0.7f);
            return col;
        });
        // Grip and the tips' caps.
        cv.inked(
            [&](Vec2 p) {
                return sdf::box(p, {0, 0}, {0.06f * st.thickness, 0.12f}, 0.035f);
            },
            [&](Vec2 p) {
                // The wrapping repeats every 0.025 units, with the first 0.3 of each turn darker.
                // Taking |p.y| mirrors it about the middle and keeps fmod from going negative.
                return shade(st.grip,
                             (std::fmod(std::fabs(p.y) * 40.0f, 1.0f) < 0.3f) ? 0.8f : 1.05f);
            });
        for (int side = -1; side <= 1; side += 2) {
            const Vec2 tip = bowPoint(static_cast<float>(side), st.recurve);
            cv.inked([=](Vec2 p) { return sdf::circle(p, tip, 0.03f); }, st.trim, 0.016f);
        }
        // A gem on the grip, with a white glint over it. The test is strict: bow_10, with a glow
        // of exactly 0.5, gets none, while bow_11 with 0.7 does. The glow colour is made opaque
        // here, since its own alpha is meant for the halo.
        if (st.ornament == 5 || st.glow.a > 0.5f) {
            cv.inked(
                [&](Vec2 p) {
                    return sdf::circle(p, {0.05f, 0}, 0.04f);
                },
                st.glow.withAlpha(1), 0.016f);
            cv.fill(
                [&](Vec2 p) {
                    return sdf::circle(p, {0.06f, 0.01f}, 0.015f);
                },
                Color{1, 1, 1, 0.9f});
        }
    });
}

// ---- arrows: from the nock (pivot) along +x ----

struct ArrowStyle {
    Color shaft;
    Color feather;
    Color head;
    Color glow;
};

// Needs at least as many rows as kBowStyles, because drawBowsAndArrows indexes both tables with
// the bow's index.
const std::array<ArrowStyle, 12> kArrowStyles = {{
    {{0.70f, 0.52f, 0.30f}, {0.95f, 0.95f, 0.92f}, {0.62f, 0.64f, 0.68f}, {0, 0, 0, 0}},
    {{0.66f, 0.46f, 0.26f}, {0.85f, 0.20f, 0.18f}, {0.66f, 0.68f, 0.72f}, {0, 0, 0, 0}},
    {{0.84f, 0.72f, 0.52f}, {0.30f, 0.55f, 0.85f}, {0.70f, 0.72f, 0.76f}, {0, 0, 0, 0}},
    {{0.45f, 0.26f, 0.15f}, {0.95f, 0.80f, 0.30f}, {0.74f, 0.76f, 0.80f}, {0, 0, 0, 0}},
    {{0.36f, 0.50f, 0.26f}, {0.92f, 0.92f, 0.40f}, {0.76f, 0.78f, 0.82f}, {0, 0, 0, 0}},
    {{0.92f, 0.89f, 0.80f}, {0.25f, 0.22f, 0.22f}, {0.95f, 0.93f, 0.86f}, {0, 0, 0, 0}},
    {{0.28f, 0.22f, 0.20f}, {0.95f, 0.85f, 0.60f}, {0.85f, 0.70f, 0.35f}, {0, 0, 0, 0}},
    {{0.65f, 0.68f, 0.75f},
     {0.25f, 0.30f, 0.45f},
     {0.88f, 0.92f, 0.98f},
     {0.7f, 0.85f, 1.0f, 0.3f}},
    {{0.25f, 0.40f, 0.80f},
     {0.75f, 0.95f, 1.00f},
     {0.70f, 0.95f, 1.00f},
     {0.4f, 0.75f, 1.0f, 0.5f}},
    {{0.60f, 0.12f, 0.10f},
     {1.00f, 0.65f, 0.18f},
     {1.00f, 0.75f, 0.25f},
     {1.0f, 0.4f, 0.15f, 0.5f}},
    {{0.95f, 0.55f, 0.15f},
     {1.00f, 0.30f, 0.10f},
     {1.00f, 0.92f, 0.45f},
     {1.0f, 0.6f, 0.15f, 0.6f}},
    {{0.95f, 0.93f, 1.00f},
     {0.55f, 0.80f, 1.00f},
     {1.00f, 0.88f, 0.40f},
     {0.7f, 0.85f, 1.0f, 0.7f}},
}};

void drawArrow(engine::Graphics& g, const std::string& name, const ArrowStyle& st) {
    constexpr float L = kArrowLength;
    ArcherCanvas::uploadLater(g, name, {-0.06f, -0.1f}, {L + 0.06f, 0.1f}, [=](ArcherCanvas& cv) {
        if (st.glow.a > 0) {
            cv.fill(
                [=](Vec2 p) {
                    return sdf::segment(p, {0.25f, 0}, {L - 0.05f, 0}, 0.05f);
                },
                [=](Vec2 p) {
                    // Fades with the distance from the shaft's axis alone: full at y = 0, half at
                    // 0.025, none at 0.05.
                    return st.glow.withAlpha(st.glow.a *
                                             std::clamp(1.0f - std::fabs(p.y) / 0.05f, 0.0f, 1.0f));
                });
        }
        // Fletching: two vanes seen from the side.
        for (int s = -1; s <= 1; s += 2) {
            // The sign mirrors the vane below the shaft. Both start at y = 0, where the shaft
            // painted next covers their roots.
            const float sy = static_cast<float>(s);
            std::vector<Vec2> vane{
                {0.02f, 0}, {0.24f, 0}, {0.10f, sy * 0.07f}, {0.0f, sy * 0.075f}};
            cv.inked(
                [vane](Vec2 p) { return sdf::polygon(p, vane); },
                [=](Vec2 p) { return shade(st.feather, 0.85f + 0.25f * std::fabs(p.y) / 0.07f); },
                0.014f);
        }
        // Ends 0.12 short of the tip, yet still passes the notch in the back of the head at L -
        // 0.13, so no gap shows between them. The head is painted last and covers the overlap.
        cv.inked(
            [=](Vec2 p) {
                return sdf::segment(p, {0.0f, 0}, {L - 0.12f, 0}, 0.016f);
            },
            [=](Vec2 p) { return shade(st.shaft, p.y > 0 ? 1.1f : 0.85f); }, 0.012f);
        cv.inked(
            [=](Vec2 p) {
                return sdf::box(p, {0.015f, 0}, {0.018f, 0.026f}, 0.01f);
            },
            shade(st.feather, 0.7f), 0.01f);
        std::vector<Vec2> head{{L - 0.17f, 0.055f}, {L, 0}, {L - 0.17f, -0.055f}, {L - 0.13f, 0}};
        cv.inked([head](Vec2 p) { return sdf::polygon(p, head); },
                 [=](Vec2 p) { return shade(st.head, p.y > 0 ? 1.15f : 0.8f); }, 0.014f);
    });
}

std::string numbered(const char* stem, int n) {
    char buf[32];
    // Pads to two digits: ("bow", 3) gives "bow_03". A stem too long for the buffer would be cut
    // off by snprintf, not overflow it.
    std::snprintf(buf, sizeof buf, "%s_%02d", stem, n);
    return buf;
}

}  // namespace

void drawBowsAndArrows(engine::Graphics& g) {
    for (size_t i = 0; i < kBowStyles.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        drawBow(g, numbered("bow", n), kBowStyles[i]);
        drawArrow(g, numbered("arrow", n), kArrowStyles[i]);
    }
}

namespace {

bool isNumberedPicture(std::string_view name, const char* stem) {
    // Compares whole names, so "bow_1" and "bow_13" are both refused. The bow table's length
    // serves for arrows too, as in drawBowsAndArrows.
    for (size_t i = 0; i < kBowStyles.size(); ++i) {
        if (name == numbered(stem, static_cast<int>(i) + 1)) return true;
    }
    return false;
}

std::string numberedRange(const char* stem) {
    // The last number comes from the table, so messages follow when a row is added.
    return numbered(stem, 1) + ".." + numbered(stem, static_cast<int>(kBowStyles.size()));
}

}  // namespace

bool isBowPicture(std::string_view name) {
    return isNumberedPicture(name, "bow");
}
bool isArrowPicture(std::string_view name) {
    return isNumberedPicture(name, "arrow");
}
std::string bowPictureRange() {
    return numberedRange("bow");
}
std::string arrowPictureRange() {
    return numberedRange("arrow");
}

}  // namespace content::archer
