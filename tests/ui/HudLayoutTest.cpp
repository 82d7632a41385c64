// The duel's HUD laid out as rectangles in each state it goes through, in the real play
// scene: a head shot's number over the enemy, the win screen's coin toast under the banner,
// the pause dialog's banner. None of them covers the score, the coin counter or another.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "QuietLog.h"
#include "UiBoundsChecks.h"
#include "content/Game.h"
#include "content/HouseAds.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "player/ArcherMan.h"
#include "services/HouseAdPlayer.h"
#include "ui/CanvasScript.h"

namespace {

using engine::GameObject;
using engine::UiBounds;
using uitest::overlap;
using uitest::show;

// A control's rectangle; a label's drawn glyphs (its rectangle is wider than its text).
UiBounds boxOf(const GameObject& o) {
    const UiBounds box = engine::uiRect(const_cast<GameObject&>(o)).canvasBounds();
    const auto* text = o.getComponent<engine::Text>();
    if (!text || text->textSize().x <= 0) return box;
    const engine::Vec2 half = text->textSize() * 0.5f;
    return {box.centre() - half, box.centre() + half};
}

struct Piece {
    std::string name;
    const GameObject* obj;
};

// Each pair of the shown pieces stands apart.
void expectApart(const std::vector<Piece>& pieces, const std::string& when) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].obj || !pieces[i].obj->activeInHierarchy()) continue;
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            if (!pieces[j].obj || !pieces[j].obj->activeInHierarchy()) continue;
            const UiBounds a = boxOf(*pieces[i].obj);
            const UiBounds b = boxOf(*pieces[j].obj);
            EXPECT_FALSE(overlap(a, b)) << when << ": " << pieces[i].name << " " << show(a)
                                        << " covers " << pieces[j].name << " " << show(b);
        }
    }
}

GameObject* placedEnemy(engine::Runtime& rt) {
    for (GameObject* o : rt.activeScene().allObjects()) {
        if (o->compareTag("Enemy") && o->activeInHierarchy() && !o->destroyPending()) return o;
    }
    return nullptr;
}

class HudLayout : public testing::Test {
  protected:
    void SetUp() override {
        engine::setLogQuiet(true);
        CanvasScript::resetRun();
        ArcherMan::lastHP = 0;
        game::registerScenes(rt);
        rt.setDrawEveryFrame(true);  // labels are measured as drawn
        rt.loadSceneNow("GamePlay");
        content::ensureAdManager(rt.activeScene());  // made by the loading screen in the game
        rt.frame(kStep);
        cs().clickStartGame();
        for (int i = 0; i < 400 && !enemy; ++i) {
            rt.frame(kStep);
            enemy = placedEnemy(rt);
        }
        ASSERT_NE(enemy, nullptr);
        if (cs().panelTut) cs().panelTut->setActive(false);
        rt.frame(kStep);
    }
    void TearDown() override {
        CanvasScript::resetRun();
        ArcherMan::lastHP = 0;
        engine::setLogQuiet(testsupport::suiteLogQuiet());
    }
    static CanvasScript& cs() { return *CanvasScript::instance; }
    std::vector<Piece> hud() const {
        return {{"score", cs().panelGamePlay->find("score")},
                {"coins", cs().trTextCoin},
                {"level", cs().panelGamePlay->find("textLevel")},
                {"progress", cs().panelGamePlay->find("progress")},
                {"pause", cs().panelGamePlay->find("btnPause")}};
    }

    static constexpr float kStep = 1.0f / 30;
    engine::Runtime rt{[] {
        engine::RuntimeConfig c = game::runtimeConfig();
        c.screenWidth = 360;
        c.screenHeight = 640;
        return c;
    }()};
    GameObject* enemy = nullptr;
};

TEST_F(HudLayout, AHeadShotsNumberStaysOffTheScoreAndTheCoins) {
    ASSERT_TRUE(cs().panelGamePlay->activeInHierarchy());
    // The biggest number a hit shows, at the enemy, as a head shot on it shows it.
    cs().showEffectTextTakeHP(enemy->position(), 0.0f, 99999);
    GameObject* number = nullptr;
    for (size_t i = 0; i < cs().gameObject().childCount(); ++i) {
        GameObject* o = cs().gameObject().child(i);
        if (o->activeInHierarchy() && o->getComponent<engine::Text>() &&
            o->getComponent<engine::Text>()->text() == "-99999") {
            number = o;
        }
    }
    ASSERT_NE(number, nullptr) << "the number is a label under the canvas";
    for (int f = 0; f < 30; ++f) {  // it grows, then rises, then goes
        std::vector<Piece> pieces = hud();
        pieces.push_back({"head-shot number", number});
        expectApart(pieces, "frame " + std::to_string(f));
        rt.frame(kStep);
    }
}

TEST_F(HudLayout, TheBannerAndTheWinScreensCoinToastLeaveTheScoreAndTheCoinsInSight) {
    ASSERT_NE(HouseAdPlayer::instance, nullptr);
    const GameObject* banner = HouseAdPlayer::instance->bannerStrip;
    struct State {
        const char* what;
        void (*enter)(CanvasScript&);
    };
    for (const State& s : {State{"paused", [](CanvasScript& c) { c.clickBackMainMenu(); }},
                           State{"level won", [](CanvasScript& c) {
                                     c.panelGameWin->setActive(true);
                                     c.showToastCoin(500);
                                 }}}) {
        SCOPED_TRACE(s.what);
        s.enter(cs());
        for (int f = 0; f < 12; ++f) {  // the toast pops in
            rt.frame(kStep);
            ASSERT_TRUE(banner->activeInHierarchy());
            std::vector<Piece> pieces = hud();
            pieces.push_back({"banner", banner});
            pieces.push_back({"coin toast", cs().toastCoin});
            expectApart(pieces, std::string(s.what) + ", frame " + std::to_string(f));
        }
    }
}

}  // namespace
