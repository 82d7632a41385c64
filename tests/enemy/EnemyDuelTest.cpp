// The enemy in the real play scene: it shoots at an idle player on its clock, its arrows
// fly on the enemy-arrow layer and stick, and a kill ends the duel in a thrown ragdoll,
// five coins that reach the counter, and the next segment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/Archers.h"
#include "data/Layers.h"
#include "enemy/ArrowEnemy.h"
#include "enemy/Coin.h"
#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/Rigidbody.h"
#include "engine/Screenshot.h"
#include "engine/Store.h"
#include "engine/Weak.h"
#include "engine/ui/UiRect.h"
#include "support/DuelFixture.h"

namespace {

using duel::Duel;
using engine::GameObject;

// Enemies standing where the first one stands, made the way the level driver makes it.
std::vector<Enemy*> squadAt(Duel& d, const Enemy& first, int count) {
    std::vector<Enemy*> squad{const_cast<Enemy*>(&first)};
    for (int i = 1; i < count; ++i) {
        GameObject& o = d.scene().instantiate(content::enemyTemplate(), {0, 0, 0}, 0);
        o.setLocalScale(first.gameObject().localScale());
        o.setPosition(first.gameObject().position());
        auto* e = o.getComponent<Enemy>();
        e->setSkin(i % 12);
        squad.push_back(e);
    }
    return squad;
}

// The arrow's mass sets the launch speed. With the first level's wide scatter of aim
// points (divisor 40) a little over a quarter of the shots is the most any mass gives:
// 0.09 to 0.095 hit about 27% to 31% of a few hundred shots, lighter arrows fly over the
// archer and heavier ones fall short.
TEST(EnemyDuel, AnIdlePlayerOnTheFirstLevelIsHitByAboutOneShotInFour) {
    Duel d(duel::portrait(2024));
    Enemy& first = d.startFirstDuel();
    d.archer().hp = 1000000000;  // it must stand through every shot
    constexpr int kEnemies = 20;
    constexpr int kShotsEach = 10;
    std::vector<Enemy*> squad = squadAt(d, first, kEnemies);
    d.frame();
    std::vector<int> shots(squad.size(), 0);
    std::vector<bool> drawing(squad.size(), false);
    int total = 0;
    for (Enemy* e : squad) e->time = e->timeShoot;  // the first shot at once
    // Arrows come back from the pool for later shots: a hit is one life of an arrow that
    // has stuck in the archer.
    std::set<std::pair<const GameObject*, uint32_t>> hitsSeen;
    const auto noteHits = [&] {
        for (const auto& entry : d.archer().listArrow) {
            if (const ArrowEnemy* a = entry.get())
                hitsSeen.emplace(&a->gameObject(), a->gameObject().life());
        }
    };
    for (int f = 0; f < 60 * 400 && total < kEnemies * kShotsEach; ++f) {
        for (size_t i = 0; i < squad.size(); ++i) {
            Enemy* e = squad[i];
            if (drawing[i] && !e->isAttcking) {
                ++shots[i];
                ++total;
                // The clock is run short here: the flight does not depend on it.
                e->time = shots[i] < kShotsEach ? e->timeShoot - 0.05f : -1e9f;
            }
            drawing[i] = e->isAttcking;
        }
        d.frame();
        noteHits();
    }
    for (float t = 0; t < 3; t += d.step()) {  // the last arrows land
        d.frame();
        noteHits();
    }
    ASSERT_EQ(total, kEnemies * kShotsEach);
    const auto hits = static_cast<int>(hitsSeen.size());
    const double rate = static_cast<double>(hits) / total;
    std::printf("enemy arrow mass %.3f: %d hits of %d shots (%.1f%%)\n",
                static_cast<double>(content::kEnemyArrowMass), hits, total, rate * 100);
    EXPECT_GE(rate, 0.2);
    EXPECT_LE(rate, 0.5);
}

TEST(EnemyDuel, TheFirstEnemyShootsOnItsClockAndItsArrowsFlyOnTheirLayerAndStick) {
    Duel d(duel::portrait(11));
    Enemy& e = d.startFirstDuel();
    d.archer().hp = 1000000000;
    ASSERT_TRUE(e.rg2D);
    EXPECT_EQ(e.rg2D->gameObject().layer(), Layers::Coin);
    // 0.3 s after its first frame it draws; the shot clock stands at 0 meanwhile.
    ASSERT_TRUE(d.runUntil([&] { return e.isAttcking; }, 1));
    EXPECT_EQ(e.time, 0);
    EXPECT_TRUE(e.lockCountShoot);
    ASSERT_TRUE(d.runUntil([&] { return !e.isAttcking; }, 8));
    d.run(0.05f);  // the launch force acts in the next physics step
    std::vector<ArrowEnemy*> flying;
    for (ArrowEnemy* a : d.arrows()) {
        if (a->isMoving) flying.push_back(a);
    }
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->gameObject().layer(), Layers::ArrowEnemy);
    EXPECT_EQ(flying[0]->gameObject().parent(), nullptr);
    EXPECT_FALSE(flying[0]->rig->isKinematic());
    EXPECT_GT(flying[0]->rig->velocity().length(), 8.0f);
    // Re-armed 0.2 s later, with a new arrow (the shot one is never reused).
    d.run(0.3f);
    ASSERT_TRUE(e.rg2D);
    EXPECT_NE(&e.rg2D->gameObject(), &flying[0]->gameObject());
}

