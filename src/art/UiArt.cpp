// Painting runs per pixel over every picture at start-up; keep it quick in debug builds too.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif

#include "art/UiArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "art/Paint.h"
#include "art/Sdf.h"
#include "art/UiStyle.h"
#include "engine/Graphics.h"

namespace content {

using engine::Color;
using engine::lerp;
using engine::Vec2;

namespace {

using paint::Canvas;
using paint::vertical;
using sdf::box;
using sdf::circle;
using sdf::polygon;
using sdf::segment;

constexpr float kLine = 0.07f;  // outline width of the icons, painter units

// Corners alternate between the outer and inner radius, going anticlockwise from a point straight
// up. Five points make ten corners 36 degrees apart.
std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int points = 5) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points);
        v.push_back(c + Vec2{std::cos(a * engine::kDeg2Rad), std::sin(a * engine::kDeg2Rad)} * r);
    }
    return v;
}

// An arrow from `tail` to `tip`: shaft, head and two feathers.
struct ArrowShape {
    Vec2 tail, tip;
    float shaft = 0.04f;
    float headLen = 0.3f;
    float headHalf = 0.14f;
    std::vector<Vec2> head, featherL, featherR;

    ArrowShape() = default;
    // Works out every part once, so painting only has to measure distances. The tail and tip must
    // differ, as they give the direction; changing the fields afterwards would not move the head
    // or feathers.
    ArrowShape(Vec2 from, Vec2 to, float shaftR, float len, float half)
        : tail(from), tip(to), shaft(shaftR), headLen(len), headHalf(half) {
        const Vec2 d = (tip - tail).normalized();
        // The direction turned a quarter to the left, used for everything that sticks out
        // sideways.
        const Vec2 s{-d.y, d.x};
        const Vec2 base = tip - d * headLen;
        head = {base + s * headHalf, tip, base - s * headHalf};
        // The sign picks the side. Each feather is a slanted quad whose inner edge lies on the
        // shaft's axis and whose outer edge sweeps back behind the tail.
        auto feather = [&](float sign) {
            return std::vector<Vec2>{tail + d * 0.02f, tail + d * 0.24f,
                                     tail + d * 0.14f + s * (0.15f * sign),
                                     tail - d * 0.08f + s * (0.15f * sign)};
        };
        featherL = feather(1);
        featherR = feather(-1);
        // The shaft stops halfway into the head, so its rounded end stays hidden and does not poke
        // out at the tip.
        shaftEnd = tip - d * (headLen * 0.5f);
    }
    [[nodiscard]] float shaftSdf(Vec2 p) const { return segment(p, tail, shaftEnd, shaft); }
    // The smallest distance is the distance to the union, which lets callers draw one ink line
    // around the whole arrow, with none where its parts meet.
    [[nodiscard]] float all(Vec2 p) const {
        return std::min(
            {shaftSdf(p), polygon(p, head), polygon(p, featherL), polygon(p, featherR)});
    }
    // Feathers first, then the shaft over their inner edges, then the head over the shaft's end.
    // It draws no outline; callers do that beforehand.
    void paint(Canvas& P, Color shaftC, Color headC, Color featherC) const {
        P.fill([this](Vec2 p) { return polygon(p, featherL); }, featherC);
        P.fill([this](Vec2 p) { return polygon(p, featherR); }, featherC);
        P.fill([this](Vec2 p) { return shaftSdf(p); }, shaftC);
        P.fill([this](Vec2 p) { return polygon(p, head); }, headC);
    }

  private:
    Vec2 shaftEnd;
};

