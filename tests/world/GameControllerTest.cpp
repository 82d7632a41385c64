/*
 * Drives the level controller through a small hand-built world and checks what it leaves in the
 * scene, the store and its own public fields. A test fills in the level data and the saved
 * progress first, because building the controller reads both, and then takes the controller from
 * build() or, with the ramp stack already standing, from start(). From there genPosRandom() is the
 * motor: it retires the lowest ramp, counts the segment and places the duel, while genNewRamp()
 * adds a ramp on top and clears retired ones far below the camera. Delays and movement pass only
 * when the test runs frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "WorldFixture.h"
#include "data/Layers.h"
#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Store.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "services/Progress.h"
#include "world/GenRamp2.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using worldtest::World;

// Half the length of a ramp before it is tilted, the same 7.68 that the ramp tests pass as the
// width. The full length of 15.36 is the run that a rise is measured against.
constexpr float kHalf = 7.68f;

// Reads the red channel alone, which is enough because a ramp's tint is a grey with three equal
// channels.
float tintOf(const GameObject& ramp) {
    return ramp.child(0)->getComponent<engine::MeshRenderer>()->material.color.r;
}

bool colliderOn(const GameObject& ramp) {
    return ramp.getComponent<engine::Collider>()->enabled();
}

// The rise b of a ramp, read back from its tilt: tan(theta) = b / (2 x 7.68).
float riseOf(const GameObject& ramp) {
    // Taking the absolute angle drops the turning direction, so mirrored and plain ramps give the
    // same rise. A tilt of 9.244 degrees has a tangent of about 0.1628, and times 15.36 that is a
    // rise of 2.5.
    return std::tan(std::fabs(ramp.localRotation()) * engine::kDeg2Rad) * 2 * kHalf;
}

// ---- level choice ----

TEST(GameControllerLevel, ChoosesTheSavedLevelClampedToTheDataAndCountsOnInTheCaption) {
    // One row of saved progress with what must follow from it. When saved is false nothing is
    // written at all, which is not the same as writing level 0.
    struct Case {
        const char* name;
        bool saved;
        int savedLevel;
        size_t expectedSegments;  // level i of the fixture has i + 1 segments
        const char* caption;
    };
    // The last row separates the two uses of the number. With five levels in the data, a saved 7
    // plays index 4, which has 5 segments, while the caption counts on to "Level 8".
    const Case cases[] = {
        {"fresh install", false, 0, 1, "Level 1"},
        {"saved inside the data", true, 2, 3, "Level 3"},
        {"saved on the last level", true, 4, 5, "Level 5"},
        {"saved past the data", true, 7, 5, "Level 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.data = worldtest::levelsOfGrowingLength(5);
        // The write has to come before build(), since the level is already chosen when build()
        // returns.
        if (c.saved) Progress::write(w.rt.store(), Progress::level, c.savedLevel);
        GameController& gc = w.build();
        EXPECT_EQ(gc.level.arrRamps.size(), c.expectedSegments);
        // The stored number is kept unclamped; only the choice of level data is clamped. Clamping
        // currentLevel too would throw away the player's progress past the data.
        EXPECT_EQ(gc.currentLevel, c.saved ? c.savedLevel : 0);
        EXPECT_EQ(gc.levelCaption(), c.caption);
        EXPECT_EQ(GameController::instance, &gc);
    }
}

TEST(GameControllerLevel, BoosterCountsComeFromTheStoreWithOneOfEachOnAFreshInstall) {
    {
        // The inner block ends this World before the next one is made, so two controllers never
        // compete for the static GameController::instance.
        World w;
        GameController& gc = w.build();
        EXPECT_EQ(gc.numTripleArrow, 1);
        EXPECT_EQ(gc.numFirer, 1);
        EXPECT_EQ(gc.numShield, 1);
        EXPECT_EQ(gc.numPlusHP, 1);
        EXPECT_EQ(gc.numEnemyKilled, 0);
    }
    World w;
    Progress::write(w.rt.store(), Progress::tripleArrow, 4);
    // A stored 0 must stay 0. Treating it as a missing entry would hand out the fresh-install
    // booster again after the player had used it up.
    Progress::write(w.rt.store(), Progress::firer, 0);
    Progress::write(w.rt.store(), Progress::shield, 7);
    Progress::write(w.rt.store(), Progress::plusHP, 2);
    GameController& gc = w.build();
    EXPECT_EQ(gc.numTripleArrow, 4);
    EXPECT_EQ(gc.numFirer, 0);
    EXPECT_EQ(gc.numShield, 7);
    EXPECT_EQ(gc.numPlusHP, 2);
}

TEST(GameControllerLevel, NextLevelCountsOnPastTheDataAndSavesAtOnce) {
    World w;
    w.data = worldtest::levelsOfGrowingLength(2);
    // Index 1 is the last of the two levels, so nextLevel() steps to 2, which has no data of its
    // own, and the caption still becomes "Level 3".
    Progress::write(w.rt.store(), Progress::level, 1);
    GameController& gc = w.start();
    gc.nextLevel();
    EXPECT_EQ(gc.currentLevel, 2);
    EXPECT_EQ(gc.levelCaption(), "Level 3");
    EXPECT_EQ(Progress::read(w.rt.store(), Progress::level), 2);
    // No write may be left waiting: the new level has to be stored by the time nextLevel()
    // returns, not at some later flush.
    EXPECT_FALSE(w.rt.store().hasPendingWrites());
}

TEST(GameControllerLevel, FirstFrameStandsTheArcherOnTheLowestRampAndRunsTheGameClock) {
    World w;
    ArcherMan& archer = w.addArcher();
    // Stopping the clock beforehand makes the later check mean something: a time scale of 1 can
    // then only come from the controller's first frame.
    w.rt.time().setTimeScale(0);
    GameController& gc = w.build();
    w.frame();  // at time scale 0 the first-frame hooks still run
    ASSERT_EQ(gc.listRamp.size(), 6u);
    // The archer's start is taken from the centre of the lowest ramp plus 1.2, not from the
    // "Top/first" marker that later segments use.
    const Vec3 expected = gc.listRamp[0]->position() + Vec3{0, 1.2f, 0};
    EXPECT_FLOAT_EQ(archer.pos0.x, expected.x);
    EXPECT_FLOAT_EQ(archer.pos0.y, expected.y);
    EXPECT_FLOAT_EQ(w.rt.time().timeScale(), 1.0f);
    EXPECT_EQ(gc.indexSegmentOfCurrentLevel, 0);
    EXPECT_FALSE(gc.showedTut);
}

// ---- the ramp stack ----

TEST(GameControllerRamps, SixRampsZigzagUpwardsMirroredInTurnAtDepthFivePlusTheirIndex) {
    World w;
    GameController& gc = w.start();
    ASSERT_EQ(gc.listRamp.size(), 6u);
    // rampIndex counts the ramps made so far and is also the index of the next one, so it reads 6
    // once ramps 0 to 5 stand.
    EXPECT_EQ(gc.rampIndex, 6);
    float reference = -3.5f;  // lastPos before the first ramp
    for (size_t i = 0; i < gc.listRamp.size(); ++i) {
        SCOPED_TRACE("ramp " + std::to_string(i));
        const GameObject& r = *gc.listRamp[i];
        const bool odd = i % 2 == 1;
        // The depth grows with the index, so ramp 0 lies at 5 and ramp 5 at 10. Higher ramps are
        // therefore drawn behind lower ones as seen from a camera at z -10.
        EXPECT_FLOAT_EQ(r.position().z, static_cast<float>(i) + 5);
        EXPECT_FLOAT_EQ(r.position().x, 0);
        EXPECT_FLOAT_EQ(r.localScale().x, odd ? -1.0f : 1.0f);
        EXPECT_EQ(r.getComponent<GenRamp2>()->isLeftRight, odd);
        // Odd ramps turn counter-clockwise, even ones clockwise.
        EXPECT_EQ(r.localRotation() > 0, odd);
        // The rise is one of the eight steps 2.5, 3.1, ... 6.7.
        const float b = riseOf(r);
        // Undoes the formula rise = 2.5 + 0.6 x step. A rise of 4.9 gives (4.9 - 2.5) / 0.6 = 4.
        // The tolerance below absorbs the rounding from going through an angle and back.
        const float step = (b - 2.5f) / 0.6f;
        EXPECT_NEAR(step, std::round(step), 1e-3f);
        EXPECT_GE(std::round(step), 0);
        EXPECT_LE(std::round(step), 7);
        // The centre sits halfway up the ramp's rise; the reference climbs by the rise.
        EXPECT_NEAR(r.position().y, reference + b * 0.5f, 1e-3f);
        // With a first rise of 2.5, the centre sits at -3.5 + 1.25 = -2.25 and the reference moves
        // to -1, where the next ramp begins. After the last ramp it has to agree with lastPos.
        reference += b;
        // Ramps start out not solid on the default layer; they are switched on only at the end of
        // a duel by enableColliderRampBottom().
        EXPECT_FALSE(colliderOn(r));
        EXPECT_EQ(r.layer(), Layers::Default);
    }
    EXPECT_NEAR(gc.lastPos.y, reference, 1e-3f);
}

TEST(GameControllerRamps, TintsStepDownFromTheCurrentRampBeforeAndAfterATransition) {
    World w;
    w.data.levels = {worldtest::plainLevel(3)};
    GameController& gc = w.start();
    // With n ramps standing, ramp i gets the tint 1 - 2i/n. For six ramps, ramp 2 gets 1 - 4/6 =
    // 1/3, and from ramp 4 on the value is below zero, which is kept as it is.
    const float six[] = {1, 2.0f / 3, 1.0f / 3, 0, -1.0f / 3, -2.0f / 3};
    ASSERT_EQ(gc.listRamp.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("of six, ramp " + std::to_string(i));
        EXPECT_NEAR(tintOf(*gc.listRamp[i]), six[i], 1e-6f);
        // The decorations (children 3 onwards) carry the same tint.
        const GameObject& r = *gc.listRamp[i];
        // Children 0 to 2 are not decorations and need not have a sprite renderer, so the loop
        // begins at 3.
        for (size_t c = 3; c < r.childCount(); ++c) {
            EXPECT_EQ(r.child(c)->getComponent<engine::SpriteRenderer>()->material.color,
                      r.child(0)->getComponent<engine::MeshRenderer>()->material.color);
        }
    }
    // Moves on by one segment, which leaves five ramps. The whole row is tinted afresh for the new
    // count, so the former ramp 1 rises from 2/3 to 1.
    gc.genPosRandom();
    const float five[] = {1, 0.6f, 0.2f, -0.2f, -0.6f};
    ASSERT_EQ(gc.listRamp.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("of five, ramp " + std::to_string(i));
        EXPECT_NEAR(tintOf(*gc.listRamp[i]), five[i], 1e-6f);
    }
}

TEST(GameControllerRamps, ARetiredRampExactlySixteenBelowTheCameraStaysAndALowerOneIsPooled) {
    World w;
    GameController& gc = w.start();
    // The limit is the camera height less 16, here -12.75. A height of 3.25 has an exact float
    // form, so the kept ramp sits precisely on the limit and shows that the comparison is strict.
    w.cam->setPosition({0, 3.25f, -10});
    engine::ObjectPool& pool = w.scene().pool();
    GameObject& kept = pool.spawn(content::rampTemplate(), {0, 3.25f - 16, 20}, 0);
    GameObject& gone = pool.spawn(content::rampTemplate(), {0, 3.25f - 16.01f, 21}, 0);
    GameObject& high = pool.spawn(content::rampTemplate(), {0, 0, 22}, 0);
    gc.listRampRecycle = {&kept, &gone, &high};
    // Counted after the three spawns above, because a spawn may itself take an idle ramp out of
    // the pool.
    const size_t idleBefore = pool.idleCount(content::rampTemplate());

    // The ramp in the middle of the list goes while its neighbours stay, so the checks that follow
    // also cover the order of the remaining entries.
    gc.genNewRamp();

    ASSERT_EQ(gc.listRampRecycle.size(), 2u);
    EXPECT_EQ(gc.listRampRecycle[0], &kept);
    EXPECT_EQ(gc.listRampRecycle[1], &high);
    EXPECT_FALSE(gone.activeSelf());
    EXPECT_TRUE(kept.activeSelf());
    // The lowered ramp is still idle after the call, so the new ramp was fetched before the
    // clearing. It becomes available to the next call, not to this one.
    EXPECT_EQ(pool.idleCount(content::rampTemplate()), idleBefore + 1);
    // The pooled ramp is the next one spawned, back on the default layer and not solid.
    gone.setLayer(Layers::Ramp);
    gc.genNewRamp();
    EXPECT_EQ(gc.listRamp.back(), &gone);
    EXPECT_TRUE(gone.activeSelf());
    EXPECT_EQ(gone.layer(), Layers::Default);
    EXPECT_FALSE(colliderOn(gone));
    // rampIndex has already moved past the new ramp, hence the -1. After six ramps and two more
    // calls it is 8, and the ramp lies at 7 + 5 = 12.
    EXPECT_FLOAT_EQ(gone.position().z, static_cast<float>(gc.rampIndex - 1) + 5);
}

TEST(GameControllerRamps, EveryRetiredRampFarBelowGoesInOneCall) {
    World w;
    GameController& gc = w.start();
    engine::ObjectPool& pool = w.scene().pool();
    // Four ramps in a row, all to be removed, catch a loop that skips the entry after each one it
    // erases.
    for (int i = 0; i < 4; ++i) {
        gc.listRampRecycle.push_back(
            &pool.spawn(content::rampTemplate(), {0, -40.0f - static_cast<float>(i), 30}, 0));
    }
    gc.genNewRamp();
    EXPECT_TRUE(gc.listRampRecycle.empty());
}

// Height of `p` above the top surface of `ramp`, measured straight down.
float heightAboveSurface(const GameObject& ramp, Vec3 p) {
    // Both ends of the surface go through the ramp's own transform, so tilt and mirroring are
    // included. On a mirrored ramp the ends swap sides, which does no harm as the sign cancels in
    // the division below.
    const Vec3 a =
        ramp.transformPoint({-content::kRampSurfaceHalfLength, content::kRampSurface, 0});
    const Vec3 b = ramp.transformPoint({content::kRampSurfaceHalfLength, content::kRampSurface, 0});
    // The fraction of the way from a to b at the point's x. With ends at x -7 and 7 and heights 0
    // and 2, a point at x 3.5 gives t = 0.75 and a surface height of 1.5.
    const float t = (p.x - a.x) / (b.x - a.x);
    return p.y - (a.y + (b.y - a.y) * t);
}

TEST(GameControllerRamps, EveryStandingPointPutsAnArchersFeetOnTheSurface) {
    World w;
    w.data.levels = {worldtest::plainLevel(4)};
    ArcherMan& archer = w.addArcher();
    GameController& gc = w.start();
    const float h = content::kArcherRootHeight;
    // The start position comes from a different formula than the later standing points, so it is
    // checked on its own and against a tighter tolerance.
    EXPECT_NEAR(heightAboveSurface(*gc.listRamp[0], archer.pos0), h, 0.05f);
    ArcherMan::instance = nullptr;  // walk the segments without waiting for hops
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE("segment " + std::to_string(s + 1));
        gc.genPosRandom();
        const GameObject& ramp = *gc.listRamp[0];
        // Both stand inside the ramp's length, the player at the lower end.
        EXPECT_NEAR(heightAboveSurface(ramp, gc.posRandom), h, 0.3f);
        EXPECT_NEAR(heightAboveSurface(ramp, gc.posEnemy), h, 0.3f);
        EXPECT_LT(gc.posRandom.y, gc.posEnemy.y);
        // The two must stand far apart as well as inside the ramp; a pair bunched together on the
        // slope would pass the height checks alone.
        EXPECT_GT(std::fabs(gc.posRandom.x - gc.posEnemy.x), 10);
        EXPECT_LT(std::fabs(gc.posRandom.x), content::kRampSurfaceHalfLength);
        EXPECT_LT(std::fabs(gc.posEnemy.x), content::kRampSurfaceHalfLength);
    }
}

// ---- segments ----

TEST(GameControllerSegments, ALevelOfThreeSegmentsEndsInTheWinWithNoFourthHop) {
    World w;
    w.data.levels = {worldtest::plainLevel(3)};
    // Gives the middle segment another enemy type, so the placing and counting are not shown for
    // one type alone.
    w.data.levels[0].arrRamps[1].enemy = ENEMYTYPE::E4;
    TouchPad& pad = w.addTouchPad();
    GameController& gc = w.start();

    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE("segment " + std::to_string(s));
        gc.genPosRandom();
        EXPECT_EQ(gc.indexSegmentOfCurrentLevel, s);
        // Nothing removes the earlier enemies here, so the count in the scene equals the number of
        // segments begun.
        EXPECT_EQ(w.enemiesPlaced(), s);
        // genPosRandom() moves one ramp to the retired list and adds none, so the two lists
        // together keep holding six: 5 and 1, then 4 and 2, then 3 and 3.
        EXPECT_EQ(gc.listRamp.size(), static_cast<size_t>(6 - s));
        EXPECT_EQ(gc.listRampRecycle.size(), static_cast<size_t>(s));
        // There is no archer in this world, so no hop has to be waited for and the touch pad is
        // back before the call returns.
        EXPECT_TRUE(pad.gameObject().activeSelf());

        // The duel stands on the new current ramp: the player at its "Top/first", the
        // enemy at its "pad", mirrored when the ramp is.
        const GameObject& ramp = *gc.listRamp[0];
        const Vec3 first = ramp.find("Top/first")->position();
        EXPECT_FLOAT_EQ(gc.posRandom.x, first.x);
        EXPECT_FLOAT_EQ(gc.posRandom.y, first.y + 0.86f);
        // The player's depth is set to 0 whatever the ramp's depth is, while the enemy's depth
        // follows its ramp and lies one unit nearer.
        EXPECT_FLOAT_EQ(gc.posRandom.z, 0);
        const Vec3 padPos = ramp.find("pad")->position();
        EXPECT_FLOAT_EQ(gc.posEnemy.x, padPos.x);
        EXPECT_FLOAT_EQ(gc.posEnemy.y, padPos.y + 2.6f);
        EXPECT_FLOAT_EQ(gc.posEnemy.z, padPos.z - 1);
        const GameObject* e = w.lastEnemy();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->position(), gc.posEnemy);
        EXPECT_FLOAT_EQ(e->localScale().x, s % 2 == 1 ? -1.0f : 1.0f);  // ramp s is the current
    }

    // Copies, not references: they have to hold the state from before the extra calls for the
    // comparison to say anything.
    const auto ramps = gc.listRamp;
    const auto retired = gc.listRampRecycle;
    const Vec3 stand = gc.posRandom;
    // Two rounds, because a call after the last segment must change nothing however often it
    // comes.
    for (int extra = 0; extra < 2; ++extra) {
        gc.genPosRandom();  // the win screen, again and again
        EXPECT_EQ(gc.indexSegmentOfCurrentLevel, 3);
        EXPECT_EQ(w.enemiesPlaced(), 3);
        EXPECT_EQ(gc.listRamp, ramps);
        EXPECT_EQ(gc.listRampRecycle, retired);
        EXPECT_EQ(gc.posRandom, stand);
        EXPECT_TRUE(pad.gameObject().activeSelf());
    }
}

TEST(GameControllerSegments, WithThePlayerArcherTheSegmentWaitsForItsHop) {
    World w;
    w.data.levels = {worldtest::plainLevel(2)};
    TouchPad& pad = w.addTouchPad();
    // With an archer present the controller hands the move over to it and finishes the segment in
    // the callback. No frame is run here, so the hop cannot have ended.
    w.addArcher();
    GameController& gc = w.start();
    gc.genPosRandom();
    // The touch pad stays hidden and no enemy stands until the archer calls back.
    EXPECT_FALSE(pad.gameObject().activeSelf());
    EXPECT_EQ(w.enemiesPlaced(), 0);
    // The stack has already moved on although the duel is not placed yet: only the enemy and the
    // touch pad wait for the hop.
    EXPECT_EQ(gc.listRamp.size(), 5u);
}

TEST(GameControllerSegments, TheTutorialPanelShowsOnlyInTheFirstLevelAndOnlyForItsFirstSegment) {
    struct Case {
        int savedLevel;
        bool shownFirst;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{5, false}}) {
        SCOPED_TRACE("saved level " + std::to_string(c.savedLevel));
        World w;
        w.data = worldtest::levelsOfGrowingLength(3);
        // The first level of the growing data has a single segment, so the second call below would
        // be the win screen. Three segments make it a real second segment.
        w.data.levels[0] = worldtest::plainLevel(3);
        Progress::write(w.rt.store(), Progress::level, c.savedLevel);
        CanvasScript& screen = w.addScreen();
        GameObject& tut = w.scene().createObject("PanelTut");
        tut.setActive(false);
        screen.panelTut = &tut;
        GameController& gc = w.start();

        gc.genPosRandom();
        EXPECT_EQ(tut.activeSelf(), c.shownFirst);
        // Hidden by hand between the calls; otherwise a panel left over from the first segment
        // could not be told from one shown again in the second.
        tut.setActive(false);
        gc.genPosRandom();
        EXPECT_FALSE(tut.activeSelf());
    }
}

TEST(GameControllerSegments, AMissingObstacleTemplatePlacesNothingAndTheSegmentGoesOn) {
    World w;
    w.data.levels = {worldtest::plainLevel(3)};
    w.data.levels[0].arrRamps[0].chuongngaivat = CNV::XICH;
    w.data.levels[0].arrRamps[1].chuongngaivat = CNV::XICH;
    // Counts how often the template is built. It has to stay 0, which proves that a kind without a
    // template does not fall back to one that exists.
    int built = 0;
    const engine::Template saw{"Saw", [&built](engine::Scene& s) -> GameObject& {
                                   ++built;
                                   return s.createObject("Saw");
                               }};
    GameObject& gone = w.scene().createObject("EffectShowCNV");
    gone.setActive(false);
    GameController& gc = w.start([&](GameController& c) {
        // The list is indexed by kind less one, so a single entry serves kind 1 and the kind used
        // by this level lies past the end of the list.
        c.prefabChuongNgaiVat = {&saw};  // only kind 1 has a template
        c.goEffectShowCNV = &gone;
    });
    // The log counters are not tied to this World, so earlier tests may have raised them. Only the
    // difference is compared.
    const int64_t warningsBefore = engine::logCounters().warnings;
    gc.genPosRandom();
    gc.genPosRandom();
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(gc.goCurChuongNgaiVat);
    // Both segments still get their enemy, so the missing obstacle does not cut the placing short.
    EXPECT_EQ(w.enemiesPlaced(), 2);
    EXPECT_EQ(engine::logCounters().warnings - warningsBefore, 1) << "said once, not per segment";
}

TEST(GameControllerSegments, TheObstacleStandsMidwayAndGoesWithItsEffectAtTheNextSegment) {
    World w;
    w.data.levels = {worldtest::plainLevel(2)};
    w.data.levels[0].arrRamps[0].chuongngaivat = CNV::THANHGO;
    const engine::Template bar{
        "Bar", [](engine::Scene& s) -> GameObject& { return s.createObject("WoodenBar"); }};
    GameObject& gone = w.scene().createObject("EffectShowCNV");
    gone.setActive(false);
    GameController& gc = w.start([&](GameController& c) {
        // The obstacle kind of this level finds its template in the second slot. The null slots
        // around it show that nothing else is read for this segment.
        c.prefabChuongNgaiVat = {nullptr, &bar, nullptr, nullptr};
        c.goEffectShowCNV = &gone;
    });
    gc.genPosRandom();
    // The raw pointer is kept because the controller's own handle is empty after the next call,
    // while the object itself lives on until a frame has run.
    GameObject* obstacle = gc.goCurChuongNgaiVat.get();
    ASSERT_NE(obstacle, nullptr);
    // The midpoint between the fighters. Both are read before the next segment moves them, and the
    // same point is used again for the removal effect.
    const Vec3 mid = (gc.posEnemy + gc.posRandom) * 0.5f;
    EXPECT_FLOAT_EQ(obstacle->position().x, mid.x);
    EXPECT_FLOAT_EQ(obstacle->position().y, mid.y);
    EXPECT_FALSE(gone.activeSelf());  // hidden again when the segment is placed

    w.addArcher();  // hold the next segment at its hop, to see the removal effect
    gc.genPosRandom();
    // Destruction is only marked at this point, which is why the pointer may still be read.
    EXPECT_TRUE(obstacle->destroyPending());
    EXPECT_FALSE(gc.goCurChuongNgaiVat);
    EXPECT_TRUE(gone.activeSelf());
    EXPECT_FLOAT_EQ(gone.position().x, mid.x);
    EXPECT_FLOAT_EQ(gone.position().y, mid.y);
    w.frame();  // let the destroy happen before the runtime goes
}

TEST(GameControllerSegments, StopAllEnemyDestroysEveryObjectTaggedEnemy) {
    World w;
    w.data.levels = {worldtest::plainLevel(3)};
    GameController& gc = w.start();
    gc.genPosRandom();
    gc.genPosRandom();
    GameObject& hidden = w.scene().createObject("HiddenEnemy");
    hidden.setTag("Enemy");
    hidden.setActive(false);
    // Carries no tag, so it shows that the tag alone decides what is destroyed.
    GameObject& other = w.scene().createObject("Bystander");
    gc.stopAllEnemy();
    // The destroys take effect during a frame, so the counts below would still see the old enemies
    // without it.
    w.frame();
    EXPECT_EQ(w.enemiesPlaced(), 0);
    EXPECT_EQ(w.scene().findWithTag("Enemy"), nullptr);
    EXPECT_FALSE(other.destroyPending());
}

// ---- weather ----

TEST(GameControllerWeather, RainOnDrawsAbove80AndLeavesOnSecondDrawsAbove70) {
    // Enough segments for the values on both sides of each threshold to turn up, which the checks
    // after the loop insist on.
    constexpr int kSegments = 1000;
    World w;
    w.data.levels = {worldtest::plainLevel(kSegments)};
    GameObject& rainObj = w.scene().createObject("Rain");
    auto& rain = rainObj.addComponent<engine::ParticleSystem>();
    GameObject& leavesObj = w.scene().createObject("Leaves");
    auto& leaves = leavesObj.addComponent<engine::ParticleSystem>();
    GameController& gc = w.start([&](GameController& c) {
        c.rainEff = &rain;
        c.leavesEff = &leaves;
    });
    EXPECT_FALSE(rain.isPlaying());
    EXPECT_FALSE(leaves.isPlaying());

    std::set<int> firstDraws, secondDraws;
    int rainy = 0;
    for (int s = 0; s < kSegments; ++s) {
        // A copy of the generator yields the same numbers as the controller is about to draw,
        // without using any up. It is taken afresh on each pass, right before the call, so other
        // draws in between cannot put it out of step.
        engine::Random probe = w.rt.random();  // the driver's next draws
        const int r = probe.range(0, 100);
        const bool raining = r > 80;
        // The second number is drawn only when it does not rain. The -1 stands for no draw, and as
        // it is not above 70 the leaves are expected to be off in the rain.
        const int r2 = raining ? -1 : probe.range(0, 100);
        firstDraws.insert(r);
        secondDraws.insert(r2);
        rainy += raining ? 1 : 0;

        gc.genPosRandom();
        ASSERT_EQ(gc.isRaining, raining) << "draw " << r;
        ASSERT_EQ(rain.isPlaying(), raining) << "draw " << r;
        ASSERT_EQ(leaves.isPlaying(), r2 > 70) << "draws " << r << ", " << r2;
        // Keep the stack going: follow with the camera so old ramps go back to the pool.
        w.cam->setPosition({0, gc.posRandom.y + 3, -10});
        // Replaces the ramp that was just retired, so the stack is back at six before the next
        // pass and never runs out over the thousand segments.
        gc.genNewRamp();
    }
    // Both sides of both thresholds came up, and rain came about 19 times in 100.
    EXPECT_TRUE(firstDraws.count(80) && firstDraws.count(81));
    // Without the values right at the edges the run could not tell "above 70" from "70 or more".
    EXPECT_TRUE(secondDraws.count(70) && secondDraws.count(71));
    // The draws 81 to 99 are 19 values out of 100, so 190 rainy segments are expected of 1000,
    // give or take 50.
    EXPECT_NEAR(rainy, kSegments * 19 / 100, kSegments / 20);
}

TEST(GameControllerWeather, MissingEffectsAreSkipped) {
    World w;
    w.data.levels = {worldtest::plainLevel(30)};
    GameController& gc = w.start();
    // Thirty rounds let the weather draws come up on various sides of the thresholds, so the paths
    // that would start an effect are reached with no effect set.
    for (int s = 0; s < 30; ++s) {
        gc.genPosRandom();
        gc.genNewRamp();
    }
    EXPECT_EQ(gc.indexSegmentOfCurrentLevel, 30);
}

// ---- camera ----

TEST(GameControllerCamera, TheRiseDoesNothingWhenTheCameraIsAlreadyHighEnough) {
    // Exactly 3 above the next standing point, then well above it.
    for (float above : {3.0f, 9.0f}) {
        SCOPED_TRACE(above);
        World w;
        w.data.levels = {worldtest::plainLevel(2)};
        GameController& gc = w.start();
        // The next duel stands on ramp 1, because the call below retires ramp 0. Its standing
        // height is worked out beforehand with the same 0.86 that the controller adds.
        const float stand = gc.listRamp[1]->find("Top/first")->position().y + 0.86f;
        w.cam->setPosition({0.5f, stand + above, -10});
        gc.genPosRandom();
        // A rise would be spread over frames, so a whole second has to pass before an unmoved
        // camera means anything.
        w.run(1.0f);
        EXPECT_FLOAT_EQ(w.cam->position().y, stand + above);
        EXPECT_FLOAT_EQ(w.cam->position().x, 0.5f);
    }
}

TEST(GameControllerCamera, TheRiseClimbsStepByStepAndEndsWithinAStepAboveTheTarget) {
    World w;
    w.data.levels = {worldtest::plainLevel(2)};
    GameController& gc = w.start();
    // Far below the stack, so that the rise takes many steps. The odd x shows that the sideways
    // position is left alone.
    w.cam->setPosition({0.25f, -20, -10});
    gc.genPosRandom();
    // The camera aims 3 above the player's standing point. The height can only be read after the
    // call, which sets posRandom.
    const float target = gc.posRandom.y + 3;
    float last = w.cam->position().y;
    // Far more frames than needed: at 0.2 a frame they would cover 120 units.
    for (int f = 0; f < 600; ++f) {
        w.frame();
        const float y = w.cam->position().y;
        ASSERT_GE(y, last);  // never down
        ASSERT_LE(y - last, 0.2f + 1e-4f);
        last = y;
    }
    // The rise stops with the first step that reaches the target and is not set back onto it.
    // Starting a step 0.05 short of it, a step of 0.2 ends 0.15 above.
    EXPECT_GE(last - target, 0.0f);
    EXPECT_LT(last - target, 0.2f);
    EXPECT_FLOAT_EQ(w.cam->position().x, 0.25f);
    EXPECT_FLOAT_EQ(w.cam->position().z, -10);
}

TEST(GameControllerCamera, TheRiseStandsStillWhileTheGameIsPaused) {
    World w;
    w.data.levels = {worldtest::plainLevel(2)};
    GameController& gc = w.start();
    w.cam->setPosition({0, -20, -10});
    gc.genPosRandom();
    const float y0 = w.cam->position().y;
    // The pause comes after the rise has been started, so this checks a rise already under way and
    // not one that never began.
    w.rt.time().setTimeScale(0);
    w.run(0.5f);
    EXPECT_FLOAT_EQ(w.cam->position().y, y0);
}

// ---- end of a duel ----

TEST(GameControllerColliders, TheDuelsRampAndTheOneJustBelowTurnSolidAndBoostersLock) {
    World w;
    w.data.levels = {worldtest::plainLevel(3)};
    GameController& gc = w.start();
    gc.genPosRandom();
    gc.genPosRandom();
    // Added only after both segments are placed; with an archer in the world from the start, each
    // segment would have waited for a hop.
    ArcherMan& archer = w.addArcher();
    // Cleared first, so that a lock found afterwards must come from the call being tested.
    archer.lockBooster = false;

    gc.enableColliderRampBottom();

    EXPECT_TRUE(archer.lockBooster);
    // Two segments have passed, so this is the ramp with index 2. The last retired one is index 1,
    // and the older one checked further down is index 0.
    EXPECT_TRUE(colliderOn(*gc.listRamp[0]));
    EXPECT_EQ(gc.listRamp[0]->layer(), Layers::Default);
    EXPECT_TRUE(colliderOn(*gc.listRampRecycle.back()));
    EXPECT_EQ(gc.listRampRecycle.back()->layer(), Layers::Ramp);
    // Older retired ramps and the ramps above stay as they were.
    EXPECT_FALSE(colliderOn(*gc.listRampRecycle.front()));
    EXPECT_EQ(gc.listRampRecycle.front()->layer(), Layers::Default);
    for (size_t i = 1; i < gc.listRamp.size(); ++i) EXPECT_FALSE(colliderOn(*gc.listRamp[i]));
}

TEST(GameControllerColliders, TheDelayedCallWaitsThreeTenthsOfASecond) {
    World w;
    w.data.levels = {worldtest::plainLevel(2)};
    GameController& gc = w.start();
    gc.genPosRandom();
    gc.enableColliderRampBottomDelay();
    // Time is run in steps of 0.05 to 0.25, just before the 0.3 mark, and then on to 0.35, just
    // after it.
    w.run(0.25f, 0.05f);
    EXPECT_FALSE(colliderOn(*gc.listRamp[0]));
    w.run(0.1f, 0.05f);
    EXPECT_TRUE(colliderOn(*gc.listRamp[0]));
    EXPECT_EQ(gc.listRampRecycle.back()->layer(), Layers::Ramp);
}

// ---- effects ----

TEST(GameControllerEffects, NinjaSmokeAppearsASecondLaterWhereTheEnemyWasAskedForAndGoes) {
    World w;
    GameObject& smoke = w.scene().createObject("SmokeNinja");
    smoke.setActive(false);
    GameController& gc = w.start([&](GameController& c) { c.smokeNinja = &smoke; });
    gc.posEnemy = {3, 4, -1};
    gc.showSmokeNinjaEffect();
    // The position is taken when the effect is asked for, so by the time it shows a second later
    // the enemy may have moved or been replaced.
    gc.posEnemy = {-9, -9, 0};  // a later change does not move it
    w.run(0.9f, 0.1f);
    EXPECT_FALSE(smoke.activeSelf());
    w.run(0.2f, 0.1f);
    EXPECT_TRUE(smoke.activeSelf());
    EXPECT_EQ(smoke.position(), (Vec3{3, 4, -1}));
    // The clock now stands at about 4.9 and after the next run at 5.2. Having appeared at 1, the
    // smoke stays for about four seconds.
    w.run(3.8f, 0.1f);
    EXPECT_TRUE(smoke.activeSelf());
    w.run(0.3f, 0.1f);
    EXPECT_FALSE(smoke.activeSelf());
}

TEST(GameControllerEffects, SkullSmokeShowsAtOnceForThreeSeconds) {
    World w;
    GameObject& skull = w.scene().createObject("Skull");
    skull.setActive(false);
    GameController& gc = w.start([&](GameController& c) { c.smokeSkullEnemyDie = &skull; });
    gc.showEffSkullEnemyDie({1, 2, 0});
    EXPECT_TRUE(skull.activeSelf());
    EXPECT_EQ(skull.position(), (Vec3{1, 2, 0}));
    // Checks at 2.9 and 3.1 enclose the three seconds without landing on the exact end, where
    // summed float steps could fall on either side.
    w.run(2.9f, 0.1f);
    EXPECT_TRUE(skull.activeSelf());
    w.run(0.2f, 0.1f);
    EXPECT_FALSE(skull.activeSelf());
}

// ---- boosters ----

struct BoosterLabel {
    engine::Text* text = nullptr;
    engine::UiAnimation* anim = nullptr;
};

BoosterLabel makeLabel(World& w, const std::string& name) {
    // The animation sits on the button, two levels above the count text. The screen is given only
    // the text, so the pop is seen only if the controller finds its way up through the badge to
    // the button.
    GameObject& button = w.scene().createObject(name + "Button");
    auto& anim = button.addComponent<engine::UiAnimation>();
    anim.addClip("pop", engine::UiClip::pop());
    GameObject& badge = w.scene().createObject(name + "Badge", &button);
    GameObject& label = w.scene().createObject(name + "Count", &badge);
    return {&label.addComponent<engine::Text>(), &anim};
}

TEST(GameControllerBoosters, EachCountIsAppliedUnboundedSavedAndShownWithAPop) {
    // Member pointers let one loop run the same steps over four boosters, each with its own
    // method, count, store key and label.
    struct Booster {
        const char* name;
        void (GameController::*add)(int);
        int GameController::*count;
        Progress::IntKey key;
        engine::Text* CanvasScript::*label;
    };
    const Booster boosters[] = {
        {"triple arrow", &GameController::addTripleArrow, &GameController::numTripleArrow,
         Progress::tripleArrow, &CanvasScript::textTripleArrow},
        {"fire", &GameController::addFirer, &GameController::numFirer, Progress::firer,
         &CanvasScript::textFirer},
        {"full health", &GameController::addPlusHP, &GameController::numPlusHP, Progress::plusHP,
         &CanvasScript::textPlusHP},
        {"shield", &GameController::addShield, &GameController::numShield, Progress::shield,
         &CanvasScript::textShield},
    };
    struct Step {
        int value;
        int expected;
    };
    // Starting from the fresh-install 1, the steps give 1 - 1 = 0, 0 - 3 = -3, -3 + 5 = 2 and 2 +
    // 0 = 2. Counts may go below zero, and a step of 0 still saves, shows and pops.
    const Step steps[] = {{-1, 0}, {-3, -3}, {5, 2}, {0, 2}};
    for (const Booster& b : boosters) {
        SCOPED_TRACE(b.name);
        World w;
        CanvasScript& screen = w.addScreen();
        const BoosterLabel label = makeLabel(w, b.name);
        screen.*b.label = label.text;
        GameController& gc = w.start();
        for (const Step& s : steps) {
            SCOPED_TRACE(s.value);
            // Stopped before each step; a pop still playing from the step before would otherwise
            // satisfy the check.
            label.anim->stop();
            (gc.*b.add)(s.value);
            EXPECT_EQ(gc.*b.count, s.expected);
            EXPECT_EQ(Progress::read(w.rt.store(), b.key), s.expected);
            EXPECT_FALSE(w.rt.store().hasPendingWrites());
            EXPECT_EQ(label.text->text(), std::to_string(s.expected));
            EXPECT_TRUE(label.anim->isPlaying("pop"));
        }
    }
}

TEST(GameControllerBoosters, CountsChangeEvenWithoutAGameScreen) {
    World w;
    GameController& gc = w.start();
    // No screen exists in this world, so the label and its animation have to be skipped while the
    // count and the store still change: 1 - 1 = 0 and 1 + 2 = 3.
    gc.addShield(-1);
    gc.addPlusHP(2);
    EXPECT_EQ(gc.numShield, 0);
    EXPECT_EQ(Progress::read(w.rt.store(), Progress::plusHP), 3);
}

}  // namespace
