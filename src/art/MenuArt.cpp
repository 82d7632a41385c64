// Painting runs per pixel over every picture at start-up; keep it quick in debug builds too.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif

#include "art/MenuArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/Paint.h"
#include "art/Sdf.h"
#include "art/UiArt.h"
#include "art/UiStyle.h"
#include "engine/Graphics.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
using sdf::box;
using sdf::circle;
using sdf::polygon;
using sdf::segment;

constexpr float kLine = 0.07f;  // outline width, painter units

using Painter = paint::Canvas;
using paint::vertical;

// Angles run anticlockwise from +x with y up, so 90 is straight up and a clockwise sweep uses
// falling angles.
Vec2 polar(float degrees, float r) {
    return {std::cos(degrees * engine::kDeg2Rad) * r, std::sin(degrees * engine::kDeg2Rad) * r};
}

// Like several icons below, this one outlines the union of its parts first and then fills the
// parts over it. Outlining them one by one would draw ink across the joints. Parts filled later
// hide the ends of earlier ones, so the handle comes before the bag.
void paintShop(Painter& P) {
    auto bag = [](Vec2 p) {
        return polygon(p, {{-0.66f, 0.3f}, {0.66f, 0.3f}, {0.74f, -0.82f}, {-0.74f, -0.82f}}) -
               0.06f;
    };
    auto handle = [](Vec2 p) {
        // A ring 0.14 thick, cut off below y = 0.3. The bag's rounded top reaches 0.36, so its
        // fill covers the cut ends.
        return std::max(std::fabs(circle(p, {0, 0.32f}, 0.36f)) - 0.07f, 0.3f - p.y);
    };
    auto all = [&](Vec2 p) { return std::min(bag(p), handle(p)); };
    P.outline(all, kLine, style::kInk);
    P.fill(handle, Color::hex(0xf4f0e4));
    P.fill(bag, [](Vec2 p) { return vertical(p, Color::hex(0xff8a5c), Color::hex(0xe2483d)); });
    P.fill(
        [](Vec2 p) {
            // At this height the bag is about 0.76 wide on either side of the middle, so a band of
            // 0.74 stays inside its slanted edges.
            return box(p, {0, -0.2f}, {0.74f, 0.09f});
        },
        Color::hex(0xffc93c).withAlpha(0.9f));
    P.fill([](Vec2 p) { return circle(p, {-0.32f, 0.12f}, 0.07f); }, style::kInk);
    P.fill([](Vec2 p) { return circle(p, {0.32f, 0.12f}, 0.07f); }, style::kInk);
}

void paintUpgrade(Painter& P) {
    auto arrow = [](Vec2 p) {
        // The stem reaches up to 0.12 while the head's base lies at 0.04, so the two overlap and
        // join without a gap.
        return std::min(polygon(p, {{-0.66f, 0.08f}, {0, 0.86f}, {0.66f, 0.08f}}) - 0.04f,
                        box(p, {0, -0.22f}, {0.28f, 0.34f}, 0.04f));
    };
    auto bar = [](Vec2 p) { return box(p, {0, -0.78f}, {0.62f, 0.1f}, 0.06f); };
    auto all = [&](Vec2 p) { return std::min(arrow(p), bar(p)); };
    P.outline(all, kLine, style::kInk);
    P.fill(arrow, [](Vec2 p) { return vertical(p, Color::hex(0x8dfc8f), Color::hex(0x2fb54a)); });
    P.fill(bar, Color::hex(0xffc93c));
    // Adding 0.12 to the distance shrinks the arrow by that much, and the second term keeps what
    // lies right of x = -0.1. The result is a pale gleam set in from the edge.
    P.fill([&](Vec2 p) { return std::max(arrow(p) + 0.12f, -p.x - 0.1f); }, Color{1, 1, 1, 0.35f});
}