void paintCoin(Canvas& P) {
    auto disc = [](Vec2 p) { return circle(p, {0, 0}, 0.86f); };
    // Outlines go down before fills throughout these painters, so the colours cover whatever ink
    // falls inside the shape.
    P.outline(disc, kLine, style::kCoinEdge);
    P.fill(disc, [](Vec2 p) { return vertical(p, Color::hex(0xffe066), Color::hex(0xf5a623)); });
    P.fill(
        [](Vec2 p) {
            // The absolute distance to a circle, less 0.045, is a ring 0.09 wide around radius
            // 0.64.
            return std::fabs(circle(p, {0, 0}, 0.64f)) - 0.045f;
        },
        Color::hex(0xd98c14));
    const auto star = starPoints({0, -0.02f}, 0.42f, 0.19f);
    // Subtracting 0.02 grows the star, so a thin dark rim shows around the pale one painted next.
    P.fill([&star](Vec2 p) { return polygon(p, star) - 0.02f; }, Color::hex(0xd98c14));
    P.fill([&star](Vec2 p) { return polygon(p, star); }, Color::hex(0xfff0a8));
    // A glint on the upper left.
    P.fill(
        [](Vec2 p) {
            // The max with a negated distance cuts one shape from another. The removed disc is
            // shifted to the lower right, so a crescent remains at the upper left, about 0.61 to
            // 0.76 from the middle along the diagonal.
            return std::max(circle(p, {0, 0}, 0.76f), -circle(p, {0.12f, -0.12f}, 0.78f));
        },
        Color{1, 1, 1, 0.45f});
}

void paintStar(Canvas& P) {
    const auto star = starPoints({0, -0.06f}, 0.96f, 0.46f);
    auto shape = [&star](Vec2 p) { return polygon(p, star) + 0.02f; };
    P.outline(shape, kLine + 0.02f, style::kStarEdge);
    P.fill(shape, [](Vec2 p) { return vertical(p, Color::hex(0xfff07a), Color::hex(0xffb21f)); });
    // The inner star is shrunk by 0.16 and cut by a slightly tilted line through the middle, so
    // the sheen covers only its right side.
    P.fill([&](Vec2 p) { return std::max(shape(p) + 0.16f, -p.x - p.y * 0.2f); },
           Color{1, 1, 1, 0.35f});
}

void paintBow(Canvas& P) {
    const Vec2 shift{-0.12f, 0};
    // The limbs: an arc bulging to the right, thicker at the grip.
    std::vector<Vec2> arc;
    std::vector<float> radius;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
        const float u = static_cast<float>(i) / kSteps * 2 - 1;  // -1..1
        const float a = u * 36.0f * engine::kDeg2Rad;
        // The arc has radius 1.4 and spans 36 degrees each way. Before the shift, its middle is at
        // x = 0.24 and its ends near (-0.03, ±0.82).
        arc.push_back(Vec2{-1.16f + 1.4f * std::cos(a), 1.4f * std::sin(a)} + shift);
        // Half thickness runs from 0.095 at the grip to 0.045 at the tips.
        radius.push_back(0.095f - 0.05f * std::fabs(u));
    }
    // The curve is a chain of 24 capsules, each with the radius of its first point; their rounded
    // ends close the joints.
    auto limbs = [&](Vec2 p) {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < arc.size(); ++i)
            d = std::min(d, segment(p, arc[i], arc[i + 1], radius[i]));
        return d;
    };
    const Vec2 top = arc.back();
    const Vec2 bottom = arc.front();
    // The string is drawn back to this point, so it is two straight pieces from the tips rather
    // than one line.
    const Vec2 nock = Vec2{-0.52f, 0} + shift;
    auto string = [=](Vec2 p) {
        return std::min(segment(p, top, nock, 0.02f), segment(p, bottom, nock, 0.02f));
    };
    // The middle of the 25 points, where u is 0, so the grip sits on the thickest part of the
    // limbs.
    const Vec2 belly = arc[kSteps / 2];
    auto grip = [=](Vec2 p) { return box(p, belly, {0.075f, 0.17f}, 0.05f); };
    // The tail lies 0.08 behind the nock, so the arrow reaches just past the string.
    const ArrowShape arrow(nock + Vec2{-0.08f, 0}, Vec2{0.9f, 0} + shift, 0.04f, 0.28f, 0.14f);

    auto all = [&](Vec2 p) {
        // The thin string is widened by 0.01 here for the outline only, not for its own fill.
        return std::min({limbs(p), string(p) - 0.01f, grip(p), arrow.all(p)});
    };
    P.outline(all, kLine, style::kInk);
    P.fill(string, Color::hex(0xf4f0e4));
    P.fill(limbs, [](Vec2 p) { return vertical(p, Color::hex(0xc8702f), Color::hex(0x8e4a1c)); });
    // Shrinking the limbs by 0.045 leaves a lighter stripe 0.05 in half width at the grip,
    // narrowing to nothing at the tips, where the radius is also 0.045.
    P.fill([&](Vec2 p) { return limbs(p) + 0.045f; }, Color::hex(0xe39a52));
    P.fill(grip, Color::hex(0x5b2f14));
    arrow.paint(P, Color::hex(0xb98550), Color::hex(0xe3e9f0), Color::hex(0xe8483d));
}

