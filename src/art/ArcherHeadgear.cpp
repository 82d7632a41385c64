// The headgear of each look, drawn over the head: bandana, hoods, helmets, turban,
// horned helmet, kabuto, feather cap, spiked helmet and crown.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "art/ArcherHeads.h"
#include "art/Sdf.h"

namespace content::archer {
namespace {

// A dotted bandana (its tails hang behind the head).
void drawBandana(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    cv.inked(
        [=](Vec2 p) { return std::max(sdf::circle(p, c, r + 0.018f), -(p.y - (c.y + r * 0.28f))); },
        [=](Vec2 p) {
            Color k = shade(gear, 0.85f + 0.3f * std::clamp((p.y - c.y) / r, 0.0f, 1.0f));
            const float dots = std::fmod(std::fabs(p.x * 30.0f) + std::fabs(p.y * 30.0f), 2.0f);
            if (dots < 0.35f) k = shade(Color{1, 1, 1}, 0.95f);
            return k;
        },
        0.022f);
}

// The rim of a hood or a dark hood (its back hangs behind the head).
void drawHoodRim(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    cv.inked(
        [=](Vec2 p) {
            return std::max(std::fabs(sdf::circle(p, c + Vec2{-0.02f, 0.02f}, r + 0.03f)) - 0.035f,
                            -(p.y - (c.y - r * 0.3f)));
        },
        [=](Vec2 p) { return shade(gear, 0.9f + 0.2f * std::clamp((p.y - c.y) / r, -1.0f, 1.0f)); },
        0.02f);
}

// A domed helmet with its brim and a glint.
void drawHelmet(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    auto dome = [=](Vec2 p) {
        return std::max(sdf::circle(p, c + Vec2{0, 0.02f}, r + 0.035f), -(p.y - (c.y + r * 0.15f)));
    };
    cv.inked(dome, [=](Vec2 p) {
        return shade(gear, 0.8f + 0.35f * std::clamp((p.y - c.y) / r, 0.0f, 1.0f));
    });
    cv.inked(
        [=](Vec2 p) {
            return sdf::box(p, c + Vec2{0, r * 0.15f}, {r * 1.45f, 0.03f}, 0.025f);
        },
        shade(gear, 0.9f));
    cv.fill(
        [=](Vec2 p) {
            return sdf::circle(p, c + Vec2{-r * 0.35f, r * 0.72f}, 0.03f);
        },
        Color{1, 1, 1, 0.6f});
}

// A turban: three wraps and a jewel.
void drawTurban(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    for (int i = 0; i < 3; ++i) {
        const float y = c.y + r * (0.3f + 0.28f * static_cast<float>(i));
        const float w = r * (1.12f - 0.16f * static_cast<float>(i));
        cv.inked(
            [=](Vec2 p) {
                return sdf::ellipse(p, {c.x - 0.02f, y}, {w, r * 0.27f});
            },
            [=](Vec2 p) {
                return shade(
                    gear, 0.85f + 0.3f * std::clamp((p.y - y) / (r * 0.27f), -1.0f, 1.0f) * 0.5f);
            },
            0.02f);
    }
    cv.inked(
        [=](Vec2 p) {
            return sdf::ellipse(p, c + Vec2{r * 0.78f, r * 0.42f}, {0.035f, 0.05f});
        },
        l.accent, 0.015f);
    cv.fill(
        [=](Vec2 p) {
            return sdf::ellipse(p, c + Vec2{r * 0.78f, r * 0.42f}, {0.018f, 0.028f});
        },
        Color{0.9f, 0.1f, 0.2f});
}

// A big beard, a helmet and its horns.
void drawHornedHelmet(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    std::vector<Vec2> beard{c + Vec2{r * 0.95f, -r * 0.3f}, c + Vec2{r * 0.6f, -r * 1.45f},
                            c + Vec2{-r * 0.1f, -r * 1.1f}, c + Vec2{-r * 0.3f, -r * 0.35f}};
    cv.inked([beard](Vec2 p) { return sdf::polygon(p, beard) - 0.04f; },
             [=](Vec2 p) { return shade(l.accent, 0.85f + 0.2f * std::sin(p.x * 60.0f) * 0.5f); });
    cv.fill(
        [=](Vec2 p) {
            return sdf::ellipse(p, c + Vec2{r * 0.72f, -r * 0.38f}, {0.08f, 0.03f});
        },
        shade(l.accent, 0.75f));
    const Color ivory{0.96f, 0.92f, 0.80f};
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        const Vec2 root = c + Vec2{side * r * 0.75f, r * 0.55f};
        const Vec2 mid = root + Vec2{side * 0.12f, 0.08f};
        const Vec2 tip = mid + Vec2{side * 0.02f, 0.16f};
        cv.inked(
            [=](Vec2 p) {
                return std::min(sdf::taper(p, root, mid, 0.055f, 0.04f),
                                sdf::taper(p, mid, tip, 0.04f, 0.008f));
            },
            [=](Vec2 p) {
                return shade(ivory, 0.85f + 0.15f * std::clamp((p.y - root.y) * 5, 0.0f, 1.0f));
            },
            0.022f);
    }
    auto dome = [=](Vec2 p) {
        return std::max(sdf::circle(p, c + Vec2{0, 0.02f}, r + 0.03f), -(p.y - (c.y + r * 0.2f)));
    };
    cv.inked(dome, [=](Vec2 p) {
        return shade(gear, 0.8f + 0.35f * std::clamp((p.y - c.y) / r, 0.0f, 1.0f));
    });
    cv.fill([=](Vec2 p) { return std::max(dome(p), std::fabs(p.y - (c.y + r * 0.3f)) - 0.03f); },
            shade(l.accent, 0.7f));
    cv.inked(
        [=](Vec2 p) {
            return sdf::box(p, c + Vec2{r * 0.88f, r * 0.0f}, {0.022f, r * 0.32f}, 0.015f);
        },
        gear, 0.018f);
}

// A kabuto and its golden crest (the neck guard hangs behind the head).
void drawKabuto(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    auto dome = [=](Vec2 p) {
        return std::max(sdf::circle(p, c + Vec2{-0.01f, 0.02f}, r + 0.035f),
                        -(p.y - (c.y + r * 0.22f)));
    };
    cv.inked(dome, [=](Vec2 p) {
        return shade(gear, 0.8f + 0.5f * std::clamp((p.y - c.y) / r, 0.0f, 1.0f));
    });
    cv.inked(
        [=](Vec2 p) {
            return sdf::box(p, c + Vec2{r * 0.25f, r * 0.24f}, {r * 1.05f, 0.028f}, 0.02f);
        },
        l.accent, 0.018f);
    // The golden crest: two horns rising from the brow.
    const Vec2 base = c + Vec2{r * 0.55f, r * 0.45f};
    cv.inked(
        [=](Vec2 p) {
            return std::min(sdf::taper(p, base, base + Vec2{0.16f, 0.24f}, 0.03f, 0.008f),
                            sdf::taper(p, base, base + Vec2{-0.05f, 0.3f}, 0.03f, 0.008f));
        },
        l.accent, 0.018f);
    cv.inked([=](Vec2 p) { return sdf::circle(p, base, 0.035f); }, Color{0.9f, 0.15f, 0.1f},
             0.015f);
}

// A pointed felt cap with a feather.
void drawFeatherCap(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    std::vector<Vec2> cap{c + Vec2{r * 1.25f, r * 0.32f}, c + Vec2{-r * 0.2f, r * 1.05f},
                          c + Vec2{-r * 1.55f, r * 0.55f}, c + Vec2{-r * 1.0f, r * 0.2f}};
    const Vec2 q0 = c + Vec2{-r * 0.6f, r * 0.75f};
    cv.inked(
        [=](Vec2 p) {
            return sdf::taper(p, q0, q0 + Vec2{-0.2f, 0.3f}, 0.035f, 0.012f);
        },
        l.accent, 0.018f);
    cv.fill(
        [=](Vec2 p) {
            return sdf::segment(p, q0, q0 + Vec2{-0.19f, 0.29f}, 0.005f);
        },
        shade(l.accent, 0.6f));
    cv.inked([cap](Vec2 p) { return sdf::polygon(p, cap) - 0.02f; },
             [=](Vec2 p) {
                 return shade(gear, 0.8f + 0.35f * std::clamp((p.y - c.y) / r - 0.3f, 0.0f, 1.0f));
             });
    cv.fill(
        [=](Vec2 p) {
            return std::max(sdf::polygon(p, cap) - 0.02f,
                            std::fabs(p.y - (c.y + r * 0.36f) + (p.x - c.x) * 0.2f) - 0.03f);
        },
        shade(gear, 0.62f));
    // A tuft of hair under the cap.
    cv.inked(
        [=](Vec2 p) {
            return sdf::ellipse(p, c + Vec2{-r * 0.55f, r * 0.15f}, {r * 0.42f, r * 0.2f});
        },
        Color{0.55f, 0.32f, 0.14f}, 0.016f);
}

// Tusks and an iron helm with its spike.
void drawSpikedHelmet(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    const Vec2 jaw = c + Vec2{r * 0.72f, -r * 0.5f};
    cv.inked(
        [=](Vec2 p) {
            return sdf::taper(p, jaw, jaw + Vec2{0.015f, 0.09f}, 0.025f, 0.006f);
        },
        l.accent, 0.014f);
    const Vec2 sp0 = c + Vec2{0, r * 1.0f};
    cv.inked(
        [=](Vec2 p) {
            return sdf::taper(p, sp0, sp0 + Vec2{-0.03f, 0.2f}, 0.05f, 0.005f);
        },
        shade(gear, 1.3f), 0.02f);
    auto dome = [=](Vec2 p) {
        return std::max(sdf::circle(p, c + Vec2{0, 0.02f}, r + 0.04f), -(p.y - (c.y + r * 0.25f)));
    };
    cv.inked(dome, [=](Vec2 p) {
        return shade(gear, 0.85f + 0.45f * std::clamp((p.y - c.y) / r, 0.0f, 1.0f));
    });
    for (int i = 0; i < 4; ++i) {
        const Vec2 rv = c + rotated({r * 0.95f, 0}, 40.0f + 33.0f * static_cast<float>(i));
        cv.fill([=](Vec2 p) { return sdf::circle(p, rv, 0.018f); }, shade(l.accent, 0.8f));
    }
}

// A white beard and a golden crown.
void drawCrown(const HeadSketch& sketch) {
    // Names, not a structured binding: the lambdas below capture them (a binding cannot
    // be captured by the browser build's compiler).
    ArcherCanvas& cv = sketch.cv;
    [[maybe_unused]] const ArcherLook& l = sketch.look;
    [[maybe_unused]] const float r = sketch.r;
    [[maybe_unused]] const Vec2 c = sketch.c;
    [[maybe_unused]] const Color skin = sketch.skin;
    [[maybe_unused]] const Headgear hg = sketch.hg;
    [[maybe_unused]] const Color gear = sketch.gear;
    std::vector<Vec2> beard{c + Vec2{r * 0.9f, -r * 0.32f}, c + Vec2{r * 0.45f, -r * 1.25f},
                            c + Vec2{-r * 0.05f, -r * 0.95f}, c + Vec2{-r * 0.2f, -r * 0.3f}};
    cv.inked([beard](Vec2 p) { return sdf::polygon(p, beard) - 0.035f; },
             [=](Vec2 p) { return shade(l.accent, 0.88f + 0.12f * std::sin(p.x * 60.0f)); });
    cv.inked(
        [=](Vec2 p) {
            return std::max(sdf::circle(p, c + Vec2{-0.02f, 0.04f}, r + 0.02f),
                            -(p.y - (c.y + r * 0.4f)));
        },
        Color{0.92f, 0.92f, 0.94f});  // hair
    std::vector<Vec2> crown{c + Vec2{-r * 0.95f, r * 0.5f}, c + Vec2{r * 0.95f, r * 0.5f},
                            c + Vec2{r * 1.05f, r * 1.35f}, c + Vec2{r * 0.55f, r * 0.95f},
                            c + Vec2{r * 0.0f, r * 1.5f},   c + Vec2{-r * 0.55f, r * 0.95f},
                            c + Vec2{-r * 1.05f, r * 1.35f}};
    cv.inked([crown](Vec2 p) { return sdf::polygon(p, crown) - 0.01f; },
             [=](Vec2 p) {
                 return shade(gear,
                              0.8f + 0.4f * std::clamp((p.y - c.y - r * 0.5f) / r, 0.0f, 1.0f));
             });
    cv.inked(
        [=](Vec2 p) {
            return sdf::box(p, c + Vec2{0, r * 0.55f}, {r * 1.0f, 0.035f}, 0.02f);
        },
        shade(gear, 0.85f), 0.016f);
    const std::array<Color, 3> gems{Color{0.9f, 0.1f, 0.2f}, Color{0.1f, 0.4f, 0.95f},
                                    Color{0.1f, 0.8f, 0.4f}};
    for (int i = 0; i < 3; ++i) {
        const Vec2 gp = c + Vec2{r * (-0.5f + 0.5f * static_cast<float>(i)), r * 0.55f};
        cv.inked([=](Vec2 p) { return sdf::circle(p, gp, 0.02f); }, gems[static_cast<size_t>(i)],
                 0.012f);
    }
    for (int i = 0; i < 3; ++i) {
        const Vec2 tp =
            c + Vec2{r * (-1.05f + 1.05f * static_cast<float>(i)), r * (i == 1 ? 1.5f : 1.35f)};
        cv.inked([=](Vec2 p) { return sdf::circle(p, tp, 0.025f); }, Color{1, 0.95f, 0.7f}, 0.012f);
    }
}

void drawNothing(const HeadSketch&) {}

// The headgear painters, by Headgear (the ninja's cloth and the great helm are drawn with
// the face and the head).
constexpr std::array<void (*)(const HeadSketch&), 12> kHeadgearDraws{
    drawBandana, drawHoodRim, drawHelmet, drawTurban,     drawNothing,      drawHornedHelmet,
    drawNothing, drawHoodRim, drawKabuto, drawFeatherCap, drawSpikedHelmet, drawCrown};

}  // namespace

void drawHeadgear(const HeadSketch& sketch) {
    kHeadgearDraws[static_cast<size_t>(sketch.look.headgear)](sketch);
}

}  // namespace content::archer
