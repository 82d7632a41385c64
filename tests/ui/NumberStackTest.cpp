// Damage numbers on the real game screen: hits at either edge of the screen and at its top
// stay whole inside it for every frame a number is up, and hits that come together on one
// archer stack instead of printing over each other. Measured on what is drawn: the label's
// drawn glyphs, scaled and placed as they are on the canvas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlaySceneFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using playtest::PlayScene;

struct Box {
    float left, right, bottom, top;
};

// The drawn text of a number, on the canvas: its pivot is the foot of the label's rect and
// the glyphs sit on that foot, centred.
Box drawnBox(const GameObject& n) {
    const auto* t = n.getComponent<engine::Text>();
    const engine::Vec2 size = t->textSize() * n.localScale().x;
    const Vec3 at = n.localPosition();
    return {at.x - size.x / 2, at.x + size.x / 2, at.y, at.y + size.y};
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

struct Hits {
    const char* name;
    Vec3 where;   // world point of the archer hit (the camera shows x -2.81..2.81, y -5..5)
    int damage;   // each hit's
    int count;    // hits in the same moment
    bool player;  // on the player's archer, else on an enemy
};
void PrintTo(const Hits& h, std::ostream* os) {
    *os << h.name;
}

class NumbersOnScreen : public ::testing::TestWithParam<Hits> {};

TEST_P(NumbersOnScreen, StayWholeInsideTheScreenAndApartFromEachOther) {
    const Hits h = GetParam();
    PlayScene p(180, 320);
    p.load();
    p.rt.setDrawEveryFrame(true);
    p.frame();
    CanvasScript& cs = p.cs();
    for (int i = 0; i < h.count; ++i) {
        if (h.player) {
            cs.showEffectTextTakeHPPlayer(h.where, 0.5f, h.damage);
        } else {
            cs.showEffectTextTakeHP(h.where, 0.5f, h.damage);
        }
    }
    GameObject& canvas = cs.gameObject();
    int checked = 0;
    // Through the growth and the rise and the hold: two seconds at 60 frames a second.
    for (int frame = 0; frame < 120; ++frame) {
        p.frame();
        std::vector<Box> boxes;
        for (size_t i = 0; i < canvas.childCount(); ++i) {
            GameObject* n = canvas.child(i);
            if (n->pooledFrom() != cs.prefabText || !n->activeSelf()) continue;
            const Box b = drawnBox(*n);
            ASSERT_GT(b.right - b.left, 0) << "the number was never drawn";
            EXPECT_GE(b.left, -360) << "cut off on the left, frame " << frame;
            EXPECT_LE(b.right, 360) << "cut off on the right, frame " << frame;
            EXPECT_LE(b.top, 640) << "cut off at the top, frame " << frame;
            EXPECT_GE(b.bottom, -640) << "cut off at the bottom, frame " << frame;
            for (const Box& other : boxes) {
                EXPECT_FALSE(overlap(b, other)) << "two numbers overprint, frame " << frame;
            }
            boxes.push_back(b);
            ++checked;
        }
        if (frame == 0) {
            ASSERT_EQ(static_cast<int>(boxes.size()), h.count);
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(checked, 60 * h.count);
    // Each archer's bar stays whole on screen too.
    const GameObject& bar = h.player ? *cs.trHPPlayer : *cs.trHP;
    const float half = bar.getComponent<engine::UiRect>()->sizeDelta.x / 2;
    EXPECT_GE(bar.localPosition().x - half, -360);
    EXPECT_LE(bar.localPosition().x + half, 360);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, NumbersOnScreen,
    ::testing::Values(Hits{"AHeadShotAtTheRightEdge", {2.75f, 1, 0}, 300, 1, false},
                      Hits{"APlayerHitAtTheLeftEdge", {-2.75f, -1, 0}, 145, 1, true},
                      Hits{"AHitAtTheTop", {0.5f, 4.6f, 0}, 90, 1, false},
                      Hits{"ATripleShotAtTheRightEdge", {2.6f, 0, 0}, 300, 3, false},
                      Hits{"TwoHitsAtOnceOnThePlayer", {-1, -2, 0}, 60, 2, true}),
    [](const ::testing::TestParamInfo<Hits>& i) { return std::string(i.param.name); });

// A hit on the player and one on an enemy far apart keep their own spots: stacking is for
// numbers that would print over each other.
TEST(NumberStackTest, HitsOnTwoArchersKeepTheirOwnSpots) {
    PlayScene p(180, 320);
    p.load();
    p.frame();
    CanvasScript& cs = p.cs();
    cs.showEffectTextTakeHP({2, 1, 0}, 0.5f, 30);
    cs.showEffectTextTakeHPPlayer({-2, 1, 0}, 0.5f, 30);
    cs.showEffectTextTakeHPPlayer({2, 1, 0}, 0.5f, 30);  // the player's, over the enemy
    const Vec3 spot = cs.worldToCanvas({2, 1, 0}) + Vec3{0, 120, 0};
    const Vec3 other = cs.worldToCanvas({-2, 1, 0}) + Vec3{0, 120, 0};
    int atSpot = 0, atOther = 0;
    for (size_t i = 0; i < cs.gameObject().childCount(); ++i) {
        const GameObject* n = cs.gameObject().child(i);
        if (n->pooledFrom() != cs.prefabText || !n->activeSelf()) continue;
        const Vec3 at = n->localPosition();
        if (std::abs(at.x - spot.x) < 1e-3f && std::abs(at.y - spot.y) < 1e-3f) ++atSpot;
        if (std::abs(at.x - other.x) < 1e-3f && std::abs(at.y - other.y) < 1e-3f) ++atOther;
    }
    // Its own spot for each archer's first number: the enemy's and the player's over the
    // enemy share no slot, as they are not the same archer's.
    EXPECT_EQ(atSpot, 2);
    EXPECT_EQ(atOther, 1);
}

}  // namespace
