/*
 * Paints an archer's head into one named picture by filling distance shapes with colour, one layer
 * over another. drawHead turns the look into a HeadSketch and passes it through four steps: what
 * hangs behind, the skull or helm, the face, then the headgear. Later paint covers earlier paint,
 * so this order decides what hides what. Many positions are fractions of the radius r from the
 * centre c and follow the head size, while several small sizes are fixed. The head faces +x, so
 * tails and hood tips lie at negative x.
 */
#include "art/ArcherHeads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Sdf.h"

namespace content::archer {

// The fields are copied into locals because [=] in a member function would capture this instead.
// The returned function holds its own numbers and stays usable after the sketch is gone.
std::function<float(Vec2)> HeadSketch::skull() const {
    const Vec2 cc = c;
    const float rr = r;
    return [=](Vec2 p) { return sdf::circle(p, cc, rr); };
}

Paint HeadSketch::facePaint() const {
    const Vec2 cc = c;
    const float rr = r;
    const Color tone = skin;
    return [=](Vec2 p) {
        // v and h run from -1 (bottom, back) to 1 (top, front). The centre gets 0.9 of the skin
        // tone, the top of the skull 1.02 and the bottom 0.78. The clamp keeps the tone steady
        // beyond the radius, where part of the nose lies.
        const float v = std::clamp((p.y - cc.y) / rr, -1.0f, 1.0f);
        const float h = std::clamp((p.x - cc.x) / rr, -1.0f, 1.0f);
        return shade(tone, 0.9f + 0.12f * v + 0.06f * h);
    };
}

namespace {

void drawBehindHead(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    const auto head = sketch.skull();

    // Behind the head: neck, back of hoods and capes, tails.
    cv.inked(
        [=](Vec2 p) {
            return sdf::segment(p, {0, -0.1f}, {0, 0.1f}, 0.06f);
        },
        shade(skin, 0.85f));
    if (hg == Headgear::Bandana || hg == Headgear::NinjaMask) {
        // The ninja's tails use the accent colour because drawFace paints the headband with it.
        const Color tail = hg == Headgear::Bandana ? gear : l.accent;
        // 0.95 and 0.35 of r put the knot 1.01 r from the centre, at the skull's back edge, so the
        // skull painted later leaves the tails showing.
        const Vec2 knot = c + Vec2{-r * 0.95f, r * 0.35f};
        cv.inked(
            [=](Vec2 p) {
                return sdf::taper(p, knot, knot + Vec2{-0.2f, -0.06f}, 0.04f, 0.02f);
            },
            shade(tail, 0.85f), 0.02f);
        cv.inked(
            [=](Vec2 p) {
                return sdf::taper(p, knot, knot + Vec2{-0.17f, 0.07f}, 0.04f, 0.02f);
            },
            tail, 0.02f);
    }
    if (hg == Headgear::Hood || hg == Headgear::DarkHood) {
        std::vector<Vec2> tip{c + Vec2{-r * 0.6f, r * 0.7f}, c + Vec2{-r * 1.75f, r * 0.05f},
                              c + Vec2{-r * 0.8f, -r * 0.35f}};
        cv.inked(
            [=](Vec2 p) {
                // min joins the round hood and its tip into one shape with one outline. Taking
                // 0.03 off the polygon's distance swells it and rounds its corners; the extra 0.06
                // of radius leaves a rim of cloth around the skull.
                return std::min(sdf::circle(p, c + Vec2{-0.02f, 0.02f}, r + 0.06f),
                                sdf::polygon(p, tip) - 0.03f);
            },
            [=](Vec2 p) {
                return shade(gear, 0.8f + 0.3f * std::clamp((p.y - c.y) / r, -1.0f, 1.0f) * 0.5f);
            });
    }
    if (hg == Headgear::Kabuto) {
        // The flared neck guard.
        std::vector<Vec2> guard{c + Vec2{-r * 0.2f, r * 0.35f}, c + Vec2{-r * 1.45f, -r * 0.35f},
                                c + Vec2{-r * 1.2f, -r * 0.7f}, c + Vec2{-r * 0.1f, -r * 0.25f}};
        cv.inked([guard](Vec2 p) { return sdf::polygon(p, guard) - 0.02f; },
                 [=](Vec2 p) {
                     // Cuts the height into bands of 1/22, about 0.045, whose first 0.18 takes the
                     // accent colour: lines about 0.008 thick. fabs keeps fmod from returning
                     // negative values below the centre.
                     const float band = std::fmod(std::fabs(p.y - c.y) * 22.0f, 1.0f);
                     return band < 0.18f ? l.accent : shade(Color{0.78f, 0.14f, 0.12f}, 0.95f);
                 });
    }
}

void drawSkull(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    const auto head = sketch.skull();
    const auto face = sketch.facePaint();

    // The head itself.
    if (hg == Headgear::GreatHelm) {
        auto helm = [=](Vec2 p) {
            return sdf::box(p, c + Vec2{0.01f, 0.02f}, {r * 1.02f, r * 1.12f}, r * 0.45f);
        };
        cv.inked(helm, [=](Vec2 p) {
            const float h = std::clamp((p.x - c.x) / r, -1.0f, 1.0f);
            // This comes to 1.02 minus 0.22 h squared: brightest down the middle and 0.80 at both
            // sides, which makes the flat box look round.
            return shade(gear, 0.82f + 0.22f * h * h * -1 + 0.2f);
        });
        // Eye slit, breaths and the cross of the visor.
        cv.fill(
            [=](Vec2 p) {
                return sdf::box(p, c + Vec2{r * 0.55f, r * 0.12f}, {r * 0.45f, r * 0.07f}, 0.01f);
            },
            kInk);
        cv.fill(
            [=](Vec2 p) {
                return sdf::box(p, c + Vec2{r * 0.72f, -r * 0.25f}, {r * 0.05f, r * 0.45f}, 0.01f);
            },
            shade(gear, 0.65f));
        for (int i = 0; i < 3; ++i) {
            const Vec2 h = c + Vec2{r * 0.45f, -r * (0.3f + 0.17f * static_cast<float>(i))};
            cv.fill([=](Vec2 p) { return sdf::circle(p, h, 0.012f); }, kInk);
        }
        // A plume.
        const Vec2 base = c + Vec2{-r * 0.1f, r * 1.08f};
        cv.inked(
            [=](Vec2 p) {
                return sdf::taper(p, base, base + Vec2{-0.3f, 0.12f}, 0.05f, 0.025f);
            },
            shade(l.shirt, 1.2f), 0.02f);
        cv.inked(
            [=](Vec2 p) {
                return sdf::box(p, base + Vec2{0, -0.02f}, {0.04f, 0.03f}, 0.01f);
            },
            l.accent, 0.015f);
    } else {
        cv.inked(head, face);
        // Ear, nose, eye, brow, mouth.
        cv.inked(
            [=](Vec2 p) {
                return sdf::circle(p, c + Vec2{-r * 0.12f, -r * 0.02f}, r * 0.17f);
            },
            shade(skin, 0.88f), 0.016f);
        cv.inked(
            [=](Vec2 p) {
                return sdf::circle(p, c + Vec2{r * 0.98f, -r * 0.08f}, r * 0.13f);
            },
            shade(skin, 0.95f), 0.016f);
        cv.fill(head, face);  // the nose joins the face without a line across it
        // Filling the nose again with the face's paint carries the cheek's tone on into it. Of its
        // first painting, what still shows is the outline beyond the skull.
        cv.fill(
            [=](Vec2 p) {
                return sdf::circle(p, c + Vec2{r * 0.98f, -r * 0.08f}, r * 0.13f);
            },
            face);
    }
}

void drawFace(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    const auto face = sketch.facePaint();

    // Face details (not behind a great helm or a ninja's cloth).
    const Vec2 eye = c + Vec2{r * 0.5f, r * 0.14f};
    const bool villain = hg != Headgear::FeatherCap;
    if (hg != Headgear::GreatHelm) {
        if (hg == Headgear::NinjaMask) {
            cv.inked(
                [=](Vec2 p) {
                    // max with a negated box cuts the eye opening out of the cloth. It runs from
                    // -0.05 r to 1.15 r, past the front edge, and the extra 0.012 of radius covers
                    // the skull's rim.
                    return std::max(
                        sdf::circle(p, c, r + 0.012f),
                        -sdf::box(p, c + Vec2{r * 0.55f, r * 0.13f}, {r * 0.6f, r * 0.16f}, 0.03f));
                },
                [=](Vec2 p) {
                    return shade(gear, 0.9f + 0.2f * std::clamp((p.y - c.y) / r, -1.0f, 1.0f));
                },
                0.0f);
            // Headband.
            cv.fill(
                [=](Vec2 p) {
                    return std::max(sdf::circle(p, c, r + 0.012f),
                                    std::fabs(p.y - (c.y + r * 0.42f)) - 0.035f);
                },
                l.accent);
        }
        // The order matters: the shadow covers the finished skull at 0.86 alpha, then comes a wide
        // faint glow and last a small bright core, which the shadow would otherwise dim.
        if (hg == Headgear::DarkHood) {
            // The face in the hood's shadow, eyes glowing.
            cv.fill(
                [=](Vec2 p) {
                    return sdf::circle(p, c + Vec2{r * 0.08f, -r * 0.05f}, r * 0.92f);
                },
                Color{0.08f, 0.05f, 0.12f, 0.86f});
            cv.fill(
                [=](Vec2 p) {
                    return sdf::ellipse(p, eye, {0.045f, 0.03f});
                },
                l.accent.withAlpha(0.45f));
            cv.fill(
                [=](Vec2 p) {
                    return sdf::ellipse(p, eye, {0.028f, 0.018f});
                },
                Color{0.85f, 1.0f, 0.85f});
        } else {
            cv.fill([=](Vec2 p) { return sdf::ellipse(p, eye, {0.026f, 0.038f}); }, kInk);
            cv.fill(
                [=](Vec2 p) {
                    return sdf::circle(p, eye + Vec2{0.008f, 0.014f}, 0.009f);
                },
                Color{1, 1, 1, 0.95f});
            // Brows: frowning for enemies, raised and keen for the hero.
            const Vec2 b0 = eye + Vec2{-0.045f, villain ? 0.075f : 0.06f};
            const Vec2 b1 = eye + Vec2{0.05f, villain ? 0.045f : 0.075f};
            if (hg != Headgear::NinjaMask) {
                cv.fill([=](Vec2 p) { return sdf::segment(p, b0, b1, 0.014f); }, kInk);
                // Mouth.
                const Vec2 m = c + Vec2{r * 0.66f, -r * 0.45f};
                if (villain) {
                    cv.fill(
                        [=](Vec2 p) {
                            return sdf::segment(p, m, m + Vec2{0.07f, 0.012f}, 0.01f);
                        },
                        shade(kInk, 1.6f));
                } else {
                    cv.fill(
                        [=](Vec2 p) {
                            // The smile is the bottom of a ring of radius 0.06 centred 0.05 above
                            // m. The second term removes what lies higher than 0.02 above m,
                            // leaving an upturned arc.
                            return std::max(
                                std::fabs(sdf::circle(p, m + Vec2{0.04f, 0.05f}, 0.06f)) - 0.01f,
                                p.y - (m.y + 0.02f));
                        },
                        shade(kInk, 1.6f));
                }
            } else {
                cv.fill([=](Vec2 p) { return sdf::segment(p, b0, b1, 0.012f); }, kInk);
            }
        }
    }
}

}  // namespace

void drawHead(engine::Graphics& g, const std::string& name, const ArcherLook& l) {
    // The look is captured by copy, so the painter does not depend on the caller's object. The
    // sketch refers to that copy and to the canvas, and must not outlive this call.
    ArcherCanvas::uploadLater(g, name, {-0.42f, -0.16f}, {0.42f, 0.95f}, [=](ArcherCanvas& cv) {
        // The values follow HeadSketch's field order. Radius and centre scale together, so a
        // bigger head grows upwards from the neck: at head size 1.2 the radius is 0.306, the
        // centre 0.36 up and the skull's bottom 0.054.
        const HeadSketch s{
            cv, l, 0.255f * l.headSize, {0.02f, 0.3f * l.headSize}, l.skin, l.headgear, l.gear};
        drawBehindHead(s);
        drawSkull(s);
        drawFace(s);
        drawHeadgear(s);
    });
}

}  // namespace content::archer
