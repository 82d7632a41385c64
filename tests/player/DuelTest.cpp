// The duel on the real play scene: how far a full and a half draw carry against the
// distance to the first enemy, and a drag through the touch pad in screen pixels that
// shoots, hits and shows in the scene dump.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/Layers.h"
#include "engine/Input.h"
#include "engine/SceneDump.h"
#include "support/DuelFixture.h"

namespace {

using duel::Duel;
using engine::GameObject;
using engine::Vec3;

// Shoots with a drag of `draw` canvas units at `degrees` below the horizontal, back from
// the enemy, and follows the arrow until it comes down through height `floorY` or hits
// something; the x where it did.
float landingX(Duel& d, float draw, float degrees, float floorY) {
    const float r = degrees * engine::kDeg2Rad;
    const Vec3 drag{-draw * std::cos(r), -draw * std::sin(r), 0};
    for (int i = 0; i < 4; ++i) {
        d.aim(drag);
        d.frame();
    }
    d.aim(drag);
    GameObject& arrow = d.archer().rg2D->gameObject();
    const Arrow& a = *arrow.getComponent<Arrow>();
    d.release();
    float lastY = arrow.position().y;
    for (int i = 0; i < 300 && a.isMoving; ++i) {
        d.frame();
        const float y = arrow.position().y;
        if (y < floorY && y < lastY) break;
        lastY = y;
    }
    return arrow.position().x;
}

// Until the gauge is full again and the next arrow is in the hand.
void reload(Duel& d) {
    ASSERT_TRUE(d.runFramesUntil([&] { return d.gauge() >= 1 && d.archer().rg2D; }, 100));
}

TEST(DuelTest, AFullDrawCarriesPastTheFirstEnemyAndAHalfDrawFallsShort) {
    Duel d;
    d.startShooting();
    const GameObject& man = d.archer().gameObject();
    const GameObject& enemy = d.enemy()->gameObject();
    // The first duel: the archer on the left aiming right, the enemy up the ramp.
    ASSERT_FALSE(d.archer().isLeftRight);
    const float gap = enemy.position().x - man.position().x;
    ASSERT_GT(gap, 8);
    // The height the enemy stands at (its root is 2 above its soles).
    const float feet = enemy.position().y - 2;

    const float full = landingX(d, 180, 45, feet) - man.position().x;
    reload(d);
    const float half = landingX(d, 90, 45, feet) - man.position().x;
    RecordProperty("distance_between_archers", std::to_string(gap));
    RecordProperty("full_draw_range", std::to_string(full));
    RecordProperty("half_draw_range", std::to_string(half));
    EXPECT_GT(full, gap * 1.3f) << "a full draw reaches the enemy with room to spare";
    EXPECT_LT(half, gap * 0.7f) << "a half draw falls well short";
}

// The pixel where a canvas position is on this screen.
engine::Vec2 pixelOf(const Duel& d, engine::Vec2 canvas) {
    const auto w = static_cast<float>(d.rt.screenWidth());
    const auto h = static_cast<float>(d.rt.screenHeight());
    return {static_cast<float>(d.rt.screenWidth() / 2) + canvas.x * w / 720,
            static_cast<float>(d.rt.screenHeight() / 2) + canvas.y * h / 1280};
}

// A finger down at canvas point `from`, dragged in ten moves to `from + drag`, lifted.
void dragAndRelease(Duel& d, engine::Vec2 from, engine::Vec2 drag) {
    using engine::PointerPhase;
    d.rt.queuePointer({PointerPhase::Down, 1, pixelOf(d, from)});
    d.frame();
    for (int i = 1; i <= 10; ++i) {
        d.rt.queuePointer(
            {PointerPhase::Move, 1, pixelOf(d, from + drag * (static_cast<float>(i) / 10.0f))});
        d.frame();
    }
    d.rt.queuePointer({PointerPhase::Up, 1, pixelOf(d, from + drag)});
}

const nlohmann::json* componentIn(const nlohmann::json& dump, const std::string& type) {
    for (const auto& o : dump["objects"]) {
        for (const auto& c : o["components"]) {
            if (c["type"] == type) return &c;
        }
    }
    return nullptr;
}

TEST(DuelTest, ADragOnThePadShootsACurvingArrowAndAnAimedShotScoresThirty) {
    Duel d;
    d.startShooting();
    ArcherMan& a = d.archer();
    GameObject& first = a.rg2D->gameObject();
    const float startX = first.position().x;

    // Back and down from the middle of the screen: the arrow flies up and to the right.
    const float r = 25 * engine::kDeg2Rad;
    dragAndRelease(d, {100, 100}, {-200 * std::cos(r), -200 * std::sin(r)});
    EXPECT_TRUE(d.cs().p1->activeSelf()) << "still down";
    d.frame();  // the release
    EXPECT_FALSE(d.cs().p1->activeSelf());
    EXPECT_FALSE(d.cs().p2->activeSelf());
    EXPECT_FALSE(a.rg2D);
    EXPECT_EQ(first.layer(), Layers::Arrow);
    EXPECT_EQ(first.parent(), nullptr);
    EXPECT_NEAR(a.dist, 180, 1e-3f);

    // Away from the archer along a curve: it turns downward as it goes.
    const float rot0 = first.rotation();
    const float releasedAt = first.position().x;
    d.frames(11);
    EXPECT_GT(first.position().x, releasedAt + 2.5f) << "at about 14 units a second";
    EXPECT_GT(releasedAt, startX - 1.5f) << "from the bow, pulled back at most a draw";
    EXPECT_LT(first.rotation(), rot0 - 2);
    // The next arrow is nocked 0.2 s after the release.
    ASSERT_TRUE(a.rg2D);
    EXPECT_NE(&a.rg2D->gameObject(), &first);

    // It hits the enemy's body: 30 points, in the dump.
    const Arrow& arrow = *first.getComponent<Arrow>();
    ASSERT_TRUE(d.runFramesUntil([&] { return !arrow.isMoving; }, 100));
    EXPECT_TRUE(arrow.isTakeDamage);
    EXPECT_EQ(first.root().getComponent<Enemy>(), d.enemy()) << "stuck in the enemy";
    const nlohmann::json dump = engine::dumpRuntime(d.rt);
    EXPECT_EQ(dump["timeScale"], 1.0);
    const nlohmann::json* screen = componentIn(dump, "CanvasScript");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ((*screen)["score"], 30);
    const nlohmann::json* archer = componentIn(dump, "ArcherMan");
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ((*archer)["hp0"], a.hp0);
    EXPECT_EQ((*archer)["atk"], a.atk);
    EXPECT_NEAR((*archer)["dist"].get<float>(), 180, 1e-3f);
    EXPECT_EQ((*archer)["isFiring"], false);
}

}  // namespace
