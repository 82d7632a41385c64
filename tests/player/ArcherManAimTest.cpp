// The player's aiming and shooting: the drag rule (side clamp, draw length, the two IK
// targets, the nocked arrows pulled back), the release rule, the shot's launch, the triple
// shot, fire arrows with their expiry in rain, and the bow statistics taken again.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "StageFixture.h"
#include "content/GameData.h"
#include "data/DataBow.h"
#include "data/Layers.h"
#include "engine/Animator.h"
#include "engine/LineRenderer.h"
#include "player/LineBow.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using stage::Stage;

// Only x and y are compared. A difference in z passes unnoticed, and `what` tells the several
// checks of one case apart in a failure message.
void expectNear(Vec3 got, Vec3 want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

// Where the nocked arrow points on screen: its drawn +x axis, mirroring included.
Vec2 drawnAxis(const GameObject& o) {
    // Going through the world matrix picks up a parent's negative scale, which the rotation alone
    // would not show. Normalizing takes the scale's size out again, so the shot test can multiply
    // the axis by a speed.
    return o.localToWorld().transformVector({1, 0}).normalized();
}

// The side clamp comes first and touches only x: aiming toward +x it keeps x at -30 or less,
// aiming the other way at 30 or more. The length is measured on the clamped drag and then capped,
// so {0, 100} counts as about 104.4, not 100, and {-300, -400}, 500 long, counts as 180.
TEST(ArcherManAim, ADragSetsTheDrawLengthTheTwoTargetsAndPullsTheArrowBack) {
    struct Case {
        const char* name;
        bool towardPlusX;  // the archer aims toward +x (drags must go left)
        Vec3 drag;         // p2 - p1, canvas units
        Vec3 kept;         // the drag after the side clamp
        float dist;
    };
    const float vertical = std::sqrt(30.0f * 30.0f + 100.0f * 100.0f);  // about 104.4
    const Case cases[] = {
        {"vertical drag, aiming right", true, {0, 100, 0}, {-30, 100, 0}, vertical},
        {"vertical drag, aiming left", false, {0, 100, 0}, {30, 100, 0}, vertical},
        {"drag to the wrong side is held at 30",
         true,
         {45, -60, 0},
         {-30, -60, 0},
         std::sqrt(30.0f * 30.0f + 60.0f * 60.0f)},
        {"drag to the wrong side, aiming left", false, {-80, 0, 0}, {30, 0, 0}, 30},
        {"plain drag down and back", true, {-120, -90, 0}, {-120, -90, 0}, 150},
        {"drag past the full draw counts as 180", true, {-300, -400, 0}, {-300, -400, 0}, 180},
        {"past the full draw, aiming left", false, {400, 300, 0}, {400, 300, 0}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        st.face(c.towardPlusX);
        st.seconds(0.3f);  // the idle sequence nocks the first arrow
        ArcherMan& a = st.archer();
        ASSERT_TRUE(a.rg2D);
        // Both bones are read before the drag, and no frame runs until the checks are done, so the
        // IK has not yet moved them away from the positions the targets are measured from.
        const Vec3 elbow = a.boneKhuutay->position();
        const Vec3 bowBone = a.boneBow->position();
        st.aim(c.drag, {120, -260, 0});  // only the offset between the markers counts

        EXPECT_NEAR(a.dist, c.dist, 1e-3f);
        // Only the direction of the kept drag is used here; its length may exceed 180, so the
        // capped c.dist scales the offsets instead.
        const Vec3 u = c.kept * (1.0f / c.kept.length());
        // The aiming target lies opposite the drag and the hand target along it. For {-120, -90}
        // the length is 150 and u is (-0.8, -0.6), so the aiming target is the elbow plus (12, 9)
        // and the hand target is the bow bone plus (-0.6, -0.45).
        expectNear(a.ik01->position(), elbow - u * (c.dist * 0.1f), 1e-4f, "aiming target");
        expectNear(a.ik00->position(), bowBone + u * (c.dist * 0.005f), 1e-4f, "hand target");
        // With the hands 0.9 apart the arrow sits at its parent's origin; each further unit
        // between them shifts it by one along the parent's x axis.
        const float m = distance(a.posLHand->position(), a.posRHand->position()) - 0.9f;
        const GameObject& arrow = a.rg2D->gameObject();
        EXPECT_EQ(arrow.parent(), a.posLHand);
        expectNear(arrow.localPosition(), {m, 0, 0}, 1e-5f, "arrow pulled back");
        // The third point is the bend in the drawn string; a release brings the count back to 2.
        EXPECT_EQ(a.lineBow->gameObject().getComponent<engine::LineRenderer>()->positionCount(), 3);
    }
}

TEST(ArcherManAim, TheBowTurnsAwayFromTheDragAndTheStringComesBackToTheHand) {
    for (const bool towardPlusX : {true, false}) {
        SCOPED_TRACE(towardPlusX ? "aiming right" : "aiming left");
        Stage st;
        st.face(towardPlusX);
        st.seconds(0.3f);
        const float side = towardPlusX ? 1.0f : -1.0f;
        // A full draw down and back at 35 degrees, held: the IK moves the arms in each
        // frame, each drag event pulls the arrow back to where the hand is now.
        const float r = 35 * engine::kDeg2Rad;
        // At 35 degrees this is about 147 sideways and 103 down, exactly 180 long and well past
        // the 30 of the side clamp, so neither the clamp nor the cap alters the direction.
        const Vec3 drag{-side * 180 * std::cos(r), -180 * std::sin(r), 0};
        for (int i = 0; i < 4; ++i) {
            st.aim(drag);
            st.frame();
        }
        // The last frame moved the hands after the last drag event. Without one more event the
        // arrow would still be placed for the hands' earlier position, and the nock check below
        // could miss.
        st.aim(drag);
        const Vec2 axis = drawnAxis(st.archer().rg2D->gameObject());
        // Multiplying by side lets one bound serve both facings. The opposite of the drag is about
        // (0.82, 0.57), so 0.6 and 0.3 leave room for the arms not reaching it exactly.
        EXPECT_GT(axis.x * side, 0.6f) << "points away from the drag";
        EXPECT_GT(axis.y, 0.3f) << "and up";
        // The nock sits on the drawing hand, where the string is pulled to.
        const Vec3 nock = st.archer().rg2D->gameObject().child(0)->position();
        EXPECT_LT(distance(nock, st.archer().posRHand->position()), 0.01f);
    }
}

// The second drag differs in direction and length, about 173 after the clamp against 112, so an
// update of any of the three values would show. No frame runs between the readings, which is why
// they can be compared exactly.
TEST(ArcherManAim, ADragWhileTheGaugeRefillsChangesNothing) {
    Stage st;
    st.face(true);
    st.seconds(0.3f);
    ArcherMan& a = st.archer();
    st.aim({-100, -50, 0});
    const float dist = a.dist;
    const Vec3 target = a.ik01->position();
    const Vec3 arrowAt = a.rg2D->gameObject().localPosition();
    st.cs().imgFillProcess->fillAmount = 0.5f;
    st.aim({-20, 170, 0});
    EXPECT_EQ(a.dist, dist);
    EXPECT_EQ(a.ik01->position(), target);
    EXPECT_EQ(a.rg2D->gameObject().localPosition(), arrowAt);
}

// The limit of 50 is strict, and all three conditions must hold together. Each refused case breaks
// just one of them.
TEST(ArcherManAim, AReleaseShootsOnlyPastFiftyWithTheMarkerShownAndTheGaugeFull) {
    struct Case {
        const char* name;
        bool towardPlusX;
        Vec3 drag;
        float gaugeAtRelease;
        bool dragShown;  // p2 still shown at the release
        bool shoots;
    };
    const Case cases[] = {
        {"a draw of exactly 50 does not shoot", true, {-50, 0, 0}, 1, true, false},
        {"a draw of 50.1 shoots", true, {-50.1f, 0, 0}, 1, true, true},
        {"50.1 aiming left", false, {50.1f, 0, 0}, 1, true, true},
        {"full draw", true, {-150, -100, 0}, 1, true, true},
        {"full draw aiming left", false, {150, -100, 0}, 1, true, true},
        {"gauge not quite full", true, {-150, -100, 0}, 0.99f, true, false},
        {"no drag since the last release", true, {-150, -100, 0}, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        st.face(c.towardPlusX);
        st.seconds(0.3f);
        ArcherMan& a = st.archer();
        st.aim(c.drag);
        st.frames(2);
        // The arrow, its axis and the draw length are taken before the release, because a shot
        // empties a.rg2D and leaves no way to reach the arrow through the archer.
        GameObject& arrow = a.rg2D->gameObject();
        const Vec2 axis = drawnAxis(arrow);
        const float dist = a.dist;
        // The gauge is lowered only after the drag. Lowered earlier, it would make the drag itself
        // have no effect, and the case would no longer test the release.
        st.cs().imgFillProcess->fillAmount = c.gaugeAtRelease;
        if (!c.dragShown) st.cs().p2->setActive(false);
        st.release();

        // Every release puts the markers away and straightens the string.
        EXPECT_FALSE(st.cs().p1->activeSelf());
        EXPECT_FALSE(st.cs().p2->activeSelf());
        EXPECT_EQ(a.lineBow->gameObject().getComponent<engine::LineRenderer>()->positionCount(), 2);
        // The launch force acts in a physics step, so the velocity can be read only after a frame.
        st.frame();
        if (!c.shoots) {
            EXPECT_EQ(&a.rg2D->gameObject(), &arrow) << "the arrow stays in the hand";
            EXPECT_TRUE(a.rg2D->isKinematic());
            EXPECT_EQ(st.cs().imgFillProcess->fillAmount, c.gaugeAtRelease) << "no refill";
            continue;
        }
        EXPECT_FALSE(a.rg2D);
        EXPECT_EQ(arrow.parent(), nullptr);
        EXPECT_EQ(arrow.layer(), Layers::Arrow);
        // Root and child 0 are checked separately, since each object has a layer of its own.
        EXPECT_EQ(arrow.child(0)->layer(), Layers::Arrow);
        const auto& body = *arrow.getComponent<engine::Rigidbody>();
        EXPECT_FALSE(body.isKinematic());
        EXPECT_TRUE(arrow.getComponent<Arrow>()->isMoving);
        EXPECT_EQ(arrow.getComponent<Arrow>()->damage, a.atk);
        // One step of force dist / 4 along where the arrow pointed, plus gravity.
        const Vec2 want = axis * (dist * 0.25f * stage::kStep / Arrow::kFlightMass) +
                          Vec2{0, st.gravityY() * stage::kStep};
        EXPECT_NEAR(body.velocity().x, want.x, 2e-3f);
        EXPECT_NEAR(body.velocity().y, want.y, 2e-3f);
        EXPECT_LT(st.cs().imgFillProcess->fillAmount, 0.1f) << "the gauge drops";
        // The next arrow comes 0.2 seconds after the release.
        st.frames(8);
        // Nine frames after the release the hand is still empty and after eleven it is filled,
        // which brackets the delay.
        EXPECT_FALSE(a.rg2D);
        st.frames(2);
        ASSERT_TRUE(a.rg2D);
        EXPECT_NE(&a.rg2D->gameObject(), &arrow);
    }
}

// The drag of 400 is capped at 180, which gives a force of 180 / 4 = 45. For 15 units per second,
// kStep / kFlightMass must come to one third, so changing either one changes the speed of every
// shot.
TEST(ArcherManAim, AFullDrawLeavesAtFifteenUnitsPerSecond) {
    Stage st;
    st.face(true);
    st.seconds(0.3f);
    st.aim({-400, 0, 0});
    st.frames(2);
    GameObject& arrow = st.archer().rg2D->gameObject();
    st.release();
    st.frame();
    // The frame has already added one step of gravity; it is taken off to leave the launch speed
    // alone.
    const Vec2 v =
        arrow.getComponent<engine::Rigidbody>()->velocity() - Vec2{0, st.gravityY() * stage::kStep};
    EXPECT_NEAR(v.length(), 15, 1e-3f);
}

TEST(ArcherManAim, TripleShotKeepsTheNockedArrowAndFansTwoMore) {
    Stage st;
    st.face(true);
    st.seconds(0.3f);
    ArcherMan& a = st.archer();
    // The nocked arrow's identity, scale and rotation are recorded first, to show that filling the
    // two extra slots neither replaces nor alters it.
    GameObject& main = a.rg2D->gameObject();
    const Vec3 scale = main.localScale();
    const float rot = main.localRotation();
    a.prepareTripleArrow();
    EXPECT_TRUE(a.haveTripleArrow);
    EXPECT_EQ(&a.rg2D->gameObject(), &main);
    EXPECT_EQ(main.localScale(), scale);
    EXPECT_EQ(main.localRotation(), rot);
    ASSERT_TRUE(a.rg2DEx[0] && a.rg2DEx[1]);
    EXPECT_EQ(a.rg2DEx[0]->gameObject().parent(), a.posLHand2);
    EXPECT_EQ(a.rg2DEx[1]->gameObject().parent(), a.posLHand3);
    for (const auto& extra : a.rg2DEx) {
        EXPECT_TRUE(extra->isKinematic());
        EXPECT_EQ(extra->gameObject().layer(), Layers::Coin);
        EXPECT_EQ(extra->gameObject().localScale(), (Vec3{1, 1, 1}));
    }
    // Again: every slot is full, nothing more is nocked.
    GameObject* extra0 = &a.rg2DEx[0]->gameObject();
    a.prepareTripleArrow();
    EXPECT_EQ(&a.rg2DEx[0]->gameObject(), extra0);

    // The drag pulls all three back; the shot sends them off a few degrees apart.
    st.aim({-150, -100, 0});
    // One pull, measured from posLHand, applies to all three arrows, although the extras hang from
    // posLHand2 and posLHand3.
    const float m = distance(a.posLHand->position(), a.posRHand->position()) - 0.9f;
    for (const auto& extra : a.rg2DEx) {
        expectNear(extra->gameObject().localPosition(), {m, 0, 0}, 1e-5f, "extra pulled");
    }
    // The bodies are collected before the release because it empties all three slots.
    engine::Rigidbody* bodies[3] = {a.rg2D.get(), a.rg2DEx[0].get(), a.rg2DEx[1].get()};
    st.frames(2);
    st.release();
    EXPECT_FALSE(a.haveTripleArrow);
    EXPECT_FALSE(a.rg2D || a.rg2DEx[0] || a.rg2DEx[1]);
    st.frame();
    const Vec2 g{0, st.gravityY() * stage::kStep};
    // The angles are compared after removing gravity, which would bend all three paths downward.
    // The shot goes up and to the right, far from the half turn where an angle jumps, so plain
    // subtraction is enough.
    const float mid = engine::angleOf(bodies[0]->velocity() - g);
    const float up = engine::angleOf(bodies[1]->velocity() - g) - mid;
    const float down = engine::angleOf(bodies[2]->velocity() - g) - mid;
    EXPECT_NEAR(std::fabs(up), 5, 0.5f);
    EXPECT_NEAR(std::fabs(down), 5, 0.5f);
    // The product is negative only when the two differences have opposite signs; the size checks
    // alone would pass with both extras on the same side.
    EXPECT_LT(up * down, 0) << "one each side";
    for (auto* b : bodies) {
        EXPECT_NEAR((b->velocity() - g).length(), bodies[0]->velocity().length(), 0.3f);
        EXPECT_TRUE(b->gameObject().getComponent<Arrow>()->isMoving);
    }
}

// An empty slot gives null, so a caller must know that an arrow is nocked before dereferencing the
// result.
Arrow* arrowIn(const engine::Weak<engine::Rigidbody>& slot) {
    return slot ? slot->gameObject().getComponent<Arrow>() : nullptr;
}

// Extra damage and visible flame must agree; either one alone does not count as burning.
bool burning(const Arrow& a) {
    return a.firedamage == Arrow::kFireDamage && a.particleFire->activeSelf();
}

// The order matters: fire is applied to what is nocked at the time of the call, and the two extras
// arrive after it.
TEST(ArcherManAim, FireThenTripleLightsOnlyTheMainArrow) {
    Stage st;
    st.seconds(0.3f);
    ArcherMan& a = st.archer();
    a.setFireArrow();
    a.prepareTripleArrow();
    EXPECT_TRUE(a.isFiring);
    EXPECT_TRUE(burning(*arrowIn(a.rg2D)));
    for (const auto& extra : a.rg2DEx) {
        EXPECT_EQ(arrowIn(extra)->firedamage, 0);
        EXPECT_FALSE(arrowIn(extra)->particleFire->activeSelf());
    }
}

// No time has passed on the new stage, so the idle sequence has not nocked an arrow yet. The flag
// is set all the same and stays set until a shot, here with a draw of about 162.
TEST(ArcherManAim, FireWithNothingNockedLightsNothingAndTheNextShotClearsIt) {
    Stage st;
    ArcherMan& a = st.archer();
    ASSERT_FALSE(a.rg2D);
    a.setFireArrow();
    EXPECT_TRUE(a.isFiring);
    st.seconds(0.3f);
    ASSERT_TRUE(a.rg2D);
    EXPECT_EQ(arrowIn(a.rg2D)->firedamage, 0) << "arrows nocked later are not lit";
    st.face(true);
    st.aim({-150, -60, 0});
    st.release();
    EXPECT_FALSE(a.isFiring);
}

TEST(ArcherManAim, InRainTheFireGoesOutAfterTwoSecondsOnlyOnArrowsStillInTheHand) {
    struct Case {
        const char* name;
        bool raining;
        bool shootFirst;
    };
    const Case cases[] = {
        {"dry: the nocked arrow keeps burning", false, false},
        {"rain: the nocked arrow goes out", true, false},
        {"rain: an arrow already shot burns on", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        GameController gc;
        gc.isRaining = c.raining;
        // The controller is a local object, so the static pointer must be cleared at the end of
        // each pass, before gc is destroyed, or later code would follow a dangling pointer.
        GameController::instance = &gc;
        st.face(true);
        st.seconds(0.3f);
        ArcherMan& a = st.archer();
        // The arrow is kept by pointer because the shot empties the slot, while its flame must
        // still be watched.
        Arrow* lit = arrowIn(a.rg2D);
        a.setFireArrow();
        if (c.shootFirst) {
            st.aim({-170, -20, 0});
            st.release();
        }
        st.seconds(1.9f);
        // Checks at 1.9 and 2.1 seconds bracket the two seconds; until then even a nocked arrow in
        // rain burns.
        EXPECT_TRUE(burning(*lit));
        st.seconds(0.2f);
        const bool goesOut = c.raining && !c.shootFirst;
        EXPECT_EQ(burning(*lit), !goesOut);
        if (goesOut) {
            EXPECT_EQ(lit->firedamage, 0);
        }
        // The archer's flag ends with either the shot or the rain, so only the dry, unshot case
        // keeps it. The arrow already shot burns on although the flag is down.
        EXPECT_EQ(a.isFiring, !c.raining && !c.shootFirst);
        GameController::instance = nullptr;
    }
}

TEST(ArcherManAim, ANewBowChangesAttackAndDefenceButNotFullHealth) {
    Stage st;
    st.seconds(0.3f);
    ArcherMan& a = st.archer();
    DataBow& bows = content::dataBow(st.rt);
    // With at least two bows, the last one can differ from the current one.
    ASSERT_GE(bows.arrInfoBow.size(), 2u);
    const int before = bows.currentBow;
    const int hp0 = a.hp0;
    bows.currentBow = static_cast<int>(bows.arrInfoBow.size()) - 1;
    const BowInfo& bow = bows.arrInfoBow.back();
    a.updateNewInfo();
    EXPECT_EQ(a.atk, bow.atk);
    EXPECT_EQ(a.def, bow.def);
    EXPECT_EQ(a.hp0, hp0);
    // The index goes back before the shot, so the damage checked below has to come from the attack
    // the archer took in updateNewInfo.
    bows.currentBow = before;
    // The next arrow shot carries the new attack.
    st.face(true);
    // This arrow was nocked before the bow changed, so its damage cannot be fixed at nocking.
    GameObject& arrow = a.rg2D->gameObject();
    st.aim({-150, -60, 0});
    st.release();
    EXPECT_EQ(arrow.getComponent<Arrow>()->damage, bow.atk);
}

}  // namespace
