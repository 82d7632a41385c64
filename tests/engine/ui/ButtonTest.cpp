/*
 * Feeds pointer events to a button in a small UI scene and checks the clicks it reports and the
 * pixels it draws. A test sends a phase at a position, runs a frame so the UI handles it, then
 * reads the click counter, the pressed state or a pixel. The counter is fed by a handler that the
 * scene connects first, so handlers added by a test come on top of it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"

namespace {

using engine::Color;
using engine::PointerPhase;
using engine::Vec2;
using uitest::UiFixture;

// Member order matters: button is added to the object that img refers to, and clicks is set to
// zero before the constructor connects the handler. That handler captures this, so a scene must
// stay where it was built.
struct ButtonScene : UiFixture {
    engine::Image& img = image("button", nullptr, {0, 0}, {200, 100});
    engine::Button& button = img.gameObject().addComponent<engine::Button>();
    int clicks = 0;
    ButtonScene() {
        image("elsewhere", nullptr, {0, -400}, {200, 100});
        button.onClick.connect([this] { ++clicks; });
    }
};

// The button is 200 by 100 around the origin, so it spans x -100 to 100 and y -50 to 50.
constexpr Vec2 kIn{20, 10};
constexpr Vec2 kOut{0, -400};  // over another image
constexpr Vec2 kNowhere{300, 500};

struct Step {
    PointerPhase phase;
    Vec2 at;
    // Only the case with two fingers needs to name a pointer.
    int64_t pointer = 1;
};

TEST(ButtonTest, ClicksOnlyWhenReleasedOverTheButtonItWentDownOn) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool interactable;
        int clicks;
    };
    using P = PointerPhase;
    const Case cases[] = {
        {"tap", {{P::Down, kIn}, {P::Up, kIn}}, true, 1},
        {"drag out, release outside", {{P::Down, kIn}, {P::Move, kOut}, {P::Up, kOut}}, true, 0},
        {"drag out to nothing", {{P::Down, kIn}, {P::Move, kNowhere}, {P::Up, kNowhere}}, true, 0},
        {"down outside, release inside", {{P::Down, kOut}, {P::Move, kIn}, {P::Up, kIn}}, true, 0},
        {"down on nothing, release inside", {{P::Down, kNowhere}, {P::Up, kIn}}, true, 0},
        {"out and back in",
         {{P::Down, kIn}, {P::Move, kOut}, {P::Move, kIn}, {P::Up, kIn}},
         true,
         1},
        {"not interactable", {{P::Down, kIn}, {P::Up, kIn}}, false, 0},
        {"another finger's release", {{P::Down, kIn, 1}, {P::Up, kIn, 2}}, true, 0},
        {"two taps", {{P::Down, kIn}, {P::Up, kIn}, {P::Down, kIn}, {P::Up, kIn}}, true, 2},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no press or click count carries over.
        ButtonScene s;
        s.button.setInteractable(c.interactable);
        for (const Step& st : c.steps) {
            s.send(st.phase, st.at, st.pointer);
            // One frame per step, so that each event is handled before the next is sent.
            s.frame();
        }
        EXPECT_EQ(s.clicks, c.clicks) << c.name;
    }
}

TEST(ButtonTest, RemovedHandlersAreNotCalledAndNewOnesAre) {
    ButtonScene s;
    std::vector<char> calls;
    const auto a = s.button.onClick.connect([&] { calls.push_back('a'); });
    s.button.onClick.connect([&] { calls.push_back('b'); });
    s.tap(kIn);
    s.button.onClick.disconnect(a);
    s.tap(kIn);
    s.button.onClick.clear();
    s.button.onClick.connect([&] { calls.push_back('c'); });
    s.tap(kIn);
    // The first tap calls a and b, the second only b, the third only c.
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'b', 'c'}));
    EXPECT_EQ(s.clicks, 2);  // the fixture's handler went with clear()
}

TEST(ButtonTest, HandlerThatHidesTheButtonEndsItsPress) {
    ButtonScene s;
    s.button.onClick.connect([&] { s.img.gameObject().setActive(false); });
    s.tap(kIn);
    EXPECT_EQ(s.clicks, 1);
    // The button goes inactive inside its own click handler; the press must not linger, or the tap
    // after reactivation would start from a stale state.
    EXPECT_FALSE(s.button.isPressed());
    s.img.gameObject().setActive(true);
    s.tap(kIn);
    EXPECT_EQ(s.clicks, 2);
}

TEST(ButtonTest, LooksPressedWhileHeldOverItAndGreyedWhenNotInteractable) {
    ButtonScene s;
    s.img.color = Color::hex(0x33cc4d);  // (51, 204, 77)
    s.frame();
    const uitest::Rgba normal = s.pixel({0, 0});
    EXPECT_TRUE(uitest::near(normal, 51, 204, 77)) << uitest::str(normal);

    s.send(PointerPhase::Down, kIn);
    s.frame();
    EXPECT_TRUE(s.button.isPressed());
    const uitest::Rgba held = s.pixel({0, 0});
    // The held colour is 0.8 times the normal one: 51, 204, 77 become 40.8, 163.2, 61.6, rounded
    // to 41, 163, 62.
    EXPECT_TRUE(uitest::near(held, 41, 163, 62)) << uitest::str(held);
    // The pressed button is drawn a little smaller: its old edge shows the background.
    EXPECT_TRUE(uitest::near(s.pixel({98, 0}), 0, 0, 0)) << uitest::str(s.pixel({98, 0}));
    // Hit tests still use the full rect, so the edge stays pressable.
    EXPECT_EQ(&s.ui().raycast(s.toScreen({98, 0})).graphic->gameObject(), &s.img.gameObject());

    // The pointer is still down here; leaving the button is enough to end the pressed look.
    s.send(PointerPhase::Move, kOut);
    s.frame();
    EXPECT_FALSE(s.button.isPressed());
    EXPECT_TRUE(uitest::near(s.pixel({0, 0}), 51, 204, 77));

    // Ends the gesture first, so the next colours come from the interactable flag alone.
    s.send(PointerPhase::Up, kOut);
    s.button.setInteractable(false);
    s.frame();
    const uitest::Rgba grey = s.pixel({0, 0});
    // Green exceeded red by 153 before, so a gap under 30 means the hue is nearly gone. Red above
    // 90, up from 51, rules out a button that was merely darkened.
    EXPECT_LT(std::abs(grey.g - grey.r), 30) << uitest::str(grey);
    EXPECT_GT(grey.r, 90) << uitest::str(grey);
    s.button.setInteractable(true);
    s.frame();
    EXPECT_TRUE(uitest::near(s.pixel({0, 0}), 51, 204, 77));
}

}  // namespace
