// A small settings screen over the sky, the way the game's menus are built. The test checks
// a few pixels; with ARCHER_UI_DEMO_PNG set it also writes the frame there to look at.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::UiAnchor;
using engine::Vec2;
using uitest::UiFixture;

constexpr Color kInk = Color::hex(0x24344d);
constexpr Color kGreen = Color::hex(0x4cc35a);
constexpr Color kGreenDark = Color::hex(0x2e8c3c);
constexpr Color kOrange = Color::hex(0xffa62b);
constexpr Color kOrangeDark = Color::hex(0xd9761a);

// Helpers that assemble the screen from plain images, labels and controls. The 1080 x 1920 screen
// has scale 1.5, so positions are in a 720 x 1280 canvas. Siblings are drawn in the order they are
// made, so each helper creates its parts from back to front.
struct Demo : UiFixture {
    Demo() : UiFixture(1080, 1920) { gfx().clearColor = Color::hex(0x87c4ee); }

    engine::Image& rounded(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                           Color c, float radius) {
        engine::Image& img = image(name, parent, pos, size, c);
        img.cornerRadius = radius;
        return img;
    }
    // Returns the label so that a caller can override the bold, outlined and shadowed look, as
    // slider() does for its caption.
    engine::Text& label(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                        const std::string& text, float fontSize, Color outline) {
        GameObject& o = make(name, parent, pos, size);
        auto& t = o.addComponent<engine::Text>();
        t.setText(text);
        t.font = engine::FontStyle::Bold;
        t.fontSize = fontSize;
        t.outlineWidth = 3;
        t.outlineColor = outline;
        t.shadow = true;
        return t;
    }
    // A chunky button: a darker base under the face, a bold outlined caption.
    engine::Button& button(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                           const std::string& caption, Color face, Color edge) {
        GameObject& root = make(name, parent, pos, size);
        // The base has the size of the face but sits 8 units lower, so only a strip 8 units high
        // shows below the face.
        rounded("edge", &root, {0, -8}, size, edge, 30);
        rounded("face", &root, {0, 0}, size, face, 30);
        // The highlight is placed in proportion to the height. For a 420 x 116 button its centre
        // is about 25.5 above the middle and it is 384 x 34.8, so it stays in the upper half of
        // the face.
        rounded("gloss", &root, {0, size.y * 0.22f}, {size.x - 36, size.y * 0.3f},
                Color{1, 1, 1, 0.18f}, 14)
            .raycastTarget = false;
        label("caption", &root, {0, 2}, size, caption, 50, edge);
        // This image belongs to the root, so it is drawn beneath the parts made above even though
        // it is added last. Being clear, it adds a target without changing the look.
        root.addComponent<engine::Image>().color = Color::clear();  // the hit area
        // The button is on the root while the visible parts are its children. A pointer that hits
        // the face or the edge finds no handler there and climbs to this one.
        return root.addComponent<engine::Button>();
    }
    engine::Slider& slider(const std::string& name, GameObject* parent, Vec2 pos,
                           const std::string& caption, float value) {
        GameObject& row = make(name, parent, pos, {480, 90});
        engine::Text& t = label("caption", &row, {0, 40}, {480, 40}, caption, 34, kInk);
        // The caption undoes the button style from label(): plain ink text at the left, with no
        // outline or shadow.
        t.align = engine::TextAlign::Left;
        t.color = kInk;
        t.outlineWidth = 0;
        t.shadow = false;
        engine::Image& track =
            rounded("track", &row, {0, -10}, {440, 26}, Color::hex(0xdfe6ee), 13);
        engine::Image& fill = rounded("fill", &track.gameObject(), {0, 0}, {440, 26}, kGreen, 13);
        // The handle has no image itself. Its ring and knob are children, so they move with it
        // when the slider sets its position, and a press on them climbs through the handle to the
        // slider on the track.
        GameObject& handle = make("handle", &track.gameObject(), {0, 0}, {60, 60});
        rounded("ring", &handle, {0, -3}, {60, 60}, Color::hex(0xb9c4d0), 30);
        rounded("knob", &handle, {0, 0}, {56, 56}, Color::white(), 28);
        auto& s = track.gameObject().addComponent<engine::Slider>();
        s.fill = &fill.gameObject();
        s.handle = &handle;
        // Set last, because fill and handle must be assigned before the value can place them. Here
        // 0.7 ends the fill at -220 + 0.7 * 440 = 88.
        s.setValueWithoutNotify(value);
        return s;
    }
};

