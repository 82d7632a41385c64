// The shot solver against the real physics: an arrow launched the way the archer launches
// it (its own force over one step, from its pose) at the angle solved from the world's own
// gravity, step, arrow mass and point, strikes a real enemy standing still. The table holds
// the gaps between the nocked arrow and the enemy's body seen at the first duel of each of
// the first ten levels (shots toward -x come from an archer facing -x); the arrow is
// aimed at the head.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bot/MotionTracker.h"
#include "bot/ShotSolver.h"
#include "engine/Collider.h"
#include "player/StageFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

Vec3 middleOf(const GameObject& part) {
    const Vec2 off = part.getComponent<engine::Collider>()->offset();
    return part.transformPoint({off.x, off.y, 0});
}

struct Gap {
    int level;
    Vec2 d;  // from the nocked arrow to the middle of the enemy's body
};

TEST(ShotSolver, TheSolvedShotStrikesAStillEnemysHeadAtTheGapsOfTheFirstTenLevels) {
    const Gap gaps[] = {
        {1, {11.73f, 4.70f}},  {2, {-12.08f, 2.59f}},  {3, {12.10f, 2.11f}},  {4, {11.60f, 5.08f}},
        {5, {-11.99f, 3.20f}}, {6, {-12.34f, 2.14f}},  {7, {-11.88f, 2.31f}}, {8, {12.02f, 2.15f}},
        {9, {-12.29f, 3.14f}}, {10, {-11.56f, 4.99f}},
    };
    stage::Stage st;
    for (const Gap& g : gaps) {
        SCOPED_TRACE(g.level);
        const bool right = g.d.x > 0;
        const Vec3 from{right ? -6.0f : 6.0f, 0, 0};
        Enemy& enemy = st.addEnemy({0, 0, 0});
        // Facing the archer, its body's middle at the gap.
        enemy.gameObject().setLocalScale({right ? -1.0f : 1.0f, 1, 1});
        const Vec3 body = middleOf(*enemy.gameObject().find("bone/than"));
        enemy.gameObject().setPosition(from + Vec3{g.d.x, g.d.y, 0} - body);
        st.frame();
        // Still: it does not draw its bow (its hand would come up before its head).
        enemy.time = -1e9f;
        const int hp = enemy.hp;

        GameObject& o = st.scene().pool().spawn(content::playerArrowTemplate(), from, 0);
        Arrow& arrow = *o.getComponent<Arrow>();
        bot::Ballistics b;
        b.step = st.rt.time().fixedDeltaTime();
        b.gravity = st.rt.system<engine::PhysicsWorld>().gravity() * arrow.rig->gravityScale();
        b.damping = arrow.rig->linearDamping();
        const auto& box = *o.getComponent<engine::BoxCollider>();
        b.pointAhead = box.offset().x + box.size().x * 0.5f;
        const float force = ArcherMan::kFullDraw * ArcherMan::kForcePerDraw;
        const float speed = b.launchSpeed(force, arrow.rig->mass());
        // The head, a small mark: a solver a little off misses it.
        const Vec3 target = middleOf(*enemy.gameObject().find("bone/than/head"));
        const bot::ShotSolver solver(b);
        const auto plan = solver.solve({from.x, from.y}, speed, right, [&](int) {
            return Vec2{target.x, target.y};
        });
        ASSERT_TRUE(plan.has_value());

        // As the archer's shot: the arrow's pose kept, pushed along its own drawn axis
        // (mirrored toward -x).
        const float degrees = plan->angle * engine::kRad2Deg;
        o.setLocalScale({right ? 1.0f : -1.0f, 1, 1});
        o.setRotation(right ? degrees : -degrees);
        arrow.rig->setKinematic(false);
        arrow.rig->addForce(o.right() * force, engine::ForceMode::Force);
        arrow.startMoving();
        for (int i = 0; i < plan->steps + 20 && !arrow.isTakeDamage; ++i) st.frame();
        EXPECT_LT(enemy.hp, hp) << "the arrow missed the enemy";
        ASSERT_NE(o.parent(), nullptr) << "the arrow stuck in nothing";
        EXPECT_EQ(o.parent()->name(), "head");
        enemy.gameObject().destroy();
        st.frame();
    }
}

TEST(ShotSolver, TheHighArcLobsOverWhatTheLowArcPassesThrough) {
    bot::Ballistics b;
    const bot::ShotSolver solver(b);
    const auto still = [](int) { return Vec2{12, 2}; };
    const auto low = solver.solve({0, 0}, 15, true, still, false);
    const auto high = solver.solve({0, 0}, 15, true, still, true);
    ASSERT_TRUE(low && high);
    EXPECT_LT(low->angle, high->angle);
    EXPECT_GT(high->steps, low->steps);
    // A wall 3 high halfway: the low arc runs into it, the high one clears it.
    const auto wall = [](Vec2 p, int) { return std::fabs(p.x - 6) < 0.3f && p.y < 3; };
    EXPECT_FALSE(solver.pathClear({0, 0}, 15, true, low->angle, low->steps, wall));
    EXPECT_TRUE(solver.pathClear({0, 0}, 15, true, high->angle, high->steps, wall));
    // Out of reach at this speed: no angle at all.
    EXPECT_FALSE(solver.solve({0, 0}, 15, true, [](int) { return Vec2{40, 0}; }).has_value());
}

