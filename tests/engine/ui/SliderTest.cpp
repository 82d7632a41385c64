/*
 * Drives a slider with pointer events and with direct calls, and checks its value, its fill, its
 * handle and its change callback. Pointer x maps to a value as (x + 200) / 400, clamped to 0
 * through 1. SliderScene builds the parts, and its changes vector records each callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;
using uitest::UiFixture;

// A 400-unit track at the canvas centre (value 0 at x = -200), a fill image and a handle.
struct SliderScene : UiFixture {
    engine::Image& track = image("track", nullptr, {0, 0}, {400, 40});
    engine::Image& fillImg = image("fill", &track.gameObject(), {0, 0}, {400, 40});
    engine::Image& handleImg = image("handle", &track.gameObject(), {0, 0}, {40, 40});
    engine::Slider& slider = track.gameObject().addComponent<engine::Slider>();
    std::vector<float> changes;
    // The members above are built in declaration order, so the images and slider exist here. The
    // start value is set after fill and handle are assigned, so that it can place them, and before
    // the callback is connected.
    SliderScene() {
        slider.fill = &fillImg.gameObject();
        slider.handle = &handleImg.gameObject();
        slider.setValueWithoutNotify(0);
        slider.onValueChanged.connect([this](float v) { changes.push_back(v); });
    }
};

TEST(SliderTest, PressOnTheTrackJumpsAndDraggingFollows) {
    SliderScene s;
    // At value 0 the handle covers x from -220 to -180, so this press lands on the bare track and
    // jumps to (-100 + 200) / 400 = 0.25.
    s.send(PointerPhase::Down, {-100, 5});
    s.frame();
    EXPECT_FLOAT_EQ(s.slider.value(), 0.25f);
    EXPECT_FLOAT_EQ(s.fillImg.fillAmount, 0.25f);
    // The scene never sets the type; the slider makes its fill image a Filled one.
    EXPECT_EQ(s.fillImg.type, engine::ImageType::Filled);
    EXPECT_NEAR(s.handleImg.gameObject().localPosition().x, -100, 1e-3f);

    s.send(PointerPhase::Move, {100, 5});
    s.frame();
    EXPECT_FLOAT_EQ(s.slider.value(), 0.75f);
    s.send(PointerPhase::Move, {500, 300});  // beyond the end, off the track: still dragging
    s.frame();
    EXPECT_FLOAT_EQ(s.slider.value(), 1.0f);
    s.send(PointerPhase::Move, {520, 300});  // no change, no call
    s.send(PointerPhase::Up, {520, 300});
    s.send(PointerPhase::Move, {-100, 0});  // released: moving no longer drags
    s.frame();
    EXPECT_EQ(s.changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST(SliderTest, GrabbingTheHandleDoesNotJump) {
    SliderScene s;
    s.slider.setValue(0.5f);
    // setValue() does notify, so its entry has to go before the check that the press adds none.
    s.changes.clear();
    s.send(PointerPhase::Down, {15, 0});  // on the handle, right of its centre
    s.frame();
    EXPECT_FLOAT_EQ(s.slider.value(), 0.5f);
    EXPECT_TRUE(s.changes.empty());
    // The grab offset of 15 is kept: 115 - 15 = 100 gives 0.75. Without it the value would be
    // 0.7875.
    s.send(PointerPhase::Move, {115, 0});
    s.frame();
    EXPECT_FLOAT_EQ(s.slider.value(), 0.75f);
}

TEST(SliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
    SliderScene s;
    s.slider.setValue(1.5f);
    s.slider.setValue(1.0f);
    s.slider.setValue(-2);
    // Leaves no entry in changes, yet still moves the handle to x = 0 and the fill to one half.
    s.slider.setValueWithoutNotify(0.5f);
    EXPECT_EQ(s.changes, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(s.slider.value(), 0.5f);
    EXPECT_NEAR(s.handleImg.gameObject().localPosition().x, 0, 1e-3f);
    EXPECT_FLOAT_EQ(s.fillImg.fillAmount, 0.5f);

    s.slider.interactable = false;
    s.tap({-200, 0});
    EXPECT_FLOAT_EQ(s.slider.value(), 0.5f);
}

}  // namespace