void paintTripleArrow(Canvas& P) {
    const Vec2 pivot{-0.66f, -0.66f};
    // The arrows are default-made, then replaced in the loop; until then their heads and feathers
    // are empty, and polygon needs at least one point.
    std::array<ArrowShape, 3> arrows;
    const float angles[3] = {22, 45, 68};
    for (int i = 0; i < 3; ++i) {
        const float a = angles[i] * engine::kDeg2Rad;
        const Vec2 d{std::cos(a), std::sin(a)};
        // All three start 0.1 from a shared pivot at the lower left and fan out evenly around 45
        // degrees, with the middle one longer.
        arrows[static_cast<size_t>(i)] =
            ArrowShape(pivot + d * 0.1f, pivot + d * (i == 1 ? 1.72f : 1.5f), 0.05f, 0.34f, 0.17f);
    }
    auto all = [&](Vec2 p) {
        return std::min({arrows[0].all(p), arrows[1].all(p), arrows[2].all(p)});
    };
    // One outline around all three comes first. Outlining each arrow in turn would draw ink across
    // its neighbours where they meet near the pivot.
    P.outline(all, kLine, style::kInk);
    for (const ArrowShape& a : arrows)
        a.paint(P, Color::hex(0xf6c14b), Color::white(), Color::hex(0xff6b5a));
}

// A round base and a pointed triangle, joined by a smooth union so that the sides flow into the
// tip without a notch.
float flameShape(Vec2 p) {
    return sdf::smoothUnion(circle(p, {0, -0.34f}, 0.56f),
                            polygon(p, {{-0.44f, -0.14f}, {0.08f, 0.98f}, {0.52f, -0.1f}}), 0.28f);
}

void paintFire(Canvas& P) {
    auto outer = [](Vec2 p) { return flameShape(p); };
    // The point is moved into the flame's own space, and the result is multiplied by k to bring
    // the distance back to painter units; otherwise the smaller flames would have edges of a
    // different softness. With k = 0.62 the tip at (0.08, 0.98) lands near (0.07, 0.31).
    auto scaled = [](Vec2 p, Vec2 at, float k) { return flameShape((p - at) / k) * k; };
    P.outline(outer, kLine, style::kInk);
    P.fill(outer, [](Vec2 p) { return vertical(p, Color::hex(0xffa12e), Color::hex(0xff3d1f)); });
    P.fill(
        [&](Vec2 p) {
            return scaled(p, {0.02f, -0.3f}, 0.62f);
        },
        [](Vec2 p) { return vertical(p, Color::hex(0xffe45c), Color::hex(0xffb12a)); });
    P.fill([&](Vec2 p) { return scaled(p, {0.03f, -0.5f}, 0.3f); }, Color::hex(0xfff7d6));
}

// The outline is scaled about the origin by k and then moved, so `at` is not scaled.
std::vector<Vec2> shieldPoints(float k, Vec2 at = {0, 0}) {
    const std::vector<Vec2> base{{-0.76f, 0.72f}, {-0.38f, 0.82f}, {0, 0.94f},     {0.38f, 0.82f},
                                 {0.76f, 0.72f},  {0.72f, 0.05f},  {0.44f, -0.5f}, {0, -0.92f},
                                 {-0.44f, -0.5f}, {-0.72f, 0.05f}};
    std::vector<Vec2> v;
    for (const Vec2& b : base) v.push_back(at + b * k);
    return v;
}

