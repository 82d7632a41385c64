// The real play scene, the player only tapping to start: the enemy's arrows hurt the
// archer by the damage rule, each hit shows a red number and the player's bar over the
// archer, the health in the scene dump falls, and the archer dies into a ragdoll.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "QuietLog.h"
#include "content/Game.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneDump.h"
#include "engine/ui/Text.h"
#include "player/ArcherMan.h"
#include "support/DuelFixture.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

#include <nlohmann/json.hpp>

namespace {

using engine::GameObject;

// Plays one whole fight in the game's own scene and checks ArcherMan's health against three
// outside views of it: the damage formula, the number on the canvas and the JSON scene dump. The
// static run state is reset before the scene loads, one frame runs, and only then is the start tap
// made through CanvasScript. After that the test gives no input: it steps frames, compares health
// with the last value seen, and treats each difference as one hit until none is left.
constexpr float kStep = 1.0f / 30;

// Takes the health from the first ArcherMan component in the dump. Without one it gives -1, which
// can't be mistaken for a dead archer's 0.
int dumpedHp(engine::Runtime& rt) {
    const nlohmann::json objects = engine::dumpScene(rt.activeScene());
    for (const auto& o : objects) {
        for (const auto& c : o["components"]) {
            if (c["type"] == "ArcherMan") return c["hp"].get<int>();
        }
    }
    return -1;
}

// Inactive enemies and those waiting to be destroyed don't count, so the wait for an opponent
// can't end on one of them.
GameObject* placedEnemy(engine::Runtime& rt) {
    for (GameObject* o : rt.activeScene().allObjects()) {
        if (o->compareTag("Enemy") && o->activeInHierarchy() && !o->destroyPending()) return o;
    }
    return nullptr;
}

// Looks only at the canvas's first child and accepts it only if it was pooled from prefabText.
// Otherwise the result is empty, which matches no expected number.
std::string latestNumber() {
    GameObject& canvas = CanvasScript::instance->gameObject();
    GameObject* first = canvas.child(0);
    if (!first || first->pooledFrom() != CanvasScript::instance->prefabText) return {};
    return first->getComponent<engine::Text>()->text();
}

TEST(DuelHealth, EnemyArrowsHurtByTheRuleShowRedNumbersAndKillIntoARagdoll) {
    engine::setLogQuiet(true);
    // The phone's own screen size.
    duel::Options o;
    o.width = 720;
    o.height = 1280;
    o.step = kStep;
    duel::Duel d(std::move(o));
    engine::Runtime& rt = d.rt;
    CanvasScript::instance->clickStartGame();
    for (int i = 0; i < 600 && !placedEnemy(rt); ++i) rt.frame(kStep);
    ASSERT_NE(placedEnemy(rt), nullptr);
    // The first duel waits under the tutorial: it is closed as its button would.
    ASSERT_TRUE(CanvasScript::instance->panelTut->activeSelf());
    CanvasScript::instance->panelTut->setActive(false);
    ArcherMan& man = *ArcherMan::instance;
    const int level = GameController::instance->currentLevel;
    ASSERT_EQ(dumpedHp(rt), man.hp0);

    // Hits until the archer falls, each by the rule: 30 or 90, plus 2 x level, less def.
    int hits = 0;
    int hp = man.hp;
    int frames = 0;
    for (; frames < 30 * 240 && man.hp > 0; ++frames) {
        rt.frame(kStep);
        if (man.hp == hp) continue;
        const int taken = hp - man.hp;
        const int body = std::max(30 + 2 * level - man.def, 0);
        const int head = std::max(90 + 2 * level - man.def, 0);
        if (man.hp > 0) {
            EXPECT_TRUE(taken == body || taken == head) << taken;
            EXPECT_EQ(latestNumber(), std::to_string(-taken));
            EXPECT_TRUE(CanvasScript::instance->trHPPlayer->activeSelf());
        }
        EXPECT_EQ(dumpedHp(rt), man.hp);
        hp = man.hp;
        ++hits;
    }
    ASSERT_EQ(man.hp, 0);
    EXPECT_GE(hits, 1);
    RecordProperty("hits_to_death", std::to_string(hits));
    RecordProperty("seconds_to_death", std::to_string(static_cast<float>(frames) * kStep));
    EXPECT_FALSE(man.gameObject().activeSelf());
    ASSERT_TRUE(man.rigRagdoll);
    EXPECT_TRUE(man.rigRagdoll->gameObject().activeInHierarchy());
    EXPECT_TRUE(man.rescuredHero);
    if (CanvasScript::instance->panelTut) CanvasScript::instance->panelTut->setActive(false);
    for (int i = 0; i < 12; ++i) rt.frame(kStep);
    if (const char* dir = std::getenv("ARCHER_SHOTS")) {
        const std::string path = std::string(dir) + "/duel-ragdoll.png";
        EXPECT_EQ(IMG_SavePNG(rt.system<engine::Graphics>().offscreen(), path.c_str()), 0);
    }
    engine::setLogQuiet(testsupport::suiteLogQuiet());
}

}  // namespace
