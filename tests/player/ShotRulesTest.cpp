// The rules of a drawn shot that the campaign's archer and both archers of the two-player
// duel share: a drag's draw keeps to the side away from the aim and is held between 1 and
// the full draw; a release shoots only when the drag shows, is past the shortest draw and
// the gauge is full; the force follows the draw and carries the facing in its sign.

#include <gtest/gtest.h>

#include <cmath>

#include "player/ShotRules.h"

namespace {

using engine::Vec3;

TEST(ShotRules, ADragBecomesADrawAwayFromTheAim) {
    struct Case {
        Vec3 drag;
        bool aimsLeft;
        Vec3 dir;
        float length;
    };
    const float s = 1 / std::sqrt(2.0f);
    const Case cases[] = {
        {{-100, 0, 0}, false, {-1, 0, 0}, 100},      // straight back, aiming right
        {{-300, -300, 0}, false, {-s, -s, 0}, 180},  // held at the full draw
        {{100, 50, 0},
         false,
         {-30 / std::hypot(30.0f, 50.0f), 50 / std::hypot(30.0f, 50.0f), 0},
         std::hypot(30.0f, 50.0f)},  // the wrong side: pushed to -30
        {{-100, 0, 0}, true, {30 / std::hypot(30.0f, 0.0f), 0, 0}, 30},  // aiming left: +30
        {{120, -160, 0}, true, {0.6f, -0.8f, 0}, 180},                   // 200 long: the full draw
        {{0.2f, 0, 7}, true, {1, 0, 0}, 30},                             // depth is ignored
    };
    for (const Case& c : cases) {
        const shot::Draw d = shot::drawOf(c.drag, c.aimsLeft);
        const auto at = " case " + std::to_string(&c - cases);
        EXPECT_NEAR(d.length, c.length, 1e-3) << at;
        EXPECT_NEAR(d.dir.x, c.dir.x, 1e-4) << at;
        EXPECT_NEAR(d.dir.y, c.dir.y, 1e-4) << at;
        EXPECT_EQ(d.dir.z, 0) << at;
    }
}

TEST(ShotRules, AReleaseShootsOnlyAShownLongEnoughDrawWithAFullGauge) {
    struct Case {
        bool shown;
        float draw;
        bool gaugeFull;
        bool shoots;
    };
    const Case cases[] = {
        {true, 180, true, true},   {true, 50.5f, true, true}, {true, 50, true, false},
        {false, 180, true, false}, {true, 180, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shot::releaseShoots(c.shown, c.draw, c.gaugeFull), c.shoots)
            << "case " << (&c - cases);
    }
}

TEST(ShotRules, TheForceFollowsTheDrawAndTheFacing) {
    EXPECT_FLOAT_EQ(shot::amplier(180, 1), 45);
    EXPECT_FLOAT_EQ(shot::amplier(180, -1), -45);
    EXPECT_FLOAT_EQ(shot::amplier(100, 1), 25);
}

}  // namespace