void paintShield(Canvas& P) {
    const auto outer = shieldPoints(1);
    const auto inner = shieldPoints(0.76f, {0, 0.02f});
    // Subtracting 0.03 grows the shield a little and rounds its corners.
    auto shape = [&](Vec2 p) { return polygon(p, outer) - 0.03f; };
    P.outline(shape, kLine, style::kInk);
    P.fill(shape, [](Vec2 p) { return vertical(p, Color::hex(0xf3f7fb), Color::hex(0xb5c3d3)); });
    P.fill([&](Vec2 p) { return polygon(p, inner); },
           [](Vec2 p) { return vertical(p, Color::hex(0x62b0ff), Color::hex(0x2563d0)); });
    // The max with p.x keeps only points left of the middle, so the left half of the blue field is
    // lighter.
    P.fill([&](Vec2 p) { return std::max(polygon(p, inner), p.x); }, Color{1, 1, 1, 0.18f});
    const auto star = starPoints({0, 0.04f}, 0.34f, 0.15f);
    P.fill([&](Vec2 p) { return polygon(p, star); }, Color::white());
}

float heartShape(Vec2 p) {
    const float lobes = std::min(circle(p, {-0.36f, 0.3f}, 0.42f), circle(p, {0.36f, 0.3f}, 0.42f));
    // The two lobes are joined by a plain min, which keeps the notch between them sharp; only the
    // join to the lower triangle is smoothed.
    return sdf::smoothUnion(lobes, polygon(p, {{-0.74f, 0.14f}, {0.74f, 0.14f}, {0, -0.86f}}),
                            0.12f);
}

void paintHeart(Canvas& P) {
    auto shape = [](Vec2 p) { return heartShape(p); };
    P.outline(shape, kLine, style::kInk);
    P.fill(shape, [](Vec2 p) { return vertical(p, Color::hex(0xff7a8e), Color::hex(0xe0284a)); });
    P.fill([](Vec2 p) { return circle(p, {-0.42f, 0.42f}, 0.13f); }, Color{1, 1, 1, 0.5f});
    auto plus = [](Vec2 p) {
        return std::min(box(p, {0.04f, 0.04f}, {0.3f, 0.1f}, 0.04f),
                        box(p, {0.04f, 0.04f}, {0.1f, 0.3f}, 0.04f));
    };
    // The plus gets its own thinner outline, drawn after the heart's fill so that it isn't
    // covered.
    P.outline(plus, 0.04f, Color::hex(0xb81c3a));
    P.fill(plus, Color::white());
}

void paintHand(Canvas& P) {
    // Moves the whole hand: every part, and the ripples through the fingertip, is placed relative
    // to this.
    const Vec2 o{-0.06f, -0.02f};
    auto finger = [o](Vec2 p) {
        return segment(p, o + Vec2{0, -0.02f}, o + Vec2{0, 0.56f}, 0.14f);
    };
    auto palm = [o](Vec2 p) { return box(p, o + Vec2{0.13f, -0.42f}, {0.34f, 0.3f}, 0.15f); };
    auto knuckles = [o](Vec2 p) {
        return std::min(
            {circle(p, o + Vec2{0.2f, -0.12f}, 0.13f), circle(p, o + Vec2{0.36f, -0.16f}, 0.12f)});
    };
    auto thumb = [o](Vec2 p) {
        return segment(p, o + Vec2{-0.14f, -0.46f}, o + Vec2{-0.36f, -0.2f}, 0.12f);
    };
    auto cuff = [o](Vec2 p) { return box(p, o + Vec2{0.13f, -0.8f}, {0.3f, 0.09f}, 0.04f); };
    auto hand = [&](Vec2 p) {
        return std::min({finger(p), palm(p), knuckles(p), thumb(p), cuff(p)});
    };
    const Vec2 tip = o + Vec2{0, 0.6f};
    auto ripple = [tip](Vec2 p, float r) {
        // A ring 0.06 wide, cut by a level line just below the fingertip: the second term is
        // negative only above the line, so the lower part of the circle disappears.
        return std::max(std::fabs(circle(p, tip, r)) - 0.03f, tip.y - 0.02f - p.y);
    };
    auto ripples = [&](Vec2 p) { return std::min(ripple(p, 0.24f), ripple(p, 0.38f)); };
    // The ripples come first so that the finger and its ink lie over them.
    P.outline(ripples, 0.035f, style::kInk.withAlpha(0.6f));
    P.fill(ripples, Color::white());
    P.outline(hand, kLine, style::kInk);
    P.fill(hand, [](Vec2 p) { return vertical(p, Color::white(), Color::hex(0xf3dccb)); });
    // A flat tone over the knuckles and thumb sets them apart from the shaded palm, as no ink runs
    // between the parts.
    P.fill([&](Vec2 p) { return std::min(knuckles(p), thumb(p)); }, Color::hex(0xf6e4d6));
    P.fill(cuff, Color::hex(0x3d8bff));
}