void paintGift(Painter& P) {
    auto boxBody = [](Vec2 p) { return box(p, {0, -0.36f}, {0.62f, 0.46f}, 0.06f); };
    auto lid = [](Vec2 p) { return box(p, {0, 0.2f}, {0.74f, 0.16f}, 0.06f); };
    auto bow = [](Vec2 p) {
        return std::min(sdf::ellipse(p, {-0.26f, 0.52f}, {0.27f, 0.17f}),
                        sdf::ellipse(p, {0.26f, 0.52f}, {0.27f, 0.17f}));
    };
    auto all = [&](Vec2 p) { return std::min({boxBody(p), lid(p), bow(p)}); };
    P.outline(all, kLine, style::kInk);
    P.fill(boxBody, [](Vec2 p) { return vertical(p, Color::hex(0xb987ff), Color::hex(0x7a4ce0)); });
    P.fill(lid, Color::hex(0xc9a0ff));
    P.fill(
        [](Vec2 p) {
            // The ribbon is filled after the box and the lid so that it crosses both. Its upright
            // strip ends at 0.44, above the lid's top at 0.36, and the bow filled next covers that
            // end.
            return std::min(box(p, {0, -0.2f}, {0.13f, 0.64f}), box(p, {0, 0.2f}, {0.74f, 0.05f}));
        },
        Color::hex(0xffc93c));
    P.fill(bow, Color::hex(0xffc93c));
    P.fill([](Vec2 p) { return circle(p, {0, 0.44f}, 0.11f); }, Color::hex(0xe59a12));
}

// A wheel of eight slots of alternating colours.
void paintSmallWheel(Painter& P, Vec2 c, float r) {
    const std::array<Color, 4> colours{Color::hex(0xff5a5a), Color::hex(0xffc93c),
                                       Color::hex(0x3d8bff), Color::hex(0x4cc35a)};
    P.outline([=](Vec2 p) { return circle(p, c, r); }, kLine, style::kInk);
    for (int k = 0; k < 8; ++k) {
        const float a0 = 45.0f * static_cast<float>(k);
        // The wedge overshoots the wheel on purpose: its straight outer sides come no nearer than
        // about 1.08 r to the centre, so max with the circle gives the slot a true round edge.
        const std::vector<Vec2> wedge{c, c + polar(a0, r * 1.1f), c + polar(a0 + 22.5f, r * 1.1f),
                                      c + polar(a0 + 45, r * 1.1f)};
        P.fill([&](Vec2 p) { return std::max(polygon(p, wedge), circle(p, c, r)); },
               colours[static_cast<size_t>(k % 4)]);
    }
    // The ring straddles the wheel's edge, 0.05 to either side, so it covers the outer ends of the
    // slots and must come after them.
    P.fill([=](Vec2 p) { return std::fabs(circle(p, c, r)) - 0.05f; }, Color::white());
    P.fill([=](Vec2 p) { return circle(p, c, r * 0.2f); }, Color::white());
    P.fill([=](Vec2 p) { return circle(p, c, r * 0.1f); }, style::kInk);
}

void paintWheel(Painter& P) {
    paintSmallWheel(P, {0, -0.06f}, 0.8f);
    // The tip points down to 0.62 while the wheel's top is at 0.74, so the pin bites 0.12 into the
    // wheel. It is painted after the wheel and has its own outline to stand out against the slots.
    auto pin = [](Vec2 p) { return polygon(p, {{-0.16f, 0.94f}, {0.16f, 0.94f}, {0, 0.62f}}); };
    P.outline(pin, 0.05f, style::kInk);
    P.fill(pin, Color::white());
}

