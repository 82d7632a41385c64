/*
 * Plays clips on one object and checks its scale, position and alpha during and after each clip.
 * AnimScene registers three clips and runs one frame so that the component has started; tests then
 * call play() and advance with frame() or run(). The rule behind most checks is that a clip works
 * relative to the object's original values and gives them back exactly.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiAnimation.h"

namespace {

using engine::UiClip;
using engine::Vec3;
using uitest::GameObject;
using uitest::UiFixture;

struct AnimScene : UiFixture {
    GameObject& counter = make("coins", nullptr, {200, 600}, {160, 60});
    engine::UiAnimation& anim = counter.addComponent<engine::UiAnimation>();
    AnimScene() {
        anim.addClip("pop", UiClip::pop());
        anim.addClip("slide", UiClip::slideIn({0, -1400}));
        anim.addClip("fade", UiClip::fadeOut());
        frame();  // started
    }
    float scale() const { return counter.localScale().x; }
    // Counts in steps of a sixtieth of a second. The small margin absorbs rounding in the sum, so
    // run(0.1f) gives six frames and not seven.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60.0f) frame();
    }
};

TEST(UiAnimationTest, PopGrowsAndSettlesBackOnScaleOne) {
    AnimScene s;
    ASSERT_TRUE(s.anim.play("pop"));
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        s.frame();
        peak = std::max(peak, s.scale());
    }
    EXPECT_GT(peak, 1.25f);
    // The peak is checked from both sides: the pop must come close to 1.3 but not overshoot it.
    EXPECT_LE(peak, 1.3f + 1e-4f);
    EXPECT_FALSE(s.anim.isPlaying());
    EXPECT_EQ(s.counter.localScale(), (Vec3{1, 1, 1}));
}

// Each replay starts while the scale is still above 1. If play() took that scale as the new base,
// the error would build up with each replay and the final scale would not be exactly 1.
TEST(UiAnimationTest, PopReplayedMidwaySettlesOnTheOriginalScale) {
    AnimScene s;
    s.anim.play("pop");
    for (int k = 0; k < 5; ++k) {
        s.run(0.1f);  // a coin lands every tenth of a second
        EXPECT_GT(s.scale(), 1.0f);
        s.anim.play("pop");
    }
    s.run(0.5f);
    EXPECT_EQ(s.counter.localScale(), (Vec3{1, 1, 1}));
}

TEST(UiAnimationTest, GameTimeClipsFreezeAtTimeScaleZeroUnscaledOnesRun) {
    AnimScene s;
    s.rt.time().setTimeScale(0);
    s.anim.play("pop");
    s.run(1);
    EXPECT_TRUE(s.anim.isPlaying("pop"));
    // A full second of frames passes without moving the clip, and it still counts as playing. It
    // goes on from there once the time scale is 1 again.
    EXPECT_EQ(s.anim.clipTime(), 0);
    EXPECT_FLOAT_EQ(s.scale(), 1);
    s.rt.time().setTimeScale(1);
    s.run(0.5f);
    EXPECT_FALSE(s.anim.isPlaying());

    s.anim.useUnscaledTime = true;
    s.rt.time().setTimeScale(0);
    s.anim.play("pop");
    s.run(0.5f);
    EXPECT_FALSE(s.anim.isPlaying());
    EXPECT_FLOAT_EQ(s.scale(), 1);
}

TEST(UiAnimationTest, SlideStartsOffScreenAtOnceAndEndsInPlace) {
    AnimScene s;
    s.anim.play("slide");
    // The offset is applied inside play(), 600 - 1400 = -800, so the object is not seen at its
    // final place for one frame first.
    EXPECT_EQ(s.counter.localPosition(), (Vec3{200, -800, 0}));  // before any frame is drawn
    s.frame();
    EXPECT_GT(s.counter.localPosition().y, -800);
    s.run(0.5f);
    EXPECT_EQ(s.counter.localPosition(), (Vec3{200, 600, 0}));
}

TEST(UiAnimationTest, HidingPutsBackWhatTheClipsChanged) {
    AnimScene s;
    s.anim.play("slide");
    s.run(0.1f);
    // Hiding in the middle of the slide restores the position at once, with no frame in between.
    s.counter.setActive(false);
    EXPECT_EQ(s.counter.localPosition(), (Vec3{200, 600, 0}));

    s.counter.setActive(true);
    s.anim.play("fade");
    s.run(0.5f);
    EXPECT_EQ(engine::uiRect(s.counter).alpha, 0);  // a finished fade-out stays out
    // The fade changes only alpha. Hiding must restore that and keep this scale, although the
    // registered "pop" clip is one that animates scale.
    s.counter.setLocalScale({2, 2, 1});             // not animated: left alone
    s.counter.setActive(false);
    EXPECT_EQ(engine::uiRect(s.counter).alpha, 1);
    EXPECT_EQ(s.counter.localScale(), (Vec3{2, 2, 1}));
}

TEST(UiAnimationTest, PlayOnEnableRunsEachTimeTheObjectIsShown) {
    AnimScene s;
    s.anim.playOnEnable = "slide";
    // The object is already active, so it has to be hidden first for the next call to count as
    // showing it.
    s.counter.setActive(false);
    s.counter.setActive(true);
    EXPECT_TRUE(s.anim.isPlaying("slide"));
    EXPECT_EQ(s.counter.localPosition().y, -800);
    // An unknown name makes play() return false and leaves the running clip alone.
    EXPECT_FALSE(s.anim.play("missing"));
    EXPECT_TRUE(s.anim.isPlaying("slide"));
}

}  // namespace