void paintFlag(Canvas& P) {
    auto pole = [](Vec2 p) { return segment(p, {-0.56f, -0.9f}, {-0.56f, 0.8f}, 0.06f); };
    auto knob = [](Vec2 p) { return circle(p, {-0.56f, 0.84f}, 0.1f); };
    // The corner at (0.62, 0.42) lies further in than those above and below it, which cuts the
    // swallowtail into the free end.
    const std::vector<Vec2> cloth{{-0.5f, 0.78f}, {0.1f, 0.86f}, {0.84f, 0.7f}, {0.62f, 0.42f},
                                  {0.84f, 0.14f}, {0.1f, 0.28f}, {-0.5f, 0.18f}};
    auto flag = [&](Vec2 p) { return polygon(p, cloth) - 0.02f; };
    auto all = [&](Vec2 p) { return std::min({pole(p), knob(p), flag(p)}); };
    P.outline(all, kLine, style::kInk);
    P.fill(pole, Color::hex(0x9a6a3a));
    P.fill(knob, Color::hex(0xffc93c));
    P.fill(flag, [](Vec2 p) { return vertical(p, Color::hex(0xff6b5a), Color::hex(0xe0343a)); });
    // The stripe is a band 0.12 high around a line that drops slightly to the right; the max with
    // the flag's distance clips it to the cloth.
    P.fill([&](Vec2 p) { return std::max(flag(p), std::fabs(p.y - 0.52f + p.x * 0.05f) - 0.06f); },
           Color::white());
}

void paintTarget(Canvas& P) {
    // Listed from large to small because each disc is painted over the middle of the one before;
    // the first must match the outline's radius.
    const float radii[5] = {0.92f, 0.74f, 0.55f, 0.37f, 0.18f};
    const Color colors[5] = {Color::white(), Color::hex(0xff4d4d), Color::white(),
                             Color::hex(0xff4d4d), Color::hex(0xffd23f)};
    P.outline([](Vec2 p) { return circle(p, {0, 0}, 0.92f); }, kLine, style::kInk);
    for (int i = 0; i < 5; ++i) {
        const float r = radii[i];
        P.fill([r](Vec2 p) { return circle(p, {0, 0}, r); }, colors[i]);
    }
}

void paintArrow(Canvas& P) {
    const ArrowShape a({-0.92f, 0}, {0.96f, 0}, 0.055f, 0.38f, 0.22f);
    P.outline([&](Vec2 p) { return a.all(p); }, kLine, style::kInk);
    a.paint(P, Color::hex(0xc48a4f), Color::hex(0xe9eef4), Color::hex(0xff5a4a));
}

void paintSkull(Canvas& P) {
    auto head = [](Vec2 p) {
        // The smooth union rounds the corner where the cranium meets the jaw.
        return sdf::smoothUnion(circle(p, {0, 0.16f}, 0.7f),
                                box(p, {0, -0.5f}, {0.4f, 0.3f}, 0.12f), 0.1f);
    };
    P.outline(head, kLine, style::kInk);
    P.fill(head, [](Vec2 p) { return vertical(p, Color::white(), Color::hex(0xd9d4c7)); });
    P.fill(
        [](Vec2 p) {
            return std::min(circle(p, {-0.27f, 0.08f}, 0.19f), circle(p, {0.27f, 0.08f}, 0.19f));
        },
        style::kInk);
    P.fill(
        [](Vec2 p) {
            return polygon(p, {{-0.09f, -0.3f}, {0.09f, -0.3f}, {0, -0.14f}});
        },
        style::kInk);
    // Three short dark lines on the jaw read as the gaps between teeth.
    for (float x : {-0.2f, 0.0f, 0.2f})
        P.fill([x](Vec2 p) { return segment(p, {x, -0.62f}, {x, -0.45f}, 0.025f); }, style::kInk);
}