// A stopwatch, a spin that comes round on the clock: a gold case with its crown, a white
// face with the time left as a teal wedge, and the hand. No wheel in it, so it is not the
// wheel's button twice.
void paintFreeSpin(Painter& P) {
    const Vec2 c{0, -0.1f};
    const float r = 0.74f;
    auto crown = [](Vec2 p) {
        return std::min(box(p, {0, 0.8f}, {0.12f, 0.1f}, 0.03f),
                        box(p, {0, 0.93f}, {0.24f, 0.07f}, 0.04f));
    };
    auto lug = [](Vec2 p) {
        // The -0.1 repeats the y of c, which this lambda does not capture. Moving the watch means
        // changing both, or the lug comes away from the case.
        const Vec2 at = polar(45, 0.8f) + Vec2{0, -0.1f};
        return circle(p, at, 0.11f);
    };
    auto body = [=](Vec2 p) { return circle(p, c, r); };
    auto all = [&](Vec2 p) { return std::min({body(p), crown(p), lug(p)}); };
    P.outline(all, kLine, style::kInk);
    P.fill(crown, Color::hex(0xe59a12));
    P.fill(lug, Color::hex(0xe59a12));
    P.fill(body, [](Vec2 p) { return vertical(p, Color::hex(0xffe98a), Color::hex(0xf5b22f)); });
    const float face = r * 0.78f;
    P.fill([=](Vec2 p) { return circle(p, c, face); }, Color::white());
    // The time left: from twelve o'clock clockwise to four.
    const std::vector<Vec2> wedge{c, c + polar(90, face * 1.2f), c + polar(45, face * 1.2f),
                                  c + polar(0, face * 1.2f), c + polar(-30, face * 1.2f)};
    P.fill([&](Vec2 p) { return std::max(polygon(p, wedge), circle(p, c, face * 0.92f)); },
           Color::hex(0x2ec4b6));
    for (int k = 0; k < 12; ++k) {
        const Vec2 d = polar(30.0f * static_cast<float>(k), 1);
        // Every third mark is twice as long: k = 0, 3, 6 and 9 fall at three, twelve, nine and six
        // o'clock.
        const float len = k % 3 == 0 ? 0.14f : 0.07f;
        P.fill(
            [=](Vec2 p) {
                return segment(p, c + d * (face - 0.04f), c + d * (face - 0.04f - len), 0.025f);
            },
            style::kInk);
    }
    // The hand points to -30 degrees, the same angle as the wedge's last corner; change one and
    // the other must follow.
    P.fill([=](Vec2 p) { return segment(p, c, c + polar(-30, face * 0.8f), 0.05f); }, style::kInk);
    P.fill([=](Vec2 p) { return circle(p, c, 0.07f); }, style::kInk);
}

void paintMoreGames(Painter& P) {
    const std::array<Color, 4> colours{Color::hex(0xff5a5a), Color::hex(0xffc93c),
                                       Color::hex(0x3d8bff), Color::hex(0x4cc35a)};
    const std::array<Vec2, 4> at{Vec2{-0.4f, 0.4f}, Vec2{0.4f, 0.4f}, Vec2{-0.4f, -0.4f},
                                 Vec2{0.4f, -0.4f}};
    // i picks both the place and the colour, so the two arrays must keep the same length. The
    // tiles stand 0.16 apart, a little more than two line widths.
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 c = at[i];
        auto tile = [c](Vec2 p) { return box(p, c, {0.32f, 0.32f}, 0.12f); };
        P.outline(tile, kLine, style::kInk);
        P.fill(tile, colours[i]);
        P.fill(
            [c](Vec2 p) {
                return box(p, c + Vec2{-0.06f, 0.1f}, {0.16f, 0.08f}, 0.06f);
            },
            Color{1, 1, 1, 0.4f});
    }
}

void paintGear(Painter& P) {
    auto gear = [](Vec2 p) {
        float d = circle(p, {0, 0}, 0.62f);
        for (int k = 0; k < 8; ++k) {
            const float a = 45.0f * static_cast<float>(k);
            const Vec2 dir = polar(a, 1);
            // Turns the point back by the tooth's angle, so that one box on the x axis serves for
            // eight teeth. For k = 2 the direction is (0, 1), and the point (0, 0.7) becomes (0.7,
            // 0), the middle of the box. The box starts at 0.5, inside the disc of 0.62, which
            // leaves no gap at the root.
            const Vec2 q{p.x * dir.x + p.y * dir.y, -p.x * dir.y + p.y * dir.x};
            d = std::min(d, box(q, {0.7f, 0}, {0.2f, 0.15f}, 0.05f));
        }
        // The hole is cut from the finished union, so the outline follows its edge too.
        return std::max(d, -circle(p, {0, 0}, 0.26f));
    };
    P.outline(gear, kLine, style::kInk);
    P.fill(gear, [](Vec2 p) { return vertical(p, Color::hex(0xe8eef5), Color::hex(0xa9b7c8)); });
}

