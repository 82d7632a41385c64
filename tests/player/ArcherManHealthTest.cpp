// The player archer's health: the damage rule, the death into a ragdoll in the archer's
// pose and the rescue or game over it leads to, the revival, the full-health booster, the
// shield and the clearing of stuck enemy arrows.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../ui/PlaySceneFixture.h"
#include "content/Ramp.h"
#include "data/DataLevel.h"
#include "enemy/ArrowEnemy.h"
#include "engine/HingeJoint.h"
#include "engine/ObjectPool.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "services/Progress.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using playtest::PlayScene;

constexpr float kStep = 1.0f / 64;

// Pictures told apart by their scale.
engine::Sprite picture(float ppu) {
    engine::Sprite s;
    s.pixelsPerUnit = ppu;
    return s;
}

// The small body every test archer has as its child 0: "bone" with "than" (two children)
// and "leg", each with a picture.
void addBody(engine::Scene& s, GameObject& root) {
    GameObject& bone = s.createObject("bone", &root);
    GameObject& than = s.createObject("than", &bone);
    GameObject& head = s.createObject("head", &than);
    s.createObject("arm", &than);
    GameObject& leg = s.createObject("leg", &bone);
    for (GameObject* o : {&than, &head, &leg}) {
        o->addComponent<engine::SpriteRenderer>().sprite = picture(100);
    }
}

// A ragdoll template: a root standing for the archer's child 0, its child 0 the thrown
// body (no gravity, mass 1) with the head (its own body and a hinge waiting to be enabled),
// then a leg. The root's name tells the two templates apart.
GameObject& buildRagdoll(engine::Scene& s, const char* name) {
    GameObject& root = s.createObject(name);
    root.addComponent<engine::SpriteRenderer>();
    GameObject& than = s.createObject("than", &root);
    auto& body = than.addComponent<engine::Rigidbody>();
    body.setGravityScale(0);
    body.setMass(1);
    than.addComponent<engine::SpriteRenderer>();
    GameObject& head = s.createObject("head", &than);
    head.addComponent<engine::SpriteRenderer>();
    head.addComponent<engine::Rigidbody>().setGravityScale(0);
    head.addComponent<engine::HingeJoint>().setEnabled(false);
    s.createObject("leg", &root);
    return root;
}
const engine::Template& ragdollRight() {
    static const engine::Template tpl{
        "RagdollRight", [](engine::Scene& s) -> GameObject& { return buildRagdoll(s, "right"); }};
    return tpl;
}
const engine::Template& ragdollLeft() {
    static const engine::Template tpl{
        "RagdollLeft", [](engine::Scene& s) -> GameObject& { return buildRagdoll(s, "left"); }};
    return tpl;
}

// The play UI with a player archer that has a body (child 0), an empty child 1, the shield
// (child 2), the two ragdoll templates, a level driver on level `level` and stand-ins for
// the rescue offer and game-over panels.
class Health : public ::testing::Test {
  protected:
    Health() : p(180, 320) {}

    void start(int level = 0, int hp = 200) {
        data.levels.resize(1);
        data.levels[0].arrRamps.resize(3);
        ::Progress::write(p.rt.store(), ::Progress::level, level);
        p.extra = [this](engine::Scene& s) {
            GameObject& player = ArcherMan::instance->gameObject();
            addBody(s, player);
            s.createObject("ik", &player);
            GameObject& shield = s.createObject("shield", &player);
            s.createObject("PShield", &shield);
            shield.setActive(false);
            ArcherMan::instance->prefabsRagoll = &ragdollRight();
            ArcherMan::instance->prefabsRagoll2 = &ragdollLeft();
            GameObject& o = s.createObject("GameController");
            gc = &o.addComponent<GameController>();
            gc->rampPrefab = &content::rampTemplate();
            gc->dataLevel = &data;
        };
        p.load();
        CanvasScript& cs = p.cs();
        rescue = &s().createObject("panelGameRescure", &cs.gameObject());
        lose = &s().createObject("panelGameLose", &cs.gameObject());
        rescue->setActive(false);
        lose->setActive(false);
        cs.panelGameRescure = rescue;
        cs.panelGameLose = lose;
        p.frame(kStep);
        man().hp = hp;
        man().hp0 = 200;
        man().def = 0;
    }
    engine::Scene& s() { return p.rt.activeScene(); }
    ArcherMan& man() { return p.archer(); }
    GameObject& self() { return man().gameObject(); }
    GameObject& shield() { return *self().child(2); }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) p.frame(kStep);
    }
    // Long stretches where nothing is due, in coarser frames (drawing costs).
    void idle(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 8)); ++i) p.frame(0.125f);
    }
    // The damage numbers showing now, latest first.
    std::vector<std::string> numbers() {
        std::vector<std::string> out;
        GameObject& canvas = p.cs().gameObject();
        for (size_t i = 0; i < canvas.childCount(); ++i) {
            GameObject* c = canvas.child(i);
            if (c->pooledFrom() == p.cs().prefabText && c->activeSelf()) {
                out.push_back(c->getComponent<engine::Text>()->text());
            }
        }
        return out;
    }
    [[nodiscard]] std::vector<GameObject*> ragdolls() {
        std::vector<GameObject*> out;
        for (GameObject* o : s().allObjects()) {
            if ((o->name() == "right" || o->name() == "left") && !o->destroyPending()) {
                out.push_back(o);
            }
        }
        return out;
    }
    float playerBar() { return p.cs().trHPPlayer->child(0)->localScale().x; }

    PlayScene p;
    DataLevel data;
    GameController* gc = nullptr;
    GameObject* rescue = nullptr;
    GameObject* lose = nullptr;
};