void paintHome(Canvas& P) {
    auto roof = [](Vec2 p) {
        return polygon(p, {{-0.9f, 0.02f}, {0, 0.86f}, {0.9f, 0.02f}}) - 0.04f;
    };
    auto body = [](Vec2 p) { return box(p, {0, -0.4f}, {0.6f, 0.46f}, 0.06f); };
    auto chimney = [](Vec2 p) { return box(p, {0.48f, 0.55f}, {0.1f, 0.22f}, 0.03f); };
    auto all = [&](Vec2 p) { return std::min({roof(p), body(p), chimney(p)}); };
    P.outline(all, kLine, style::kInk);
    // Roof, walls and chimney are filled as one shape, so no seams show between them; the door is
    // then drawn over it in ink.
    P.fill(all, Color::white());
    P.fill([](Vec2 p) { return box(p, {0, -0.56f}, {0.17f, 0.3f}, 0.05f); }, style::kInk);
}

void paintNext(Canvas& P) {
    auto chevron = [](Vec2 p) {
        // Two capsules share the end at (0.3, 0), so the point of the chevron is rounded and has
        // no gap.
        return std::min(segment(p, {-0.28f, 0.56f}, {0.3f, 0}, 0.18f),
                        segment(p, {0.3f, 0}, {-0.28f, -0.56f}, 0.18f));
    };
    P.outline(chevron, kLine, style::kInk);
    P.fill(chevron, Color::white());
}

void paintGlow(Canvas& P) {
    P.fill([](Vec2 p) { return p.length() - 1; },
           [](Vec2 p) {
               // Opacity is the square of the closeness to the middle: 1 at the centre, 0.25
               // halfway out and 0 at the rim, so the edge fades away without a visible border.
               const float k = std::clamp(1 - p.length(), 0.0f, 1.0f);
               return Color{1, 1, 1, k * k};
           });
}

// Four overlapping discs make the bumpy top, and a long rounded box gives them a common flat base.
// The whole is about 2.7 units wide, more than the other icons, which is why its picture is wider
// than it is high.
float cloudShape(Vec2 p) {
    float d = std::min({circle(p, {-0.95f, -0.2f}, 0.42f), circle(p, {-0.32f, 0.12f}, 0.6f),
                        circle(p, {0.42f, 0.02f}, 0.52f), circle(p, {1.0f, -0.22f}, 0.36f)});
    return sdf::smoothUnion(d, box(p, {0, -0.42f}, {1.3f, 0.3f}, 0.28f), 0.2f);
}

void paintCloud(Canvas& P) {
    P.fill([](Vec2 p) { return cloudShape(p); },
           [](Vec2 p) { return vertical(p, Color::white(), Color::hex(0xdcebf8), -0.7f, 0.6f); });
}

void paintRing(Canvas& P) {
    auto ring = [](Vec2 p) { return std::fabs(circle(p, {0, 0}, 0.74f)) - 0.1f; };
    // The faint disc comes first and fills the inside of the ring; the ring's own ink and white
    // then go over its edge.
    P.fill([](Vec2 p) { return circle(p, {0, 0}, 0.74f); }, Color{1, 1, 1, 0.18f});
    P.outline(ring, 0.06f, style::kInk.withAlpha(0.45f));
    P.fill(ring, Color::white());
}

// What uiIcon needs to make a picture: the last part of its texture name, its size in pixels and
// its painter. Names must differ between icons, since the texture is asked for by name.
struct IconInfo {
    const char* name;
    int width;
    int height;
    void (*paint)(Canvas&);
};

IconInfo iconInfo(UiIcon icon) {
    // There is no default case, so a compiler can warn when a new icon is missing here.
    switch (icon) {
        case UiIcon::Coin:
            return {"coin", 160, 160, paintCoin};
        case UiIcon::Bow:
            return {"bow", 192, 192, paintBow};
        case UiIcon::TripleArrow:
            return {"triplearrow", 160, 160, paintTripleArrow};
        case UiIcon::Fire:
            return {"fire", 160, 160, paintFire};
        case UiIcon::Shield:
            return {"shield", 160, 160, paintShield};
        case UiIcon::Heart:
            return {"heart", 160, 160, paintHeart};
        case UiIcon::Hand:
            return {"hand", 192, 192, paintHand};
        case UiIcon::Flag:
            return {"flag", 128, 128, paintFlag};
        case UiIcon::Star:
            return {"star", 192, 192, paintStar};
        case UiIcon::Target:
            return {"target", 128, 128, paintTarget};
        case UiIcon::Arrow:
            return {"arrow", 160, 160, paintArrow};
        case UiIcon::Skull:
            return {"skull", 160, 160, paintSkull};
        case UiIcon::Home:
            return {"home", 128, 128, paintHome};
        case UiIcon::Next:
            return {"next", 128, 128, paintNext};
        case UiIcon::Glow:
            return {"glow", 128, 128, paintGlow};
        case UiIcon::Cloud:
            return {"cloud", 384, 160, paintCloud};
        case UiIcon::Ring:
            return {"ring", 128, 128, paintRing};
    }
    // Reached only for a value that matches no case, which then shows the coin.
    return {"coin", 160, 160, paintCoin};
}

