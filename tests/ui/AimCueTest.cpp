// The cue over the finger that draws, in the first duel: the meter's state follows the
// draw (too short, drawing, full) and the shot energy (not ready while it refills), and a
// release that shoots nothing says why where the finger was; a shot says nothing.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "support/DuelFixture.h"
#include "ui/AimCue.h"

namespace {

using duel::Duel;
using engine::PointerPhase;
using engine::Vec2;

Vec2 centre(Duel& d) {
    return {static_cast<float>(d.rt.screenWidth()) * 0.6f,
            static_cast<float>(d.rt.screenHeight()) * 0.5f};
}

void hold(Duel& d, Vec2 drag) {
    d.rt.queuePointer({PointerPhase::Down, 1, centre(d)});
    d.frame();
    d.rt.queuePointer({PointerPhase::Move, 1, centre(d) + drag});
    d.frame();
}

std::string letGo(Duel& d) {
    d.rt.queuePointer({PointerPhase::Up, 1, {0, 0}});
    d.frame();
    const engine::Text* word = d.cs().aimCue->missWord;
    return word->gameObject().activeSelf() ? word->text() : std::string();
}

TEST(AimCueTest, TheMeterFollowsTheDrawAndTheEnergyAndAMissedReleaseSaysWhy) {
    Duel d;  // 144 pixels across: one pixel is five canvas units
    d.startShooting();
    ASSERT_FALSE(HasFatalFailure());
    AimCue& cue = *d.cs().aimCue;
    EXPECT_EQ(cue.state(), AimCue::State::Hidden);
    EXPECT_FALSE(cue.meter->activeSelf());

    struct Step {
        Vec2 drag;
        AimCue::State state;
        const char* caption;
        const char* missWord;  // after the release; "" when it shot
    };
    const Step steps[] = {
        {{-7, -2}, AimCue::State::Short, "PULL", "TOO SHORT"},  // 36 units
        {{-20, -8}, AimCue::State::Drawing, "", ""},            // 107 units: it shoots
        {{-40, -10}, AimCue::State::NotReady, "WAIT", "NOT READY"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.caption);
        hold(d, s.drag);
        EXPECT_EQ(cue.state(), s.state);
        EXPECT_TRUE(cue.meter->activeSelf());
        EXPECT_EQ(cue.caption->text(), s.caption);
        // Just above the finger.
        const engine::Vec3 over = cue.meter->localPosition() - d.cs().p2->localPosition();
        EXPECT_NEAR(over.x, 0, 1e-3f);
        EXPECT_GT(over.y, 40);
        EXPECT_EQ(letGo(d), s.missWord);
        EXPECT_FALSE(cue.meter->activeSelf()) << "the meter stays after the release";
        d.frames(36);  // the word gone, an arrow nocked again, the energy not yet back
    }
    // The word goes by itself.
    d.frames(60);
    EXPECT_FALSE(cue.missWord->gameObject().activeSelf());

    // With the energy back, a full draw says so.
    d.frames(40);
    ASSERT_FLOAT_EQ(d.gauge(), 1);
    hold(d, {-40, -10});
    EXPECT_EQ(cue.state(), AimCue::State::Full);
    EXPECT_EQ(cue.caption->text(), "FULL");
    EXPECT_EQ(letGo(d), "");
}

}  // namespace
