// A drag that the touch pad stops hearing halfway: the three ways the game switches the pad
// off while a finger is still down (the enemy falls, the archer dies, the move to the next
// ramp begins). Each one must end the drag: markers put away, the string slack, no shot, not
// then and not when the finger is finally lifted.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/LineRenderer.h"
#include "player/LineBow.h"
#include "support/DuelFixture.h"

namespace {

using duel::Duel;
using engine::PointerPhase;
using engine::Vec2;

// Arrows of the player's in flight.
int flyingArrows(Duel& d) {
    int n = 0;
    for (engine::GameObject* o : d.rt.activeScene().allObjects()) {
        const Arrow* a = o->getComponent<Arrow>();
        if (a && o->activeInHierarchy() && a->isMoving) ++n;
    }
    return n;
}

struct Cause {
    const char* name;
    std::function<void(Duel&)> happen;
};
void PrintTo(const Cause& c, std::ostream* os) {
    *os << c.name;
}

class PadOffMidDrag : public ::testing::TestWithParam<Cause> {};

TEST_P(PadOffMidDrag, EndsTheDragWithNothingLeftOnScreenAndNoShot) {
    Duel d;
    d.startShooting();
    ASSERT_FALSE(HasFatalFailure());
    const int w = d.rt.screenWidth(), h = d.rt.screenHeight();
    // A full draw held down: back and down from the middle of the screen.
    const Vec2 from{static_cast<float>(w) * 0.7f, static_cast<float>(h) * 0.5f};
    const Vec2 to = from + Vec2{-static_cast<float>(w) * 0.4f, -static_cast<float>(h) * 0.1f};
    d.rt.queuePointer({PointerPhase::Down, 1, from});
    d.frame();
    for (int i = 1; i <= 6; ++i) {
        d.rt.queuePointer(
            {PointerPhase::Move, 1, from + (to - from) * (static_cast<float>(i) / 6)});
        d.frame();
    }
    ASSERT_TRUE(d.cs().p1->activeSelf() && d.cs().p2->activeSelf()) << "the drag never showed";
    ASSERT_EQ(
        d.archer().lineBow->gameObject().getComponent<engine::LineRenderer>()->positionCount(), 3);
    ASSERT_GT(d.archer().dist, ArcherMan::kMinShotDraw);

    GetParam().happen(d);
    const bool padOff = d.runFramesUntil(
        [&] { return !TouchPad::Instance->gameObject().activeInHierarchy(); }, 200);
    ASSERT_TRUE(padOff) << "the pad was never switched off";
    d.frames(3);

    EXPECT_FALSE(TouchPad::Instance->touched);
    EXPECT_FALSE(d.cs().p1->activeSelf()) << "the touch ring stays on screen";
    EXPECT_FALSE(d.cs().p2->activeSelf()) << "the drag dot and its line stay on screen";
    EXPECT_EQ(
        d.archer().lineBow->gameObject().getComponent<engine::LineRenderer>()->positionCount(), 2)
        << "the string stays drawn";
    EXPECT_EQ(flyingArrows(d), 0);
    EXPECT_FLOAT_EQ(d.gauge(), 1) << "a refill started: the game took it for a shot";

    // The finger moves on and is lifted at last: still nothing.
    d.rt.queuePointer({PointerPhase::Move, 1, to + Vec2{-3, -3}});
    d.frame();
    d.rt.queuePointer({PointerPhase::Up, 1, to});
    d.frames(2);
    EXPECT_FALSE(d.cs().p1->activeSelf());
    EXPECT_FALSE(d.cs().p2->activeSelf());
    EXPECT_EQ(flyingArrows(d), 0);
    EXPECT_FLOAT_EQ(d.gauge(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, PadOffMidDrag,
    ::testing::Values(Cause{"TheEnemyFalls",
                            [](Duel& d) {
                                Enemy* e = d.enemy();
                                ASSERT_NE(e, nullptr);
                                e->takeDamage({5, 0, 0}, e->hp + 1000);
                            }},
                      Cause{"TheArcherDies",
                            [](Duel& d) {
                                d.archer().takeDamage({-5, 0}, 100000);
                            }},
                      Cause{"TheMoveToTheNextRamp",
                            [](Duel& /*d*/) { GameController::instance->genPosRandom(); }}),
    [](const ::testing::TestParamInfo<Cause>& i) { return std::string(i.param.name); });

}  // namespace