void paintMusic(Painter& P) {
    auto note = [](Vec2 p) {
        // One shape for both notes, so the outline has no inner lines. The stems' round ends stop
        // inside the slanted beam: the left one reaches 0.69 where the beam's top is about 0.75.
        return std::min(
            {sdf::ellipse(p, {-0.42f, -0.56f}, {0.28f, 0.21f}),
             sdf::ellipse(p, {0.42f, -0.4f}, {0.28f, 0.21f}),
             segment(p, {-0.18f, -0.54f}, {-0.18f, 0.62f}, 0.07f),
             segment(p, {0.66f, -0.38f}, {0.66f, 0.78f}, 0.07f),
             polygon(p, {{-0.25f, 0.52f}, {0.73f, 0.7f}, {0.73f, 0.92f}, {-0.25f, 0.74f}})});
    };
    P.outline(note, kLine, style::kInk);
    P.fill(note, [](Vec2 p) { return vertical(p, Color::hex(0xffe066), Color::hex(0xf5a623)); });
}

void paintSound(Painter& P) {
    auto speaker = [](Vec2 p) {
        return std::min(
            box(p, {-0.56f, 0}, {0.2f, 0.24f}, 0.04f),
            polygon(p, {{-0.42f, 0.24f}, {0.06f, 0.62f}, {0.06f, -0.62f}, {-0.42f, -0.24f}}));
    };
    auto wave = [](Vec2 p, float r) {
        // A ring 0.12 thick, of which the part with |y| below 1.1 x is kept. That is a fan of
        // about 48 degrees above and below the x axis, opening away from the speaker.
        return std::max(std::fabs(circle(p, {0.02f, 0}, r)) - 0.06f, std::fabs(p.y) - p.x * 1.1f);
    };
    auto waves = [&](Vec2 p) { return std::min(wave(p, 0.4f), wave(p, 0.68f)); };
    auto all = [&](Vec2 p) { return std::min(speaker(p), waves(p)); };
    P.outline(all, kLine, style::kInk);
    P.fill(speaker, [](Vec2 p) { return vertical(p, Color::hex(0x8fd0ff), Color::hex(0x3d8bff)); });
    P.fill(waves, Color::white());
}

void paintPause(Painter& P) {
    auto bars = [](Vec2 p) {
        return std::min(box(p, {-0.26f, 0}, {0.16f, 0.56f}, 0.08f),
                        box(p, {0.26f, 0}, {0.16f, 0.56f}, 0.08f));
    };
    P.outline(bars, kLine, style::kInk);
    P.fill(bars, Color::white());
}

void paintPlay(Painter& P) {
    auto tri = [](Vec2 p) {
        // Taking 0.08 off the distance rounds the three corners and moves the tip from 0.62 to
        // 0.70.
        return polygon(p, {{-0.4f, 0.62f}, {0.62f, 0}, {-0.4f, -0.62f}}) - 0.08f;
    };
    P.outline(tri, kLine, style::kInk);
    P.fill(tri, Color::white());
}

void paintTick(Painter& P) {
    auto disc = [](Vec2 p) { return circle(p, {0, 0}, 0.86f); };
    auto tick = [](Vec2 p) {
        // Both strokes share the point (-0.12, -0.3), so their round ends merge into a smooth
        // corner.
        return std::min(segment(p, {-0.42f, 0.02f}, {-0.12f, -0.3f}, 0.12f),
                        segment(p, {-0.12f, -0.3f}, {0.46f, 0.36f}, 0.12f));
    };
    P.outline(disc, kLine, style::kGreenEdge);
    P.fill(disc, [](Vec2 p) { return vertical(p, Color::hex(0x7be37f), Color::hex(0x34a84a)); });
    P.fill(tick, Color::white());
}

void paintClose(Painter& P) {
    auto cross = [](Vec2 p) {
        return std::min(segment(p, {-0.42f, -0.42f}, {0.42f, 0.42f}, 0.15f),
                        segment(p, {-0.42f, 0.42f}, {0.42f, -0.42f}, 0.15f));
    };
    P.outline(cross, kLine, style::kInk);
    P.fill(cross, Color::white());
}

void paintVideo(Painter& P) {
    auto screen = [](Vec2 p) { return box(p, {-0.1f, 0}, {0.62f, 0.48f}, 0.12f); };
    auto lens = [](Vec2 p) {
        // The lens starts at x = 0.5 and the body ends at 0.52; the small overlap lets one fill
        // cover both without a seam.
        return polygon(p, {{0.5f, 0.1f}, {0.92f, 0.36f}, {0.92f, -0.36f}, {0.5f, -0.1f}});
    };
    auto all = [&](Vec2 p) { return std::min(screen(p), lens(p)); };
    P.outline(all, kLine, style::kInk);
    P.fill(all, Color::white());
    P.fill(
        [](Vec2 p) {
            return polygon(p, {{-0.3f, 0.24f}, {0.14f, 0}, {-0.3f, -0.24f}});
        },
        style::kRed);
}

