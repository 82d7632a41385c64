// Collision reports: what they carry and their conventions, the layer matrix, continuous
// collision for fast arrows, and changes made from inside a report.

#include <cmath>
#include <memory>

#include "PhysicsTestSupport.h"
#include "engine/FixedJoint.h"

namespace {

using engine::Collision;
using engine::ForceMode;
using engine::Rigidbody;
using namespace physics_test;

// Arrows fly straight here: no gravity unless a test wants it.
struct WeightlessScene : PhysicsScene {
    // The base runs its constructor first, so world() already has a runtime to ask. Tests that
    // need a fall set gravity again afterwards.
    WeightlessScene() : PhysicsScene(TestLayers::config()) { world().setGravity({0, 0}); }
    Rigidbody& arrow(Vec2 pos, Vec2 velocity, int layer = TestLayers::Bullet) {
        // The qualified name is needed: this overload hides the base's, so a plain arrow(pos,
        // velocity, layer) would call itself without end.
        return PhysicsScene::arrow(pos, velocity, layer);
    }
};

// GoogleTest builds a fresh fixture for each test, so every test starts with its own runtime.
// WeightlessScene stays apart from ::testing::Test so that table rows can also create one as a
// local.
struct PhysicsContactTest : ::testing::Test, WeightlessScene {};

TEST_F(PhysicsContactTest, BothSidesReportTheHitObjectPointNormalAndRelativeVelocity) {
    GameObject& target = wall("wall", {5, 0}, {0.3f, 4});
    auto& wallLog = target.addComponent<HitLog>();
    auto& rb = arrow({0, 0}, {20, 0});
    auto& arrowLog = rb.gameObject().addComponent<HitLog>();
    // The arrow's tip is 0.5 ahead of its centre (offset 0.375 plus half of 0.25) and moves 20 *
    // 0.02 = 0.4 a frame. The near face is at 5 - 0.15 = 4.85, so the 4.35 units between take 11
    // frames.
    frames(20);

    ASSERT_EQ(arrowLog.hits.size(), 1u);
    const Hit& a = arrowLog.hits[0];
    EXPECT_EQ(a.hitObject, "wall");
    EXPECT_EQ(a.collider, "wall");
    EXPECT_FALSE(a.hasRigidbody);
    ASSERT_FALSE(a.contacts.empty());
    for (const auto& c : a.contacts) {
        EXPECT_NEAR(c.point.x, 4.85f, 0.03f);  // on the wall's near face
        EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
        expectNear(c.normal, {-1, 0}, 1e-4f, "from the wall towards the arrow");
    }
    // The relative velocity is the receiver's velocity minus the other side's, taken as they
    // approached: 20 - 0 here and 0 - 20 in the wall's report. The speed left after the impact
    // would not give the full 20.
    expectNear(a.relativeVelocity, {20, 0}, 1e-3f, "the arrow's own flight");

    ASSERT_EQ(wallLog.hits.size(), 1u);
    const Hit& w = wallLog.hits[0];
    EXPECT_EQ(w.hitObject, "Arrow");
    EXPECT_TRUE(w.hasRigidbody);
    ASSERT_FALSE(w.contacts.empty());
    expectNear(w.contacts[0].normal, {1, 0}, 1e-4f, "from the arrow towards the wall");
    expectNear(w.relativeVelocity, {-20, 0}, 1e-3f);
}

struct OwnerCase {
    const char* name;
    // True puts a kinematic body on the root, which then owns the head's collider. False leaves
    // the head a plain static collider below an object without a body.
    bool bodyOnRoot;
    const char* expectedHitObject;
};

TEST_F(PhysicsContactTest, TheHitObjectIsTheOtherSidesBodyObjectElseItsColliderObject) {
    const OwnerCase cases[] = {
        {"parts of a ragdoll body", true, "enemy"},
        {"animated parts without a body", false, "enemy_head"},
    };
    for (const OwnerCase& c : cases) {
        // Each row gets its own runtime instead of the fixture's, so the enemy and arrow of one
        // row can't meet those of the next.
        Runtime rt2(TestLayers::config());
        rt2.system<engine::PhysicsWorld>().setGravity({0, 0});
        engine::Scene& s = rt2.activeScene();
        GameObject& enemy = s.createObject("enemy");
        enemy.setPosition({5, 0, 0});
        if (c.bodyOnRoot) enemy.addComponent<Rigidbody>().setKinematic(true);
        auto& rootLog = enemy.addComponent<HitLog>();
        GameObject& head = s.createObject("enemy_head", &enemy);
        // The head ends up at (5, 0.5) in the world, level with the arrow's start at y = 0.5, so
        // the arrow strikes the circle head-on.
        head.setLocalPosition({0, 0.5f, 0});
        head.addComponent<engine::CircleCollider>(0.2f);
        auto& headLog = head.addComponent<HitLog>();

        GameObject& a = s.createObject("Arrow");
        a.setPosition({0, 0.5f, 0});
        a.setLayer(TestLayers::Bullet);
        auto& rb = a.addComponent<Rigidbody>();
        a.addComponent<engine::BoxCollider>(Vec2{1.0f, 0.06f});
        rb.setBullet(true);
        rb.setVelocity({25, 0});
        auto& arrowLog = a.addComponent<HitLog>();
        for (int i = 0; i < 20; ++i) rt2.frame(0.02f);

        ASSERT_EQ(arrowLog.hits.size(), 1u) << c.name;
        EXPECT_EQ(arrowLog.hits[0].hitObject, c.expectedHitObject) << c.name;
        EXPECT_EQ(arrowLog.hits[0].collider, "enemy_head") << c.name;
        EXPECT_EQ(arrowLog.hits[0].hasRigidbody, c.bodyOnRoot) << c.name;
        // The head's object reports; so does the body's object when it is another one.
        EXPECT_EQ(headLog.hits.size(), 1u) << c.name;
        // Without a body on the root nothing links the root to the contact, so its log must stay
        // empty; reports don't climb the hierarchy by themselves.
        EXPECT_EQ(rootLog.hits.size(), c.bodyOnRoot ? 1u : 0u) << c.name;
    }
}

TEST_F(PhysicsContactTest, APushAlongTheNormalDeflectsTheReporterAway) {
    // The shield bounce: stop, then push along (normal + up).
    wall("EShield", {5, 0}, {0.2f, 2});
    auto& rb = arrow({0, 0}, {30, 0});
    auto& log = rb.gameObject().addComponent<HitLog>();
    log.onHit = [&rb](const Collision& c) {
        // With the collider off, the shield can't block or bend the push that follows. Zeroing the
        // velocity next makes the final speed depend on the push alone.
        c.ownCollider->setEnabled(false);
        rb.setVelocity({0, 0});
        // The normal points from the shield to the arrow, (-1, 0), so the force is ((-1, 0) + (0,
        // 1)) * 5 = (-5, 5).
        rb.addForce((c.contacts[0].normal + Vec2{0, 1}) * 5);
    };
    frames(12);
    ASSERT_EQ(log.hits.size(), 1u);
    frames(1);
    // The force acts for one step only: 5 * 0.02 / 0.06 is about 1.67 on each axis. A force lost
    // with the report, or applied for a second step, would miss this value.
    const float speed = 5 * kStep / 0.06f;
    expectNear(rb.velocity(), {-speed, speed}, 1e-2f, "back the way it came, and up");
}

TEST_F(PhysicsContactTest, APushAlongTheRelativeVelocityCarriesTheStruckBodyAlongTheFlight) {
    // The arrow reports and pushes what it hit, as a killing hit pushes the ragdoll.
    auto& target = box("enemy_body", {5, 3}, {0.5f, 1.5f});
    // The flight rises 2 for every 3 across, so at the target's near face, x = 4.75, it is at y of
    // about 3.17, inside the box's span of 2.25 to 3.75.
    auto& rb = arrow({0, 0}, {24, 16});
    auto& log = rb.gameObject().addComponent<HitLog>();
    Vec2 pushed;
    log.onHit = [&](const Collision& c) {
        // ASSERT_EQ returns from the enclosing function, here just the lambda, which must
        // therefore return void. A mismatch skips the push and still fails the test.
        ASSERT_EQ(c.rigidbody, &target);
        pushed = c.relativeVelocity;
        // This drops whatever the impact itself gave the target, so that its final direction comes
        // from the push.
        c.rigidbody->setVelocity({0, 0});
        c.rigidbody->addForce(c.relativeVelocity * 25);
        c.ownCollider->setEnabled(false);
    };
    frames(20);
    ASSERT_EQ(log.hits.size(), 1u);
    const Vec2 flight = Vec2{24, 16}.normalized();
    // The dot product of two unit vectors is the cosine of the angle between them: 0.99 allows
    // about 8 degrees, and the 0.95 below about 18.
    EXPECT_GT(dot(pushed.normalized(), flight), 0.99f);
    EXPECT_GT(dot(target.velocity().normalized(), flight), 0.95f);
}

struct LayerCase {
    // The layer of the ball that is dropped; `still` is the layer of the floor under it. `touch`
    // is expected of the matrix in both orders as well as of the fall itself.
    int moving;
    int still;
    bool touch;
};

TEST_F(PhysicsContactTest, LayersFilterAsTheCollisionMatrixSays) {
    const LayerCase cases[] = {
        {TestLayers::Thing, TestLayers::Thing, true},
        {TestLayers::Bullet, TestLayers::Thing, true},
        {TestLayers::Bullet, TestLayers::Floor, true},
        {TestLayers::Thing, TestLayers::Floor, true},
        {TestLayers::Ghost, TestLayers::Floor, true},
        {TestLayers::Ghost, TestLayers::Thing, false},
        {TestLayers::Ghost, TestLayers::Ghost, false},
        {TestLayers::Bullet, TestLayers::Bullet, false},
        {TestLayers::Bullet, TestLayers::Ghost, false},
        {TestLayers::Nothing, TestLayers::Thing, false},
        {TestLayers::Nothing, TestLayers::Nothing, false},
        {9, TestLayers::Thing, false},  // a layer the table never allowed anything
    };
    // Each row drops a ball in a runtime of its own. A touching pair must give exactly one report
    // and leave the ball above the floor's middle; any other pair must give none and let it fall
    // through.
    for (const LayerCase& c : cases) expectDrop(TestLayers::config(), c.moving, c.still, c.touch);
}

TEST_F(PhysicsContactTest, WithoutATableEveryLayerTouchesEveryLayer) {
    // The fixture's runtime carries the test table, so a default one is made here to see what
    // happens without it.
    Runtime rt2;
    auto& w = rt2.system<engine::PhysicsWorld>();
    for (int a : {0, 1, 7, 31}) {
        for (int b : {0, 5, 31}) EXPECT_TRUE(w.layersCollide(a, b)) << a << " with " << b;
    }
    engine::Scene& s = rt2.activeScene();
    GameObject& ground = s.createObject("ground");
    ground.setLayer(31);
    ground.addComponent<engine::BoxCollider>(Vec2{4, 0.5f});
    GameObject& faller = s.createObject("faller");
    faller.setPosition({0, 2, 0});
    faller.setLayer(12);
    faller.addComponent<Rigidbody>();
    faller.addComponent<engine::CircleCollider>(0.2f);
    for (int i = 0; i < 60; ++i) rt2.frame(0.02f);
    // At rest the ball's centre is half the floor's thickness plus its own radius above zero: 0.25
    // + 0.2 = 0.45.
    EXPECT_NEAR(faller.position().y, 0.45f, 0.05f);
}

TEST_F(PhysicsContactTest, TheMatrixCanBeChangedAtRunTime) {
    world().setGravity({0, -9.81f});
    wall("ground", {0, 0}, {4, 0.5f}, TestLayers::Thing);
    auto& b = ball("ghost", {0, 2}, 0.2f, TestLayers::Ghost);
    // 40 frames are 0.8 s, a free fall of about 3.1 units, which takes the ball from y = 2 to well
    // below the ground.
    frames(40);
    EXPECT_LT(b.position().y, 0);  // fell through
    world().setLayersCollide(TestLayers::Ghost, TestLayers::Thing, true);
    b.gameObject().setPosition({0, 2, 0});
    frames(60);
    EXPECT_NEAR(b.position().y, 0.45f, 0.05f);
    // Back to the runtime's table, which the change did not touch.
    world().resetCollisionMatrix();
    EXPECT_FALSE(world().layersCollide(TestLayers::Ghost, TestLayers::Thing));
    EXPECT_FALSE(rt.config().layers.collide(TestLayers::Ghost, TestLayers::Thing));
    // The reset has to restore the allowed pairs too; merely clearing the matrix would pass the
    // two checks above and fail this one.
    EXPECT_TRUE(world().layersCollide(TestLayers::Ghost, TestLayers::Floor));
}

struct ThinCase {
    const char* name;
    // Builds the target into a scene passed in, so the same row can be set up afresh for each
    // starting point.
    std::function<void(WeightlessScene&)> build;
    Vec2 start;
    Vec2 velocity;
    // The arrow's centre must stay on the near side: dot(centre - limit, dir) < 0.
    Vec2 limit;
};

TEST_F(PhysicsContactTest, AnArrowAtLaunchSpeedDoesNotPassThroughThinThings) {
    // At 40 units per second a step covers 0.8, more than the 0.3 wall and the 0.25 arrow head
    // together (0.55). Stepping by positions alone could put the arrow before the wall in one step
    // and past it in the next.
    const ThinCase cases[] = {
        {"0.3-thick wall",
         [](WeightlessScene& t) {
             t.wall("wall", {6, 0}, {0.3f, 3});
         },
         {0, 0},
         {40, 0},
         {6, 0}},
        {"thin head circle",
         [](WeightlessScene& t) {
             t.object("enemy_head", {6, 0}).addComponent<engine::CircleCollider>(0.12f);
         },
         {0, 0},
         {40, 0},
         {6, 0}},
        {"ramp lid, from above",
         [](WeightlessScene& t) {
             GameObject& r = t.object("ramp", {0, 0});
             // The lid rises 4.3 over a width of 15.36, about 15.6 degrees, so this turn lays it
             // almost level. Its top is then near y = 5.4, and an arrow that got through would
             // cross the limit at y = 0 within the 40 frames.
             r.setRotation(-15.6f);
             const float w = 7.68f, h1 = 3, h2 = 7.3f;
             r.addComponent<engine::PolygonCollider>(
                 std::initializer_list<Vec2>{{-w, h1}, {w, h2}, {w, h2 + 0.5f}, {-w, h1 + 0.5f}});
         },
         {1, 20},
         {0, -40},
         {1, 0}},
        {"0.3-thick moving bar",
         [](WeightlessScene& t) {
             auto& bar = t.box("bar", {6, 0}, {0.3f, 3});
             bar.setGravityScale(0);
             // The bar comes towards the arrow, which raises the closing speed to 42 units per
             // second, or 0.84 a step.
             bar.setVelocity({-2, 0});
         },
         {0, 0},
         {40, 0},
         {6, 0}},
        {"0.3-thick kinematic platform",
         [](WeightlessScene& t) {
             auto& bar = t.box("platform", {6, 0}, {0.3f, 3});
             bar.setKinematic(true);
             bar.setVelocity({0, 1});
         },
         {0, 0},
         {40, 0},
         {6, 0}},
    };
    for (const ThinCase& c : cases) {
        // From several starting points, so that no step happens to land inside the target.
        for (float phase : {0.0f, 0.2f, 0.4f, 0.6f}) {
            SCOPED_TRACE(std::string(c.name) + ", start shifted back " + std::to_string(phase));
            WeightlessScene local;
            c.build(local);
            const Vec2 dir = c.velocity.normalized();
            auto& rb = local.arrow(c.start - dir * phase, c.velocity);
            auto& log = rb.gameObject().addComponent<HitLog>();
            for (int i = 0; i < 40; ++i) {
                local.frames(1);
                // Checked after every frame, so an arrow that goes through and comes back later is
                // caught as well.
                ASSERT_LT(dot(rb.position() - c.limit, dir), 0.0f) << "frame " << i;
            }
            // Staying on the near side is not enough, since an arrow that stopped short would do
            // that too. The count is left open because an arrow may bounce and touch again.
            EXPECT_FALSE(log.hits.empty());
        }
    }
}

// ---- changes made from inside a report ----

struct ReportAction {
    const char* name;
    std::function<void(const Collision&, Rigidbody& self)> act;
};

TEST_F(PhysicsContactTest, DestroyingDisablingReparentingOrRetypingInsideAReportIsSafe) {
    const ReportAction actions[] = {
        {"destroy itself", [](const Collision&, Rigidbody& self) { self.gameObject().destroy(); }},
        {"destroy what it hit", [](const Collision& c, Rigidbody&) { c.gameObject->destroy(); }},
        {"destroy both",
         [](const Collision& c, Rigidbody& self) {
             c.gameObject->destroy();
             self.gameObject().destroy();
         }},
        {"hide itself (back to the pool)",
         [](const Collision&, Rigidbody& self) { self.gameObject().setActive(false); }},
        {"hide what it hit",
         [](const Collision& c, Rigidbody&) { c.gameObject->setActive(false); }},
        {"switch its body off", [](const Collision&, Rigidbody& self) { self.setEnabled(false); }},
        {"switch its collider off",
         [](const Collision& c, Rigidbody&) { c.ownCollider->setEnabled(false); }},
        {"switch the other collider off",
         [](const Collision& c, Rigidbody&) { c.collider->setEnabled(false); }},
        {"make itself kinematic",
         [](const Collision&, Rigidbody& self) { self.setKinematic(true); }},
        {"make the other dynamic",
         [](const Collision& c, Rigidbody&) {
             // The static target has no body, so c.rigidbody is null in that half of the runs.
             if (c.rigidbody) c.rigidbody->setKinematic(false);
         }},
        {"stick: joint, mass, push, re-parent",
         [](const Collision& c, Rigidbody& self) {
             auto* j = self.gameObject().getComponent<engine::FixedJoint>();
             j->setEnabled(true);
             // With the static target this is null, and the weld then holds the arrow to the world
             // instead of to a body.
             j->setConnectedBody(c.rigidbody);
             j->setFrequency(8.1f);
             self.setMass(0.001f);
             if (c.rigidbody) {
                 c.rigidbody->addForceAtPosition(self.velocity() * 10, c.contacts[0].point);
             }
             self.gameObject().setParent(c.gameObject, true);
         }},
        {"re-parent what it hit under itself",
         [](const Collision& c, Rigidbody& self) {
             c.gameObject->setParent(&self.gameObject(), true);
         }},
        {"remove its own components",
         [](const Collision& c, Rigidbody& self) {
             self.gameObject().removeComponent(self);
             self.gameObject().removeComponent(*c.ownCollider);
         }},
    };
    for (const ReportAction& a : actions) {
        for (bool targetHasBody : {false, true}) {
            SCOPED_TRACE(std::string(a.name) +
                         (targetHasBody ? ", body target" : ", static target"));
            WeightlessScene t;
            t.world().setGravity({0, -9.81f});
            GameObject& target = t.object("target", {4, 0});
            if (targetHasBody) target.addComponent<Rigidbody>().setKinematic(true);
            target.addComponent<engine::BoxCollider>(Vec2{0.4f, 2});
            // The counters live outside the components because an action may destroy the object
            // that holds the log; `calls` is a local for the same reason.
            int targetHeard = 0;
            target.addComponent<HitLog>().onHit = [&targetHeard](const Collision&) {
                ++targetHeard;
            };
            t.wall("ground", {0, -3}, {20, 0.5f});
            auto& rb = t.arrow({0, 0}, {30, 0});
            rb.gameObject().addComponent<engine::FixedJoint>().setEnabled(false);
            auto& log = rb.gameObject().addComponent<HitLog>();
            int calls = 0;
            log.onHit = [&](const Collision& c) {
                // The action runs on the first report only. Later ones, such as from the ground,
                // are just counted, so `rb` isn't used again after an action that removed it.
                if (calls++ == 0) a.act(c, rb);
            };
            t.frames(60);
            EXPECT_GE(calls, 1);
            // The other side of the same contact hears of it even when the first side
            // tore things down in its report (unless it was hidden in it).
            if (std::string(a.name) != "hide what it hit") {
                EXPECT_GE(targetHeard, 1);
            }
        }
    }
}

// Systems that step after the physics world; the second one nobody used before the first
// head shot (the sound player's, say).
struct OtherSystem : engine::EngineSystem {
    explicit OtherSystem(Runtime& r) : EngineSystem(r) {}
    int steps = 0;
    void stepPhysics(float) override { ++steps; }
};
// A type of its own, because the runtime looks systems up by type: system<LateSystem>() must
// create a new one and not return the OtherSystem.
struct LateSystem : OtherSystem {
    using OtherSystem::OtherSystem;
};

TEST_F(PhysicsContactTest, AReportMayBringUpAnEngineSystemForTheFirstTime) {
    wall("enemy_head", {3, 0}, {0.3f, 0.3f});
    auto& other = rt.system<OtherSystem>();  // after the physics world in the frame
    auto& rb = arrow({0, 0}, {30, 0});
    // This runs during the physics world's step, so a system is added while the runtime is still
    // partway through stepping its systems.
    rb.gameObject().addComponent<HitLog>().onHit = [this](const Collision&) {
        (void)rt.system<LateSystem>();
    };
    frames(10);
    ASSERT_NE(rt.findSystem<LateSystem>(), nullptr);
    // The reference taken before the flight must still name the same object, so adding a system
    // may not move the existing ones.
    EXPECT_EQ(rt.findSystem<OtherSystem>(), &other);
    EXPECT_EQ(other.steps, 10);  // none skipped or doubled
    EXPECT_GE(rt.findSystem<LateSystem>()->steps, 1);
}

TEST_F(PhysicsContactTest, EveryContactOfAStepIsReportedEvenAfterTheColliderIsSwitchedOff) {
    // The arrow touches two parts in the same step; the first report switches its
    // collider off, the second still arrives (and must then do no damage again).
    wall("enemy_body", {3.2f, 0.1f}, {0.3f, 0.3f});
    // The two parts span y from -0.05 to 0.25 and from -0.25 to 0.05. The arrow's head, 0.03
    // either side of zero, lies within both, and both near faces are at x = 3.05, so it meets them
    // together.
    wall("enemy_head", {3.2f, -0.1f}, {0.3f, 0.3f});
    auto& rb = arrow({0, 0}, {30, 0});
    auto& log = rb.gameObject().addComponent<HitLog>();
    log.onHit = [](const Collision& c) { c.ownCollider->setEnabled(false); };
    frames(10);
    ASSERT_EQ(log.hits.size(), 2u);
    EXPECT_NE(log.hits[0].hitObject, log.hits[1].hitObject);
    frames(30);
    EXPECT_EQ(log.hits.size(), 2u);  // and nothing after
}

TEST_F(PhysicsContactTest, AStuckArrowFollowsWhatItStuckIn) {
    auto& target = box("ragdoll_part", {4, 0}, {0.6f, 2});
    target.setGravityScale(0);
    auto& rb = arrow({0, 0}, {30, 0});
    auto& joint = rb.gameObject().addComponent<engine::FixedJoint>();
    // It has to be off during the flight: an enabled weld with no connected body would hold the
    // arrow where it started.
    joint.setEnabled(false);
    auto& log = rb.gameObject().addComponent<HitLog>();
    log.onHit = [&](const Collision& c) {
        joint.setEnabled(true);
        joint.setConnectedBody(c.rigidbody);
        joint.setFrequency(8.1f);
        rb.setMass(0.001f);
        rb.gameObject().setParent(c.gameObject, true);
    };
    frames(10);
    ASSERT_EQ(log.hits.size(), 1u);
    // The joint was set up inside a report; it gets further steps to take hold before the offset
    // is measured.
    frames(2);
    ASSERT_TRUE(joint.isActive());
    const Vec2 offset = rb.position() - target.position();
    target.setVelocity({0, 5});
    // The offset is compared in world axes, so a spin left over from the impact would swing the
    // arrow round the target and change it even with a perfect weld.
    target.setAngularVelocity(0);
    frames(30);
    // 30 frames at 5 units per second make about 3 units. This proves that the target really
    // moved, without which the offset check would mean nothing.
    EXPECT_GT(target.position().y, 2.0f);
    expectNear(rb.position() - target.position(), offset, 0.05f, "the arrow rides along");
}

}  // namespace