TEST(UiDemoTest, SettingsScreenLooksRight) {
    Demo d;
    // HUD: level caption, coin pill, health bar.
    d.label("level", nullptr, {0, 560}, {400, 80}, "Level 12", 56, kInk);
    GameObject& coins = d.make("coins", nullptr, {0, 0}, {0, 0});
    // Replaces the zero size and position given to make(). The pill's top right corner lands at
    // (360 - 28, 640 - 36) = (332, 604).
    engine::uiRect(coins).place(UiAnchor::TopRight, {-28, -36}, {200, 64});
    d.rounded("pill", &coins, {0, 0}, {200, 64}, Color{0, 0, 0, 0.3f}, 32);
    d.rounded("coin", &coins, {-66, 0}, {44, 44}, Color::hex(0xffd23f), 22);
    d.label("value", &coins, {22, 0}, {120, 64}, "1250", 38, kInk);
    GameObject& hp = d.make("hp", nullptr, {0, 0}, {0, 0});
    engine::uiRect(hp).place(UiAnchor::TopLeft, {28, -50}, {250, 30});
    d.rounded("back", &hp, {0, 0}, {250, 30}, Color{0, 0, 0, 0.35f}, 15);
    // The fill is 8 units smaller than its back in both directions, which leaves a border of 4 all
    // round.
    engine::Image& hpFill = d.rounded("fill", &hp, {0, 0}, {242, 22}, Color::hex(0xff4d4d), 11);
    hpFill.type = engine::ImageType::Filled;
    hpFill.fillAmount = 0.65f;

    // The panel.
    GameObject& dim = d.make("dim", nullptr, {0, 0}, {0, 0});
    // Covers the whole canvas. Made after the HUD and before the panel, it darkens the first and
    // not the second.
    engine::uiRect(dim).stretch();
    dim.addComponent<engine::Image>().color = Color{0.05f, 0.1f, 0.2f, 0.35f};
    // The panel spans x from -300 to 300 and y from -410 to 370. The positions of its children
    // below count from its centre, so their canvas y is 20 lower.
    GameObject& panel = d.make("panel", nullptr, {0, -20}, {600, 780});
    d.rounded("shadow", &panel, {0, -12}, {600, 780}, Color{0, 0, 0, 0.22f}, 40);
    d.rounded("card", &panel, {0, 0}, {600, 780}, Color::hex(0xf7f9fc), 40);
    // Centred near the panel's top edge, so about half of the ribbon stands above the card. Its
    // edge is made first and 8 units lower, like the base of a button.
    d.rounded("ribbonEdge", &panel, {0, 382}, {480, 110}, kOrangeDark, 34);
    d.rounded("ribbon", &panel, {0, 390}, {480, 110}, kOrange, 34);
    d.label("title", &panel, {0, 392}, {480, 110}, "SETTINGS", 60, kOrangeDark);
    d.slider("music", &panel, {0, 210}, "Music", 0.7f);
    d.slider("sound", &panel, {0, 90}, "Sound", 0.35f);
    d.button("play", &panel, {0, -60}, {420, 116}, "PLAY", kGreen, kGreenDark);
    d.button("shop", &panel, {0, -210}, {420, 116}, "SHOP", kOrange, kOrangeDark);
    // button() returns the control by reference, so it can be switched off in the same statement.
    d.button("rate", &panel, {0, -350}, {300, 90}, "RATE", kGreen, kGreenDark)
        .setInteractable(false);
    d.frame();

    // An unset variable gives null and nothing is written. IMG_SavePNG returns 0 on success, so a
    // path that cannot be written fails the test with the library's message.
    if (const char* out = std::getenv("ARCHER_UI_DEMO_PNG")) {
        EXPECT_EQ(IMG_SavePNG(d.gfx().offscreen(), out), 0) << IMG_GetError();
    }
    // The panel sits 20 units below the centre.
    EXPECT_TRUE(uitest::near(d.pixel({-250, -20}), 247, 249, 252)) << "card";
    // The play button's centre is at y = -20 - 60 = -80. This point is left of the caption and
    // below the gloss, so the plain face colour 0x4cc35a = (76, 195, 90) shows.
    EXPECT_TRUE(uitest::near(d.pixel({-180, -80}), 76, 195, 90)) << "play face";
    // The face ends at -80 - 58 = -138 and the base at -146, so -142 falls in the strip between
    // them.
    EXPECT_TRUE(uitest::near(d.pixel({-180, -142}), 46, 140, 60)) << "play edge below the face";
    EXPECT_TRUE(uitest::near(d.pixel({-285, 320}), 247, 249, 252)) << "card corner inside";
    // The corner arc has its centre at (-260, 330) and radius 40. This point is about 53.7 away
    // and so outside the card.
    EXPECT_FALSE(uitest::near(d.pixel({-298, 368}), 247, 249, 252)) << "card corner cut";
    // The track lies at y = -20 + 210 - 10 = 180. Its fill ends at x = 88, so -200 is filled and
    // 200 in the next check is bare track.
    EXPECT_TRUE(uitest::near(d.pixel({-200, 180}), 76, 195, 90)) << "music fill";
    EXPECT_TRUE(uitest::near(d.pixel({200, 180}), 223, 230, 238)) << "music track past the value";
    int white = 0;
    for (float x = -150; x < 150; x += 1)
        white += d.pixel({x, 372}).r > 240 && d.pixel({x, 372}).b > 240;
    EXPECT_GT(white, 30) << "the title is written";
}

}  // namespace