TEST(EnemyDuel, AKillThrowsTheRagdollBurstsFiveCoinsThatReachTheCounterAndTheNextSegmentBegins) {
    Duel d(duel::portrait(5));
    Enemy& e = d.startFirstDuel();
    d.archer().hp = 1000000000;
    const int segment = d.gc().indexSegmentOfCurrentLevel;
    const int coins = CanvasScript::instance->coins;
    const engine::Vec3 at = e.gameObject().position();
    engine::Weak<GameObject> enemyObject = &e.gameObject();

    e.takeDamage({-20, 0, 0}, e.hp);
    std::vector<GameObject*> ragdolls =
        d.named(e.gameObject().localScale().x > 0 ? "RagdollEnemy" : "RagdollEnemy2");
    ASSERT_EQ(ragdolls.size(), 1u);
    GameObject* torso = ragdolls[0]->child(0);
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(d.named("Coin").size(), 5u);
    d.frame();
    EXPECT_FALSE(enemyObject) << "the enemy is destroyed";

    // Thrown up, then falling back onto the ramp.
    float highest = torso->position().y;
    engine::Weak<GameObject> ragdoll = ragdolls[0];
    d.runUntil(
        [&] {
            highest = std::max(highest, torso->position().y);
            return false;
        },
        0.9f);
    EXPECT_GT(highest, at.y + 0.5f);
    EXPECT_EQ(d.gc().indexSegmentOfCurrentLevel, segment) << "not before a second";

    // Five coins of ten reach the counter about four seconds after the death.
    d.run(3.0f);
    EXPECT_EQ(CanvasScript::instance->coins, coins);
    d.run(1.2f);
    EXPECT_EQ(CanvasScript::instance->coins, coins + 50);
    EXPECT_EQ(d.rt.store().getInt("coins", 0), coins + 50);
    EXPECT_GT(d.gc().indexSegmentOfCurrentLevel, segment) << "the next segment began";
}

}  // namespace

namespace {

// The death as the player sees it: the ragdoll in flight and later lying on the ramp, and
// the coins on their way to the counter, all on screen. Set ARCHER_DEATH_PNG to a path
// prefix to keep the pictures.
TEST(EnemyDuel, TheDeathPlaysOutOnScreen) {
    Duel d(duel::portrait(5, 360));
    Enemy& e = d.startFirstDuel();
    d.archer().hp = 1000000000;
    const char* keep = std::getenv("ARCHER_DEATH_PNG");
    auto picture = [&](const char* what) {
        if (!keep) return;
        std::string error;
        EXPECT_TRUE(engine::saveScreenshot(d.rt.system<engine::Graphics>(),
                                           std::string(keep) + what + ".png", error))
            << error;
    };
    auto* cam = d.gc().cam->getComponent<engine::Camera>();
    auto onScreen = [&](engine::Vec3 p) {
        const engine::Vec3 v = cam->worldToViewportPoint(p);
        return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
    };
    ASSERT_TRUE(d.runUntil([&] { return e.isAttcking; }, 2));
    d.run(0.5f);
    picture("drawing");

    e.takeDamage({-20, 0, 0}, e.hp);
    GameObject* ragdoll = d.scene().allObjects().back();
    for (GameObject* o : d.scene().allObjects()) {
        if (o->name().rfind("RagdollEnemy", 0) == 0) ragdoll = o;
    }
    GameObject* torso = ragdoll->child(0);
    d.run(0.35f);
    picture("ragdoll");
    EXPECT_TRUE(onScreen(torso->position()));
    d.run(0.6f);
    EXPECT_TRUE(onScreen(torso->position())) << "it lands on the ramp, in view";
    picture("fallen");
    d.run(2.1f);  // the coins are about to leave for the counter
    const CanvasScript& cs = *CanvasScript::instance;
    const engine::Vec3 counter =
        Coin::viewportTarget(cs.trTextCoin->localPosition(), cs.rect->size().x, cs.rect->size().y);
    auto gaps = [&] {
        std::vector<float> out;
        for (GameObject* c : d.named("Coin")) {
            out.push_back(distance(cam->worldToViewportPoint(c->position()).xy(), counter.xy()));
        }
        return out;
    };
    const std::vector<float> before = gaps();
    d.run(0.6f);
    picture("coins");
    const std::vector<float> during = gaps();
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(during.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_LT(during[i], before[i] * 0.75f) << "coin " << i << " closes on the counter";
    }
}

}  // namespace
