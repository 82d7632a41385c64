// The first-level hint on the real play scene: it is up before the first enemy may shoot,
// the world waits under it (the enemy does not shoot, nothing hurts the archer) while its
// ghost of the drag plays on, it keeps clear of both archers' health bars, and its button
// lets the duel begin.

#include <gtest/gtest.h>

#include <utility>

#include "enemy/ArrowEnemy.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "support/DuelFixture.h"
#include "ui/GhostDrag.h"

namespace {

using duel::Duel;
using engine::Vec2;
using engine::Vec3;

// Enemy arrows let go of: dynamic, shown.
int enemyShots(Duel& d) {
    int n = 0;
    for (engine::GameObject* o : d.rt.activeScene().allObjects()) {
        const auto* a = o->getComponent<ArrowEnemy>();
        if (a && o->activeInHierarchy() && a->rig && !a->rig->isKinematic()) ++n;
    }
    return n;
}

void press(Duel& d, engine::GameObject& button) {
    const auto* canvas = d.cs().gameObject().getComponent<engine::Canvas>();
    const Vec2 at = canvas->canvasToScreen(engine::uiRect(button).canvasBounds().centre());
    d.rt.queuePointer({engine::PointerPhase::Down, 1, at});
    d.frame();
    d.rt.queuePointer({engine::PointerPhase::Up, 1, at});
    d.frame();
}

TEST(PanelTutorialTest, TheFirstDuelWaitsUnderTheHintUntilItsButtonIsPressed) {
    // Frames of a steady 30 a second, the hop and the run included.
    duel::Options o;
    o.width = 360;
    o.height = 640;
    o.step = 1.0f / 30;
    Duel d(std::move(o));
    d.cs().clickStartGame();
    ASSERT_TRUE(d.runFramesUntil([&] { return d.cs().panelTut->activeInHierarchy(); }, 400));
    Enemy* enemy = d.enemy();
    ASSERT_NE(enemy, nullptr) << "the hint came before the enemy it is about";
    EXPECT_EQ(enemyShots(d), 0) << "the enemy shot before the hint was up";
    const int hp = d.archer().hp;
    const double gameTime = d.rt.time().time();

    // Twenty seconds of frames under the hint: the enemy would shoot every few seconds.
    GhostDrag* ghost = d.cs().panelTut->find("ghost")->getComponent<GhostDrag>();
    ASSERT_NE(ghost, nullptr);
    const Vec3 hand0 = ghost->hand->localPosition();
    bool handMoved = false;
    for (int i = 0; i < 600; ++i) {
        d.frame();
        handMoved = handMoved || distance(ghost->hand->localPosition(), hand0) > 20;
        ASSERT_EQ(enemyShots(d), 0) << "the enemy shot under the hint, frame " << i;
    }
    EXPECT_EQ(d.archer().hp, hp);
    EXPECT_DOUBLE_EQ(d.rt.time().time(), gameTime) << "game time went on under the hint";
    EXPECT_TRUE(handMoved) << "the ghost drag does not play";
    EXPECT_TRUE(d.cs().panelTut->activeInHierarchy());

    // The pause menu opened and closed over it does not start the duel either.
    d.cs().clickBackMainMenu();
    d.frame();
    d.cs().clickBackFromDialogBak();
    d.frames(30);
    EXPECT_DOUBLE_EQ(d.rt.time().time(), gameTime);

    // The card leaves both archers' health bars (and the numbers above them) in sight.
    const engine::UiBounds card = engine::uiRect(*d.cs().panelTut->find("card")).canvasBounds();
    for (const Vec3 archer : {enemy->gameObject().position(), d.archer().gameObject().position()}) {
        const Vec3 bar = d.cs().worldToCanvas(archer) + Vec3{0, 100, 0};
        EXPECT_LT(card.max.y, bar.y - 20) << "the card covers a health bar";
    }

    // Its button closes it and the duel begins: the enemy shoots within a few seconds.
    press(d, *d.cs().panelTut->find("card/ok"));
    EXPECT_FALSE(d.cs().panelTut->activeSelf());
    EXPECT_FLOAT_EQ(d.rt.time().timeScale(), 1);
    EXPECT_TRUE(d.runFramesUntil([&] { return enemyShots(d) > 0; }, 300))
        << "the enemy never shot once the hint was closed";
}

}  // namespace