// A ridge line across a wide strip: the height (painter units) above which it is sky.
float ridge(float x, float base, const std::array<std::array<float, 3>, 4>& waves) {
    float y = base;
    // Each wave is its height, its frequency and its phase.
    for (const auto& w : waves) y += w[0] * std::sin(x * w[1] + w[2]);
    return y;
}

// A strip 16 painter units wide and 2 high.
const engine::Texture* strip(engine::Graphics& g, const char* name,
                             const std::function<void(Canvas&)>& paint) {
    // The parameter hides the namespace of the same name, but a name before :: is looked up only
    // among namespaces and types, so paint::Canvas still works. At 256 pixels for 2 units there
    // are 128 to the unit, and 2048 pixels make 16 units.
    return &paint::Canvas::centredOnce(g, std::string("ui/art/") + name, 2048, 256, paint);
}

}  // namespace

// The result is the address of a reference, so it is never null.
const engine::Texture* uiIcon(engine::Graphics& graphics, UiIcon icon) {
    const IconInfo info = iconInfo(icon);
    return &paint::Canvas::centredOnce(graphics, std::string("ui/art/") + info.name, info.width,
                                       info.height, info.paint);
}

const engine::Texture* skyGradient(engine::Graphics& graphics) {
    return &paint::Canvas::centredOnce(graphics, "ui/art/sky", 8, 256, [](Canvas& P) {
        // A constant distance far below 0 puts every pixel inside, so the gradient fills the whole
        // picture.
        P.fill([](Vec2) { return -10.0f; },
               [](Vec2 p) {
                   // The picture is 8 pixels wide and 256 high. Its short side spans 2 units, so
                   // its height runs from -32 to 32.
                   const float t = std::clamp((p.y + 32) / 64, 0.0f, 1.0f);  // 0 bottom .. 1 top
                   // Both halves give the middle colour at t = 0.45, so no step shows where they
                   // meet.
                   return t > 0.45f ? lerp(style::kSkyMid, style::kSkyTop, (t - 0.45f) / 0.55f)
                                    : lerp(style::kSkyLow, style::kSkyMid, t / 0.45f);
               });
    });
}

const engine::Texture* farMountains(engine::Graphics& graphics) {
    return strip(graphics, "mountains", [](Canvas& P) {
        // Sharp peaks: folded sines point their cusps up. Every wave repeats across the
        // strip's width (16 painter units), so strips set side by side meet seamlessly.
        constexpr float k = 2 * engine::kPi / 16;
        auto top = [](float x) {
            // 1 - 2|sin| peaks at 1 in a sharp cusp wherever the sine crosses zero, and falls to a
            // rounded -1 between the cusps.
            return 0.05f + 0.34f * (1 - 2 * std::fabs(std::sin(x * k * 0.5f + 0.3f))) +
                   0.16f * (1 - 2 * std::fabs(std::sin(x * k * 1.5f + 1.7f))) +
                   0.05f * std::sin(x * k * 13 + 0.4f) + 0.02f * std::sin(x * k * 28 + 2.2f);
        };
        // The height difference overstates the distance on steep slopes, so it is scaled down to
        // keep the soft edge from getting too thin there.
        auto rock = [&](Vec2 p) { return (p.y - top(p.x)) * 0.7f; };
        P.fill(rock,
               [](Vec2 p) { return vertical(p, Color::hex(0x9cc3e4), Color::hex(0x7eaad3)); });
        // Snow on the high peaks: deeper the higher the peak, ragged below.
        P.fill(
            [&](Vec2 p) {
                const float t = top(p.x);
                // Peaks below 0.28 get no snow, one at 0.4 gets a cap 0.084 deep, and the depth
                // stops growing at 0.16, from a height of about 0.51.
                const float depth = std::clamp((t - 0.28f) * 0.7f, 0.0f, 0.16f);
                // The ragged edge applies only where there is snow; otherwise its swings would put
                // white specks along the low ridges.
                const float rag = depth > 0 ? 0.02f * std::sin(p.x * k * 94) : 0.0f;
                const float snowLine = t - depth - rag;
                // The max keeps the part of the rock that lies above the snow line, so no snow
                // spills into the sky.
                return std::max(rock(p), (snowLine - p.y) * 0.7f);
            },
            Color::hex(0xeef6fc));
    });
}