TEST_F(Health, AHitCostsTheDamagePlusTwiceTheLevelLessTheDefenceNeverBelowZero) {
    struct Case {
        const char* name;
        int damage;
        int level;
        int def;
        int taken;
    };
    const Case cases[] = {
        {"body, first level", 30, 0, 0, 30},      {"head, first level", 90, 0, 0, 90},
        {"body, level 9, def 10", 30, 9, 10, 38}, {"head, level 9, def 10", 90, 9, 10, 98},
        {"body, def 40", 30, 0, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.level);
        ASSERT_EQ(gc->currentLevel, c.level);
        man().def = c.def;
        man().takeDamage({1, 0}, c.damage);
        EXPECT_EQ(man().hp, 200 - c.taken);
        ASSERT_FALSE(numbers().empty());
        EXPECT_EQ(numbers().front(), std::to_string(-c.taken));  // "0" for no loss
        EXPECT_TRUE(p.cs().trHPPlayer->activeSelf());
        EXPECT_FLOAT_EQ(playerBar(), static_cast<float>(200 - c.taken) / 200);
        EXPECT_TRUE(self().activeSelf());
    }
}

TEST_F(Health, HitsOnADeadOrNotYetStartedArcherChangeAndShowNothing) {
    for (int hp : {0, -5}) {
        SCOPED_TRACE(hp);
        start(0, hp);
        man().takeDamage({1, 0}, 90);
        EXPECT_EQ(man().hp, hp);
        EXPECT_TRUE(numbers().empty());
        EXPECT_FALSE(p.cs().trHPPlayer->activeSelf());
        EXPECT_TRUE(self().activeSelf());
        EXPECT_TRUE(ragdolls().empty());
        EXPECT_FALSE(man().rescuredHero);
    }
}

TEST_F(Health, AHitToExactlyZeroKillsIntoARagdollAndTheRescueOfferFollows) {
    start(0, 30);
    man().takeDamage({4, 0}, 30);
    EXPECT_EQ(man().hp, 0);
    EXPECT_FALSE(self().activeSelf());
    EXPECT_FALSE(TouchPad::Instance->gameObject().activeSelf());
    ASSERT_EQ(ragdolls().size(), 1u);
    EXPECT_EQ(numbers().front(), "-30");
    EXPECT_FLOAT_EQ(playerBar(), 0);  // an empty bar
    EXPECT_TRUE(man().rescuredHero);
    // The offer comes 4 s of real time later and pauses the game.
    run(3.9f);
    EXPECT_FALSE(rescue->activeSelf());
    run(0.15f);
    EXPECT_TRUE(rescue->activeSelf());
    EXPECT_EQ(p.rt.time().timeScale(), 0);
    EXPECT_FALSE(lose->activeSelf());
    // A hit on the dead archer does nothing.
    man().takeDamage({4, 0}, 90);
    EXPECT_EQ(man().hp, 0);
    EXPECT_EQ(ragdolls().size(), 1u);
}