void paintStar(Painter& P) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 0.94f : 0.44f;
        // Even corners are tips at 0.94 and odd ones notches at 0.44, 36 degrees apart, beginning
        // with a tip straight up. The shift by -0.06 evens out the height: the top tip lands at
        // 0.88 and the lowest ones at about -0.82.
        v.push_back(polar(90.0f + 36.0f * static_cast<float>(i), r) + Vec2{0, -0.06f});
    }
    auto star = [&v](Vec2 p) { return polygon(p, v); };
    P.outline(star, kLine, style::kStarEdge);
    P.fill(star, [](Vec2 p) { return vertical(p, Color::hex(0xfff07a), Color::hex(0xffb21f)); });
}

void paintExit(Painter& P) {
    auto door = [](Vec2 p) { return box(p, {-0.3f, 0}, {0.42f, 0.78f}, 0.06f); };
    auto arrow = [](Vec2 p) {
        // The arrow starts inside the door, whose edge is at 0.12, and is filled after it, so it
        // seems to lead out.
        return std::min(segment(p, {-0.1f, 0}, {0.6f, 0}, 0.1f),
                        polygon(p, {{0.5f, 0.3f}, {0.92f, 0}, {0.5f, -0.3f}}));
    };
    P.outline([&](Vec2 p) { return std::min(door(p), arrow(p)); }, kLine, style::kInk);
    P.fill(door, [](Vec2 p) { return vertical(p, Color::hex(0xc8702f), Color::hex(0x8e4a1c)); });
    P.fill([](Vec2 p) { return circle(p, {0, -0.04f}, 0.07f); }, Color::hex(0xffc93c));
    P.fill(arrow, Color::white());
}

// Pairs a picture's name with its painter. Both point to things that last for the whole run, a
// string literal and a plain function, so copies need no clean-up.
struct IconInfo {
    const char* name;
    void (*paint)(Painter&);
};

IconInfo iconInfo(MenuIcon icon) {
    switch (icon) {
        case MenuIcon::Shop:
            return {"shop", paintShop};
        case MenuIcon::Upgrade:
            return {"upgrade", paintUpgrade};
        case MenuIcon::Gift:
            return {"gift", paintGift};
        case MenuIcon::Wheel:
            return {"wheel", paintWheel};
        case MenuIcon::FreeSpin:
            return {"freespin", paintFreeSpin};
        case MenuIcon::MoreGames:
            return {"moregames", paintMoreGames};
        case MenuIcon::Gear:
            return {"gear", paintGear};
        case MenuIcon::Music:
            return {"music", paintMusic};
        case MenuIcon::Sound:
            return {"sound", paintSound};
        case MenuIcon::Pause:
            return {"pause", paintPause};
        case MenuIcon::Play:
            return {"play", paintPlay};
        case MenuIcon::Tick:
            return {"tick", paintTick};
        case MenuIcon::Close:
            return {"close", paintClose};
        case MenuIcon::Video:
            return {"video", paintVideo};
        case MenuIcon::Star:
            return {"star", paintStar};
        case MenuIcon::Exit:
            return {"exit", paintExit};
    }
    // Reached for a value outside the enumerators. With no default in the switch, a compiler that
    // warns about unhandled enumerators can still point out a new icon that lacks a case.
    return {"gear", paintGear};
}

