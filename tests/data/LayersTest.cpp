// The game's layers: which of them touch in a real physics world, what the held arrow
// touches before and after it flies, and the names the scene dump writes.

#include <string>

#include "content/Game.h"
#include "data/Layers.h"
#include "engine/FixedJoint.h"
#include "engine/PhysicsTestSupport.h"
#include "engine/SceneDump.h"

namespace {

using engine::Rigidbody;
using namespace physics_test;

struct GameLayersTest : ::testing::Test, PhysicsScene {
    GameLayersTest() : PhysicsScene(game::runtimeConfig()) { world().setGravity({0, 0}); }
};

struct LayerCase {
    int moving;
    int still;
    bool touch;
};

TEST_F(GameLayersTest, LayersFilterAsTheCollisionMatrixSays) {
    const LayerCase cases[] = {
        {Layers::Default, Layers::Default, true},  // ragdolls on parts, coins...
        {Layers::Arrow, Layers::Default, true},    // enemy parts, shields, obstacles
        {Layers::Arrow, Layers::Ramp, true},
        {Layers::ArrowEnemy, Layers::Default, true},  // the player's parts and shield
        {Layers::ArrowEnemy, Layers::Ramp, true},
        {Layers::Default, Layers::Ramp, true},   // a ragdoll on a solid ramp
        {Layers::Coin, Layers::Ramp, true},      // coins bounce on solid ramps
        {Layers::Coin, Layers::Default, false},  // a held arrow and its archer
        {Layers::Coin, Layers::Coin, false},
        {Layers::Arrow, Layers::Coin, false},        // a flying arrow and a held one
        {Layers::Arrow, Layers::Arrow, false},       // arrows stuck in a body
        {Layers::Arrow, Layers::ArrowEnemy, false},  // arrows crossing in flight
        {Layers::ArrowEnemy, Layers::ArrowEnemy, false},
        {Layers::UI, Layers::Default, false},
        {Layers::EnemyBody, Layers::Arrow, true},  // each side's parts: the other's arrows
        {Layers::PlayerBody, Layers::ArrowEnemy, true},
        {Layers::EnemyBody, Layers::ArrowEnemy, false},  // never its own side's
        {Layers::PlayerBody, Layers::Arrow, false},
        {Layers::PlayerBody, Layers::Default, false},
        {Layers::Arrow, Layers::Bow, false},  // an enemy's bow never stops a shot
        {Layers::ArrowEnemy, Layers::Bow, false},
        {Layers::Default, Layers::Bow, false},
    };
    for (const LayerCase& c : cases) expectDrop(game::runtimeConfig(), c.moving, c.still, c.touch);
}

TEST_F(GameLayersTest, AHeldArrowTouchesNothingUntilItFliesOnTheArrowLayer) {
    world().setGravity({0, -9.81f});
    // The archer: an animated arm (static collider) and a loose shield body, both around
    // the nocked arrow.
    GameObject& archer = object("archer", {0, 0});
    GameObject& arm = object("arm", {0, 0}, &archer);
    arm.addComponent<engine::BoxCollider>(Vec2{1.2f, 0.3f});
    GameObject& shield = object("shield", {0.2f, 0.5f}, &archer);
    shield.addComponent<Rigidbody>().setGravityScale(0);
    shield.addComponent<engine::BoxCollider>(Vec2{0.2f, 1.4f});
    auto& a = arrow({0.3f, 0}, {0, 0}, Layers::Coin);
    a.setKinematic(true);
    a.gameObject().setParent(&arm, true);
    auto& log = a.gameObject().addComponent<HitLog>();
    for (int i = 0; i < 30; ++i) {
        arm.setLocalRotation(static_cast<float>(i));
        frames(1);
    }
    EXPECT_TRUE(log.hits.empty());
    // The shot: detach, make it dynamic, put it on the flying layer, launch.
    a.gameObject().setParent(nullptr, true);
    a.gameObject().setRotation(0);
    a.setKinematic(false);
    a.gameObject().setLayer(Layers::Arrow);
    a.addForce({45, 0});
    frames(5);
    ASSERT_FALSE(log.hits.empty());  // still overlapping its own archer's parts: it hits them
    EXPECT_TRUE(log.hits[0].hitObject == "arm" || log.hits[0].hitObject == "shield");
}

TEST_F(GameLayersTest, TheDumpNamesEveryLayerAsTheGameDoes) {
    const char* names[] = {"Default", "Coin",       "Arrow",     "ArrowEnemy", "Ramp",
                           "UI",      "PlayerBody", "EnemyBody", "Bow"};
    for (int layer = 0; layer < Layers::Count; ++layer) {
        object(names[layer], {0, 0}).setLayer(layer);
    }
    const nlohmann::json dump = engine::dumpScene(scene());
    ASSERT_EQ(dump.size(), static_cast<size_t>(Layers::Count));
    for (const auto& o : dump) EXPECT_EQ(o.at("layer"), o.at("name"));
    for (int layer = 0; layer < Layers::Count; ++layer) {
        EXPECT_EQ(rt.config().layers.layerFromName(names[layer]), layer) << names[layer];
    }
}

}  // namespace