TEST_F(Health, FacingPicksTheRagdollTemplateWhichTakesThePoseAndThePictures) {
    struct Case {
        float scaleX;
        const char* ragdoll;
    };
    for (const Case c : {Case{1, "right"}, Case{-1, "left"}}) {
        SCOPED_TRACE(c.ragdoll);
        start();
        self().setPosition({1.5f, -2, 0});
        self().setLocalScale({c.scaleX, 1, 1});
        GameObject& than = *self().find("bone/than");
        than.setLocalPosition({0.1f, 0.2f, 0});
        than.setLocalRotation(33);
        self().find("bone/than/head")->setLocalRotation(-12);
        than.getComponent<engine::SpriteRenderer>()->sprite = picture(123);
        self().find("bone/than/head")->getComponent<engine::SpriteRenderer>()->sprite = picture(77);
        man().takeDamage({0, 0}, 500);

        ASSERT_EQ(ragdolls().size(), 1u);
        GameObject& r = *ragdolls()[0];
        EXPECT_EQ(r.name(), c.ragdoll);
        EXPECT_NEAR(r.position().x, 1.5f, 1e-4f);
        EXPECT_NEAR(r.position().y, -2, 1e-4f);
        EXPECT_EQ(r.localScale(), (Vec3{c.scaleX, 1, 1}));
        GameObject& thrown = *r.child(0);
        EXPECT_EQ(thrown.localPosition(), (Vec3{0.1f, 0.2f, 0}));
        EXPECT_EQ(thrown.localRotation(), 33);
        EXPECT_EQ(thrown.getComponent<engine::SpriteRenderer>()->sprite.pixelsPerUnit, 123);
        EXPECT_TRUE(thrown.child(0)->getComponent<engine::HingeJoint>()->enabled());
        EXPECT_EQ(thrown.child(0)->localRotation(), -12);
        EXPECT_EQ(thrown.child(0)->getComponent<engine::SpriteRenderer>()->sprite.pixelsPerUnit,
                  77);
        // The archer's "arm" has no counterpart in the ragdoll; the rest is copied.
        EXPECT_EQ(thrown.childCount(), 1u);
        EXPECT_EQ(man().rigRagdoll.get(), thrown.getComponent<engine::Rigidbody>());
    }
}

TEST_F(Health, TheRagdollLeavesWithTheSetVelocityPlusTheHitsPushOverOneStep) {
    start(0, 10);
    man().takeDamage({2, -1}, 30);
    engine::Rigidbody& body = *man().rigRagdoll.get();
    const Vec2 set = body.velocity();
    // (a x 5, b x 5): a in [-3, 3), b in [3, 5); spinning a whole number of degrees.
    const float a = set.x / 5;
    const float b = set.y / 5;
    EXPECT_EQ(a, std::round(a));
    EXPECT_GE(a, -3);
    EXPECT_LE(a, 2);
    EXPECT_TRUE(b == 3 || b == 4) << b;
    const float spin = body.angularVelocity();
    EXPECT_NEAR(spin, std::round(spin), 1e-3f);
    EXPECT_GE(spin, -90);
    EXPECT_LT(spin, 90);
    // The push acts once, over the next physics step: dir x 25 x step / mass.
    p.frame(p.rt.time().fixedDeltaTime());
    const float k = 25 * p.rt.time().fixedDeltaTime();
    EXPECT_NEAR(body.velocity().x, set.x + 2 * k, 1e-3f);
    EXPECT_NEAR(body.velocity().y, set.y - 1 * k, 1e-3f);
    p.frame(p.rt.time().fixedDeltaTime());
    EXPECT_NEAR(body.velocity().x, set.x + 2 * k, 1e-3f);
}

// A death cuts a move between ramps short: while the archer is down the level driver is
// not called back. The revival takes the move up again from where the archer fell, so the
// next enemy comes (else the revived archer would stand on an empty ramp for good).
TEST_F(Health, ADeathDuringAMoveStopsItAndTheRevivalGoesOnWithIt) {
    for (const bool hop : {false, true}) {
        SCOPED_TRACE(hop ? "hop" : "run");
        start(0, 30);
        bool arrived = false;
        const Vec3 to = self().position() + Vec3{3, 0, 0};
        if (hop) {
            man().jumpToTarget(to, [&arrived] { arrived = true; });
        } else {
            man().moveToTarget(to, [&arrived] { arrived = true; });
        }
        run(0.1f);
        ASSERT_TRUE(man().isMoving);
        man().takeDamage({1, 0}, 30);
        idle(6);
        EXPECT_FALSE(arrived);
        man().continueMyMan();
        p.rt.time().setTimeScale(1);
        EXPECT_TRUE(man().isMoving);
        run(4);  // fine frames: a hop lands short by its last frame's share of the way
        EXPECT_TRUE(arrived);
        EXPECT_FALSE(man().isMoving);
        EXPECT_NEAR(self().position().x, to.x, 0.16f);
        // Once made, the move is over: a later death and revival start nothing.
        arrived = false;
        man().takeDamage({1, 0}, 500);
        man().continueMyMan();
        idle(2);
        EXPECT_FALSE(arrived);
        EXPECT_FALSE(man().isMoving);
    }
}