void paintCoin(Painter& P, Vec2 c, float r) {
    auto rim = [=](Vec2 p) { return sdf::ellipse(p, c, {r, r * 0.5f}); };
    auto side = [=](Vec2 p) {
        // The coin's thickness: a box from the face's middle down to 0.28 r, closed below by a
        // copy of the face's ellipse. With r = 0.4 the coin is 0.112 thick. The face is filled
        // afterwards and covers the box's upper edge.
        return std::min(box(p, c + Vec2{0, -r * 0.14f}, {r, r * 0.14f}),
                        sdf::ellipse(p, c + Vec2{0, -r * 0.28f}, {r, r * 0.5f}));
    };
    P.outline([&](Vec2 p) { return std::min(rim(p), side(p)); }, 0.035f, style::kCoinEdge);
    P.fill(side, Color::hex(0xd98c14));
    P.fill(rim, [=](Vec2 p) {
        // The limits are the coin's own bottom and top, so a coin high in a pile gets the same
        // full gradient as one at the bottom.
        return vertical(p, Color::hex(0xffe98a), Color::hex(0xf5b22f), c.y - r * 0.5f,
                        c.y + r * 0.5f);
    });
    P.fill(
        [=](Vec2 p) {
            return std::fabs(sdf::ellipse(p, c, {r * 0.66f, r * 0.32f})) - 0.02f;
        },
        Color::hex(0xe59a12));
}

}  // namespace

const engine::Texture* menuIcon(engine::Graphics& graphics, MenuIcon icon) {
    const IconInfo info = iconInfo(icon);
    // The result is the address of a reference, so it is not null. The name comes from the table,
    // such as ui/menu/shop, and must differ between icons with different painters.
    return &paint::Canvas::centredOnce(graphics, std::string("ui/menu/") + info.name, 128, 128,
                                       info.paint);
}

const engine::Texture* coinPile(engine::Graphics& graphics, int coins) {
    // Zero or negative counts show one coin and large ones seven. This bounds the set of picture
    // names and keeps order.begin() + n below inside the array.
    const int n = std::clamp(coins, 1, 7);
    return &paint::Canvas::centredOnce(
        graphics, "ui/menu/coinpile" + std::to_string(n), 192, 160, [n](Painter& P) {
            // Coins stacked in a pyramid from the bottom: 3, 2, 1 on the left heap, the rest
            // beside.
            const std::array<Vec2, 7> at{
                Vec2{-0.3f, -0.62f}, Vec2{0.3f, -0.62f},   Vec2{0.0f, -0.5f}, Vec2{-0.55f, -0.4f},
                Vec2{0.55f, -0.42f}, Vec2{-0.15f, -0.18f}, Vec2{0.2f, 0.02f}};
            // Bottom coins first so upper ones sit on them.
            std::array<int, 7> order{0, 1, 3, 4, 2, 5, 6};
            // order decides which coins are in the pile and the sort decides when they are
            // painted. For n = 5 the picks are 0, 1, 3, 4, 2; by height the pair at -0.62 comes
            // first, then 2 at -0.5, 4 at -0.42 and 3 at -0.4, so higher coins overlap lower ones.
            std::vector<int> drawn(order.begin(), order.begin() + n);
            std::sort(drawn.begin(), drawn.end(), [&at](int a, int b) {
                return at[static_cast<size_t>(a)].y < at[static_cast<size_t>(b)].y;
            });
            for (int i : drawn) paintCoin(P, at[static_cast<size_t>(i)], 0.4f);
        });
}