const engine::Texture* nearHills(engine::Graphics& graphics) {
    return strip(graphics, "hills", [](Canvas& P) {
        // Waves and pines repeat across the strip's width, as the mountains do.
        constexpr float k = 2 * engine::kPi / 16;
        // The multiples of k are whole numbers so that the ridge repeats. The fourth wave has no
        // height and only fills the array.
        const std::array<std::array<float, 3>, 4> waves{{{0.16f, k * 2, 1.1f},
                                                         {0.08f, k * 5, 0.2f},
                                                         {0.03f, k * 11, 2.9f},
                                                         {0.0f, 1.0f, 0.0f}}};
        auto hill = [&](Vec2 p) { return (p.y - ridge(p.x, -0.25f, waves)) * 0.95f; };
        // 38 cells fit the strip's width exactly, about 0.42 units each; a spacing that didn't
        // divide 16 would break the repeat.
        constexpr float spacing = 16.0f / 38;
        // The pine of cell c (a gap or a tree at cx on the ridge), worked out once a cell.
        struct Pine {
            bool gap;
            float cx, base, h;
        };
        const auto pineAt = [&](float c) {
            // Adding eight rounds of 38 keeps fmod's argument positive for the cells in use. Cells
            // -20 and 18 both give 18, so the same pine stands at both ends of the strip.
            const float n = std::fmod(c + 38 * 8, 38.0f);                // the pine's place, 0..37
            if (std::fmod(n, 3.0f) == 2.0f) return Pine{true, 0, 0, 0};  // gaps
            // Taken from the place n rather than the cell c, so that the jitter repeats as well.
            // It lies between -0.5 and 0.5.
            const float jitter = std::sin(n * 12.9898f) * 0.5f;
            const float cx = (c + 0.5f) * spacing + jitter * 0.12f;
            // The foot is sunk 0.04 below the ridge, where the hill painted afterwards hides it.
            return Pine{false, cx, ridge(cx, -0.25f, waves) - 0.04f,
                        0.26f + 0.1f * std::fabs(jitter)};
        };
        constexpr int kFirstCell = -64;  // the strip's cells are -20 to 20
        std::array<Pine, 129> cells{};
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = pineAt(static_cast<float>(kFirstCell + static_cast<int>(i)));
        auto pines = [&](Vec2 p) {
            // A pine reaches at most 0.18 from its cell's middle and so stays within its own cell.
            // The neighbours are still measured, because near a cell's border the nearest pine may
            // be the one next door.
            const float cell = std::floor(p.x / spacing);
            float d = 1e9f;
            for (float c = cell - 1; c <= cell + 1; c += 1) {
                const int i = static_cast<int>(c) - kFirstCell;
                // Cells outside the table are worked out on the spot, so a point far to the side
                // gets a correct distance instead of a read past the array.
                const Pine pine = i >= 0 && i < static_cast<int>(cells.size())
                                      ? cells[static_cast<size_t>(i)]
                                      : pineAt(c);
                if (pine.gap) continue;
                const float cx = pine.cx, base = pine.base;
                d = std::min(
                    d, polygon(p, {{cx - 0.12f, base}, {cx + 0.12f, base}, {cx, base + pine.h}}));
            }
            return d;
        };
        // The pines go first so that the hill covers their feet and they seem to grow from behind
        // the ridge.
        P.fill(pines, Color::hex(0x3e7f45));
        P.fill(hill,
               [](Vec2 p) { return vertical(p, Color::hex(0x79bf5e), Color::hex(0x4a8e44)); });
    });
}

}  // namespace content