TEST_F(Health, RevivalStandsTheArcherUpWithFullHealthAndTheSecondDeathIsGameOver) {
    start(0, 50);
    self().setPosition({2, 1, 0});
    man().takeDamage({1, 0}, 90);
    run(4.1f);
    ASSERT_TRUE(rescue->activeSelf());
    GameObject* ragdoll = ragdolls().at(0);

    // The rewarded video's callback: the panel goes and the game runs again.
    man().continueMyMan();
    rescue->setActive(false);
    p.rt.time().setTimeScale(1);
    EXPECT_EQ(man().hp, 200);
    EXPECT_TRUE(self().activeSelf());
    EXPECT_EQ(self().position(), (Vec3{2, 1, 0}));
    EXPECT_TRUE(TouchPad::Instance->gameObject().activeSelf());
    // The whole ragdoll goes, not only its thrown part: no loose limbs stay behind.
    EXPECT_TRUE(ragdoll->destroyPending());
    p.frame(kStep);
    EXPECT_TRUE(ragdolls().empty());
    EXPECT_TRUE(man().rescuredHero);

    // The second death: no second offer; the game-over screen 2 s later, health reset,
    // the game paused.
    man().takeDamage({1, 0}, 250);
    EXPECT_EQ(man().hp, 0);
    run(1.9f);
    EXPECT_FALSE(lose->activeSelf());
    run(0.15f);
    EXPECT_TRUE(lose->activeSelf());
    EXPECT_FALSE(rescue->activeSelf());
    EXPECT_EQ(man().hp, man().hp0);
    EXPECT_EQ(p.rt.time().timeScale(), 0);
    idle(5);
    EXPECT_FALSE(rescue->activeSelf());
}

TEST_F(Health, FullHealthRestoresHp0AndShowsAnUnsignedHealOnAFullBar) {
    start(0, 20);
    man().fullHP();
    EXPECT_EQ(man().hp, 200);
    ASSERT_EQ(numbers().size(), 1u);
    EXPECT_EQ(numbers().front(), "1000");
    EXPECT_TRUE(p.cs().trHPPlayer->activeSelf());
    EXPECT_FLOAT_EQ(playerBar(), 1);
}

TEST_F(Health, TheShieldUsedTwiceInARowHidesFiveSecondsAfterTheFirstUse) {
    start();
    ASSERT_FALSE(shield().activeSelf());
    man().startSequence(man().coActiveShield());
    EXPECT_TRUE(shield().activeSelf());
    run(2);
    man().activeShield();
    run(2.95f);
    EXPECT_TRUE(shield().activeSelf());
    run(0.1f);
    EXPECT_FALSE(shield().activeSelf());
    idle(3);
    EXPECT_FALSE(shield().activeSelf());
    // Taken down early by the level driver before a jump.
    man().activeShield();
    man().disableShield();
    EXPECT_FALSE(shield().activeSelf());
}

TEST_F(Health, ADeathWithTheShieldUpLeavesItUpAfterTheRevival) {
    start(0, 30);
    man().activeShield();
    run(2);
    man().takeDamage({1, 0}, 30);
    EXPECT_TRUE(shield().activeSelf());
    idle(5);
    man().continueMyMan();
    p.rt.time().setTimeScale(1);
    EXPECT_TRUE(shield().activeInHierarchy());
    idle(8);
    EXPECT_TRUE(shield().activeInHierarchy());
    man().disableShield();  // the level driver, before the next jump
    EXPECT_FALSE(shield().activeSelf());
}

TEST_F(Health, ClearingRecyclesOnlyStuckArrowsThatAreShowingAndHaveHurt) {
    start();
    struct Stuck {
        const char* name;
        bool shown;
        bool hurt;
        bool cleared;
    };
    const Stuck cases[] = {
        {"stuck in the archer", true, true, true},
        {"hidden", false, true, false},
        {"has not hurt", true, false, false},
    };
    std::vector<ArrowEnemy*> arrows;
    for (const Stuck& c : cases) {
        GameObject& o = s().createObject(c.name, self().child(0));
        auto& a = o.addComponent<ArrowEnemy>();
        a.isTakeDamage = c.hurt;
        o.setActive(c.shown);
        man().addToListArrow(&a);
        arrows.push_back(&a);
    }
    GameObject& gone = s().createObject("gone");
    man().addToListArrow(&gone.addComponent<ArrowEnemy>());
    gone.destroy();
    p.frame(kStep);
    ASSERT_EQ(man().listArrow.size(), 4u);

    man().recycleAllArrowChildren();
    for (size_t i = 0; i < arrows.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(arrows[i]->gameObject().destroyPending(), cases[i].cleared);
    }
    EXPECT_EQ(man().listArrow.size(), 4u);  // the list is kept
    p.frame(kStep);
    EXPECT_FALSE(man().listArrow[0]);
    EXPECT_TRUE(man().listArrow[1]);

    // Dying clears them too, before the ragdoll copies the pose.
    arrows[2]->isTakeDamage = true;
    man().hp = 10;
    man().takeDamage({1, 0}, 30);
    EXPECT_TRUE(arrows[2]->gameObject().destroyPending());
    EXPECT_FALSE(arrows[1]->gameObject().destroyPending());
}

}  // namespace