// Builds the disc from the back forwards: shadow, gold rim out to 0.97, slots out to 0.86, white
// dividers and ring, lamps and pegs on the rim, then the hub. Slot 0 points along +x and the rest
// follow anticlockwise, so code that maps a slot to an angle must count the same way.
const engine::Texture* wheelDisc(engine::Graphics& graphics) {
    return &paint::Canvas::centredOnce(graphics, "ui/menu/wheeldisc", 512, 512, [](Painter& P) {
        const std::array<Color, 8> faces{
            Color::hex(0xff5a5a), Color::hex(0xffc93c), Color::hex(0x3d8bff), Color::hex(0x4cc35a),
            Color::hex(0x9b6bff), Color::hex(0xff8a3d), Color::hex(0x2ec4b6), Color::hex(0xff6fb5)};
        const float r = 0.86f;
        P.fill([](Vec2 p) { return circle(p, {0, -0.02f}, 0.98f); }, Color{0, 0, 0, 0.25f});
        P.fill(
            [](Vec2 p) {
                return circle(p, {0, 0}, 0.97f);
            },
            [](Vec2 p) { return vertical(p, Color::hex(0xffd86b), Color::hex(0xc9781a)); });
        P.outline([](Vec2 p) { return circle(p, {0, 0}, 0.97f); }, 0.02f, style::kCoinEdge);
        for (int k = 0; k < 8; ++k) {
            // Slot k centres on 45 k degrees: its edges at 45 k +- 22.5.
            const float mid = 45.0f * static_cast<float>(k);
            // The corners lie at 1.2, well beyond the slot radius of 0.86, so the circle and not
            // the wedge's straight sides forms the outer edge.
            const std::vector<Vec2> wedge{
                {0, 0}, polar(mid - 22.5f, 1.2f), polar(mid, 1.2f), polar(mid + 22.5f, 1.2f)};
            const Color face = faces[static_cast<size_t>(k)];
            P.fill(
                [&](Vec2 p) {
                    return std::max(polygon(p, wedge), circle(p, {0, 0}, r));
                },
                [face, mid](Vec2 p) {
                    // Lighter towards the rim, along the slot's middle.
                    const Vec2 d = polar(mid, 1);
                    // Measures how far the point lies along the slot's middle line. Squaring keeps
                    // the inner part close to the plain colour; at the slot's rim, 0.86, the mix
                    // with white is about 0.18.
                    const float along = std::clamp(p.x * d.x + p.y * d.y, 0.0f, 1.0f);
                    return engine::lerp(face, Color::white(), 0.25f * along * along);
                });
        }
        for (int k = 0; k < 8; ++k) {
            // The dividers lie at 22.5 degrees plus multiples of 45, on the borders between slots,
            // and cover the seams where two fills meet.
            const Vec2 a = polar(45.0f * static_cast<float>(k) + 22.5f, r);
            P.fill([a](Vec2 p) { return segment(p, {0, 0}, a, 0.012f); }, Color::white());
        }
        P.fill([r](Vec2 p) { return std::fabs(circle(p, {0, 0}, r)) - 0.012f; }, Color::white());
        for (int k = 0; k < 16; ++k) {
            // 0.915 is midway between the slots' edge at 0.86 and the gold rim's at 0.97. The
            // offset of 11.25 degrees leaves the borders free for the pegs painted next, which
            // stand halfway between two lamps.
            const Vec2 c = polar(22.5f * static_cast<float>(k) + 11.25f, 0.915f);
            P.fill([c](Vec2 p) { return circle(p, c, 0.035f); }, Color::hex(0xfff6d0));
        }
        for (int k = 0; k < 8; ++k) {
            const Vec2 c = polar(45.0f * static_cast<float>(k) + 22.5f, 0.915f);
            P.outline([c](Vec2 p) { return circle(p, c, 0.03f); }, 0.012f, style::kCoinEdge);
            P.fill([c](Vec2 p) { return circle(p, c, 0.03f); }, Color::white());
        }
        // The hub comes last because it hides the centre, where the eight wedges and dividers run
        // together.
        P.fill([](Vec2 p) { return circle(p, {0, 0}, 0.2f); }, Color::white());
        P.outline([](Vec2 p) { return circle(p, {0, 0}, 0.2f); }, 0.02f, style::kInk);
        P.fill(
            [](Vec2 p) {
                return circle(p, {0, 0}, 0.13f);
            },
            [](Vec2 p) {
                return vertical(p, Color::hex(0xffe066), Color::hex(0xf5a623), -0.13f, 0.13f);
            });
    });
}

const engine::Texture* wheelPointer(engine::Graphics& graphics) {
    return &paint::Canvas::centredOnce(graphics, "ui/menu/wheelpointer", 96, 144, [](Painter& P) {
        // Painter units: x -0.667..0.667, y -1..1; the pivot at the top centre.
        auto shape = [](Vec2 p) {
            // The triangle's upper corners lie inside the circle, and smoothUnion rounds the
            // creases where its sides leave it, which a plain min would keep sharp. The point ends
            // at y = -0.92, facing down.
            return sdf::smoothUnion(circle(p, {0, 0.5f}, 0.4f),
                                    polygon(p, {{-0.32f, 0.36f}, {0.32f, 0.36f}, {0, -0.92f}}),
                                    0.1f);
        };
        P.outline(shape, 0.07f, style::kInk);
        P.fill(shape,
               [](Vec2 p) { return vertical(p, Color::hex(0xff7a7a), Color::hex(0xd8323a)); });
        P.fill([](Vec2 p) { return circle(p, {0, 0.5f}, 0.16f); }, Color::white());
    });
}

}  // namespace content
