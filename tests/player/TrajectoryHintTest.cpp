// The aiming dots: drawn while a draw that would shoot is held, they lie on the path the
// arrow then flies, shot for real in the first duel; they show in full in the first levels,
// fade over the next and are gone after, unless the setting keeps them on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/TrajectoryHint.h"
#include "services/Progress.h"
#include "support/DuelFixture.h"

namespace {

using duel::Duel;
using engine::PointerPhase;
using engine::Vec2;

TrajectoryHint& hintOf(Duel& d) {
    return *d.cs().gameObject().find("panelGamePlay/aimHint")->getComponent<TrajectoryHint>();
}

// Holds a drag of `drag` screen pixels from the middle of the screen, in six moves, and a
// few frames still.
void holdDraw(Duel& d, Vec2 drag) {
    const Vec2 from{static_cast<float>(d.rt.screenWidth()) * 0.6f,
                    static_cast<float>(d.rt.screenHeight()) * 0.5f};
    d.rt.queuePointer({PointerPhase::Down, 1, from});
    d.frame();
    for (int i = 1; i <= 6; ++i) {
        d.rt.queuePointer({PointerPhase::Move, 1, from + drag * (static_cast<float>(i) / 6)});
        d.frame();
    }
    d.frames(4);
}

void releaseDraw(Duel& d) {
    d.rt.queuePointer({PointerPhase::Up, 1, {0, 0}});
}

struct Draw {
    const char* name;
    Vec2 drag;  // screen pixels (the screen is 144 wide: 1 pixel is 5 canvas units)
};
void PrintTo(const Draw& c, std::ostream* os) {
    *os << c.name;
}

class HintOnThePath : public ::testing::TestWithParam<Draw> {};

TEST_P(HintOnThePath, TheDotsLieWhereTheArrowThenFlies) {
    Duel d;
    d.startShooting();
    ASSERT_FALSE(HasFatalFailure());
    holdDraw(d, GetParam().drag);
    TrajectoryHint& hint = hintOf(d);
    const std::vector<Vec2> dots = hint.shown();
    ASSERT_EQ(dots.size(), hint.dots.size()) << "no dots while a full draw is held";
    for (const engine::Image* dot : hint.dots) EXPECT_TRUE(dot->gameObject().activeInHierarchy());

    engine::GameObject& arrow = d.archer().rg2D->gameObject();
    const engine::Rigidbody& body = *d.archer().rg2D;
    releaseDraw(d);
    // One physics step per frame: the arrow's place after step n is read after frame n.
    std::vector<Vec2> flown;
    for (size_t n = 0; n < dots.size() * TrajectoryHint::kStepsPerDot; ++n) {
        d.frame();
        if (body.isKinematic() || !arrow.getComponent<Arrow>()->isMoving) break;  // it struck
        const engine::Vec3 p = arrow.position();
        flown.push_back({p.x, p.y});
    }
    ASSERT_GE(flown.size(), 4u * TrajectoryHint::kStepsPerDot) << "the arrow struck too soon";
    size_t compared = 0;
    for (size_t i = 0; i < dots.size(); ++i) {
        const size_t step = (i + 1) * TrajectoryHint::kStepsPerDot - 1;
        if (step >= flown.size()) break;
        EXPECT_NEAR(dots[i].x, flown[step].x, 1e-3f) << "dot " << i;
        EXPECT_NEAR(dots[i].y, flown[step].y, 1e-3f) << "dot " << i;
        ++compared;
    }
    EXPECT_GE(compared, 4u);
    d.frame();
    EXPECT_TRUE(hint.shown().empty()) << "the dots stay after the shot";
}

INSTANTIATE_TEST_SUITE_P(Draws, HintOnThePath,
                         ::testing::Values(Draw{"AFullDrawLow", {-38, -14}},
                                           Draw{"AFullDrawSteep", {-16, -40}},
                                           Draw{"AHalfDraw", {-18, -12}}),
                         [](const ::testing::TestParamInfo<Draw>& i) {
                             return std::string(i.param.name);
                         });

TEST(TrajectoryHintTest, FullInTheFirstLevelsFadingOverTheNextThenOffUnlessKeptOn) {
    struct Case {
        int level;
        bool keepOn;
        float opacity;
    };
    const Case cases[] = {{0, false, 1}, {2, false, 1},  {3, false, 2.0f / 3}, {4, false, 1.0f / 3},
                          {5, false, 0}, {40, false, 0}, {5, true, 1},         {40, true, 1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(TrajectoryHint::levelOpacity(c.level, c.keepOn), c.opacity, 1e-5f)
            << "level " << c.level << (c.keepOn ? ", kept on" : "");
    }
}

TEST(TrajectoryHintTest,
     NoDotsForAShortDrawWhileRefillingOrPastTheFadeAndTheSettingBringsThemBack) {
    Duel d;
    d.startShooting();
    ASSERT_FALSE(HasFatalFailure());
    TrajectoryHint& hint = hintOf(d);
    holdDraw(d, {-6, -2});  // 30 canvas units: too short to shoot
    EXPECT_TRUE(hint.shown().empty());
    releaseDraw(d);
    d.frames(15);  // past the idle wait: an arrow is nocked again

    GameController::instance->currentLevel = 7;
    holdDraw(d, {-38, -14});
    EXPECT_TRUE(hint.shown().empty()) << "dots past the levels that show them";
    releaseDraw(d);  // it shoots; the next arrow comes, the energy refills
    d.frames(60);
    Progress::write(d.rt.store(), Progress::aimGuide, 1);
    holdDraw(d, {-38, -14});
    EXPECT_EQ(hint.shown().size(), hint.dots.size()) << "the setting does not keep them on";
    releaseDraw(d);
    d.frame();
    // The gauge refills after the shot: a draw now would not shoot, and shows no dots.
    d.frames(15);
    holdDraw(d, {-38, -14});
    ASSERT_LT(d.gauge(), 1);
    EXPECT_TRUE(hint.shown().empty());
}

}  // namespace