// A solve handed the bracket of the last like shot comes to the same shot as the full scan,
// whether the hint is the right bracket, a neighbour's, far off or empty; it leaves the
// bracket it used for the next, and whether no angle at all passed over the target.
TEST(ShotSolver, AHintedSolveFindsTheShotTheFullScanFinds) {
    bot::Ballistics b;
    const bot::ShotSolver solver(b);
    struct Case {
        const char* name;
        Vec2 from;
        float speed;
        bool right, high;
        Vec2 (*target)(int);
    };
    const Case cases[] = {
        {"still, low",
         {0, 0},
         15,
         true,
         false,
         [](int) {
             return Vec2{12, 2};
         }},
        {"still, high",
         {0, 0},
         15,
         true,
         true,
         [](int) {
             return Vec2{12, 2};
         }},
        {"below, toward -x",
         {0, 3},
         18,
         false,
         false,
         [](int) {
             return Vec2{-11, -2};
         }},
        {"rising",
         {0, 0},
         20,
         true,
         false,
         [](int n) {
             return Vec2{12, 1 + 0.05f * static_cast<float>(n)};
         }},
        {"bobbing, high",
         {0, 0},
         16,
         false,
         true,
         [](int n) {
             return Vec2{-10, 2 + 2 * std::sin(0.05f * static_cast<float>(n))};
         }},
        {"out of reach",
         {0, 0},
         15,
         true,
         false,
         [](int) {
             return Vec2{40, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto scanned = solver.solve(c.from, c.speed, c.right, c.target, c.high);
        bot::SolveHint found;
        (void)solver.solve(c.from, c.speed, c.right, c.target, c.high, &found);
        // Out of reach on one arc is out of reach on the other, and the hint says so.
        EXPECT_EQ(found.nothingOver, !scanned.has_value());
        if (!scanned) {
            EXPECT_EQ(found.degree, bot::SolveHint::kNone);
            EXPECT_FALSE(solver.solve(c.from, c.speed, c.right, c.target, !c.high).has_value());
        }
        // The shot solved passes the target within the solver's tolerance.
        if (scanned) {
            int steps = 0;
            Vec2 hit;
            const auto e =
                solver.heightError(c.from, c.speed, c.right, scanned->angle, c.target, steps, hit);
            ASSERT_TRUE(e.has_value());
            EXPECT_LT(std::fabs(*e), 1e-3f);
            EXPECT_EQ(steps, scanned->steps);
        }
        for (int hinted : {found.degree, found.degree + 1, found.degree - 1, found.degree + 30, -75,
                           85, bot::SolveHint::kNone}) {
            SCOPED_TRACE(hinted);
            bot::SolveHint hint{hinted};
            const auto plan = solver.solve(c.from, c.speed, c.right, c.target, c.high, &hint);
            ASSERT_EQ(plan.has_value(), scanned.has_value());
            EXPECT_EQ(hint.degree, found.degree);
            if (!plan) continue;
            EXPECT_EQ(plan->angle, scanned->angle);
            EXPECT_EQ(plan->steps, scanned->steps);
        }
    }
}

TEST(MotionTracker, PredictsAStillASteadyAndABobbingTarget) {
    struct Case {
        const char* name;
        double (*y)(double t);  // height at t seconds
    };
    const Case cases[] = {
        {"still", [](double) { return 2.0; }},
        {"steady", [](double t) { return 1.0 + 0.8 * t; }},
        // As an enemy on a moving platform: three units of travel, a radian a second.
        {"bobbing", [](double t) { return 5.0 + 3.0 * (1.0 - std::sin(1.57 + t)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bot::MotionTracker m;
        m.stepSeconds = 0.02f;
        // Three seconds seen, then a second ahead.
        for (int step = 0; step <= 150; ++step) {
            m.observe(step, static_cast<float>(c.y(step * 0.02)));
        }
        EXPECT_NEAR(m.predict(50), c.y(200 * 0.02), 0.05);
        EXPECT_NEAR(m.predict(0), c.y(150 * 0.02), 0.02);
    }
}

// Asked every step, as the automatic player asks while it aims, a tracker fits a swing it has
// found before by a search around it; that comes to the same prediction as a tracker that
// searches everything afresh, sighting after sighting, through a change of swing too.
TEST(MotionTracker, ASwingFollowedStepByStepIsPredictedAsAFreshSearchPredictsIt) {
    const auto y = [](int step) {
        const double t = step * 0.02;
        // A slow swing, then (from step 300) a quicker and wider one about a new middle.
        return step < 300 ? 5.0 + 1.5 * std::sin(1.2 * t) : 4.0 + 2.5 * std::sin(2.6 * t + 0.4);
    };
    bot::MotionTracker followed;
    // Where only one swing is seen, at least a second of it, and the step foreseen is on it.
    const auto oneSwing = [](int step) {
        return (step >= 50 && step + 40 < 300) || (step >= 300 + 200 && step <= 600);
    };
    int swings = 0, plain = 0;
    for (int step = 0; step <= 600; ++step) {
        followed.observe(step, static_cast<float>(y(step)));
        bot::MotionTracker fresh;
        const int from = std::max(0, step - static_cast<int>(bot::MotionTracker::kKept) + 1);
        for (int s = from; s <= step; ++s) fresh.observe(s, static_cast<float>(y(s)));
        const float ahead = followed.predict(40);
        ASSERT_EQ(ahead, fresh.predict(40)) << "at step " << step;
        if (!oneSwing(step)) continue;
        ++plain;
        if (std::fabs(ahead - y(step + 40)) < 0.05) ++swings;
    }
    // There it foresaw the swing (not only the straight line of the latest half second).
    EXPECT_GE(swings, plain - 5);
}

}  // namespace
