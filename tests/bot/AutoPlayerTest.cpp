// The automatic player end to end: the real game as the program runs it, headless from a
// fresh save, played only through the pointer events the player adds to each frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "bot/Autoplay.h"
#include "content/Game.h"
#include "content/GameData.h"
#include "data/DataBow.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Store.h"
#include "player/ArcherMan.h"
#include "player/Arrow.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"

namespace {

namespace fs = std::filesystem;

void resetStatics() {
    game::freshStart();
}

class AutoPlayerRun : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(content::GameData::read(error).has_value()) << error;
    }
    void TearDown() override { resetStatics(); }

    struct Result {
        int code = -1;
        bot::BalanceReport report;
        int coins = 0;
        int level = 0;
        int shots = 0;
        int coinsSpent = 0;
        int purchases = 0;
    };

    // One headless run from a fresh save in `save`: the player when `skill` >= 0, else the
    // script at `script`. With `frames` the run ends there rather than after a level.
    Result run(float skill, const std::string& save, const std::string& record = {},
               const std::string& script = {}, const std::string& dump = {},
               std::function<void(int64_t)> beforeFrame = {}, bool shop = true, int startCoins = -1,
               int64_t frames = 0, const std::function<void(engine::Store&)>& prepare = {}) {
        resetStatics();
        if (startCoins >= 0 || prepare) {
            fs::create_directories(dir / save);
            engine::Store store = engine::Store::open(dir / save / "progress.db");
            if (startCoins >= 0) Progress::write(store, Progress::coins, startCoins);
            if (prepare) prepare(store);
        }
        engine::AppOptions o;
        o.headless = true;
        o.step = 1.0f / 60.0f;
        o.seed = 7;
        o.frames = frames;
        o.saveDir = (dir / save).string();
        o.recordPath = record;
        o.scriptPath = script;
        o.dumpPath = dump;
        bot::AutoplayOptions a;
        if (skill >= 0) {
            a.enabled = true;
            a.settings.skill = skill;
            a.settings.levels = frames > 0 ? 0 : 1;
            a.settings.shop = shop;
            a.adjust(o);
        }
        Result r;
        {
            engine::App app(o, game::appSetup());
            if (data) content::GameData::of(app.runtime()).use(*data);
            game::registerScenes(app.runtime());
            app.beforeFrame = beforeFrame;
            bot::Autoplay player(app, a);
            r.code = player.finish(app.run(game::firstScene()));
            if (player.player()) {
                r.report = player.player()->report();
                r.shots = player.player()->shotsFired();
                r.coinsSpent = player.player()->coinsSpent();
                r.purchases = player.player()->purchases();
            }
        }
        const engine::Store store = engine::Store::open(dir / save / "progress.db");
        r.coins = Progress::read(store, Progress::coins);
        r.level = Progress::read(store, Progress::level);
        return r;
    }

    // The levels and bows the run plays, when not the shipped ones.
    std::optional<content::GameData::Assets> data;
    testsupport::TempFolder folder{"bot-autoplay"};
    const fs::path& dir = folder.path();
};

// The report's hits: every enemy of a won level fell to a hit, and a head shot is a hit,
// the killing ones too (their enemy is gone from the scene by the next look).
TEST_F(AutoPlayerRun, EveryEnemyOfAWonLevelAndEveryHeadShotCountsAsAHit) {
    const Result r = run(1, "save", {}, {}, {}, {}, /*shop=*/false, -1, 60 * 60 * 4);
    ASSERT_GE(r.report.rows.size(), 2u);
    int headShots = 0;
    for (const bot::LevelResult& row : r.report.rows) {
        SCOPED_TRACE(row.level);
        headShots += row.headShots;
        if (row.won) {
            EXPECT_GE(row.hits, row.segments);
        }
        EXPECT_GE(row.hits, row.headShots);
        EXPECT_LE(row.hits, row.shots);
    }
    EXPECT_GT(headShots, 0);
}

TEST_F(AutoPlayerRun, AtFullSkillItWinsTheFirstLevelAndTheStoreHoldsTheNextLevelAndTheCoins) {
    const Result r = run(1, "save", {}, {}, {}, {}, /*shop=*/false);
    EXPECT_EQ(r.code, 0);
    ASSERT_EQ(r.report.rows.size(), 1u);
    const bot::LevelResult& row = r.report.rows[0];
    EXPECT_EQ(row.level, 1);
    EXPECT_EQ(row.segments, 3);
    EXPECT_TRUE(row.won);
    EXPECT_GE(row.hits, 3);  // at least one arrow for each of the three enemies
    EXPECT_LE(row.hits, row.shots);
    // NEXT was pressed: the level after it is saved, with every coin earned on the way
    // (five coins of 10 from each of the three enemies, and the win screen's prize).
    EXPECT_EQ(r.level, 1);
    const int fresh = Progress::coins.fallback;
    EXPECT_EQ(r.coins, fresh + row.coinsEarned);
    const int prize = row.coinsEarned - 3 * 5 * 10;
    EXPECT_NE(
        std::find(CanvasScript::kLuckyValues.begin(), CanvasScript::kLuckyValues.end(), prize),
        CanvasScript::kLuckyValues.end())
        << "coins earned " << row.coinsEarned;
}

TEST_F(AutoPlayerRun, ARecordedRunReplaysWithoutThePlayerToAnEqualDump) {
    const std::string record = (dir / "bot.script").string();
    const std::string dumpA = (dir / "a.json").string();
    const std::string dumpB = (dir / "b.json").string();
    const Result played = run(0.8f, "a", record, {}, dumpA);
    ASSERT_EQ(played.code, 0);
    ASSERT_EQ(played.report.rows.size(), 1u);
    ASSERT_GT(played.shots, 0);
    ASSERT_GT(played.purchases, 0);  // the fresh save's coins bought an upgrade first
    const Result replayed = run(-1, "b", {}, record, dumpB);
    ASSERT_EQ(replayed.code, 0);
    std::ifstream a(dumpA), b(dumpB);
    const nlohmann::json ja = nlohmann::json::parse(a);
    const nlohmann::json jb = nlohmann::json::parse(b);
    EXPECT_EQ(ja, jb);
    EXPECT_EQ(replayed.level, played.level);
    EXPECT_EQ(replayed.coins, played.coins);
}

// An archer revived between a shot and the next nock stands with an empty bow until the next
// release on the pad; the player must tap for an arrow, not wait for one for ever.
TEST_F(AutoPlayerRun, AnArcherLeftWithAnEmptyBowIsReArmedByATap) {
    bool emptied = false;
    const auto emptyTheBow = [&](int64_t frame) {
        ArcherMan* archer = ArcherMan::instance;
        if (emptied || frame < 900 || !archer || archer->hp <= 0 || archer->isMoving) return;
        engine::Rigidbody* nocked = archer->rg2D.get();
        if (!nocked) return;
        Arrow* arrow = nocked->gameObject().getComponent<Arrow>();
        if (!arrow) return;
        arrow->myRecycle();
        archer->rg2D.reset();
        emptied = true;
    };
    const Result r = run(1, "save", {}, {}, {}, emptyTheBow);
    ASSERT_TRUE(emptied);
    EXPECT_EQ(r.code, 0);  // 1: the player gave up, nothing happening
    ASSERT_EQ(r.report.rows.size(), 1u);
    EXPECT_TRUE(r.report.rows[0].won);
}

TEST_F(AutoPlayerRun, AtNoSkillItMissesMostShots) {
    const Result r = run(0, "save");
    EXPECT_EQ(r.code, 0);
    ASSERT_EQ(r.report.rows.size(), 1u);
    const bot::LevelResult& row = r.report.rows[0];
    ASSERT_GE(row.shots, 10);
    EXPECT_LT(row.hits * 2, row.shots) << row.hits << " hits of " << row.shots;
}

// With coins to spend on the home screen the player opens the shop and buys, through the
// cards' buttons, what leaves it the highest attack for its coins, equips it and plays with
// it: the store then holds the bow owned, upgraded and equipped and the coins paid.
TEST_F(AutoPlayerRun, WithCoinsItBuysAndEquipsTheBowThatLeavesTheHighestAttack) {
    // Enough frames to load, shop and start the first duel.
    constexpr int64_t kShopFrames = 900;
    // Bows in shop order (atk, price): 1 (30, owned), 2 (35, 250), 3 (40, 500), 4 (45, 800),
    // 5 (50, 1200), 6 (54, 1600); an upgrade adds 5, the first costs 100, the second 750
    // (unknown to a player who has not upgraded yet).
    struct Case {
        int coins;
        int bow;        // equipped at the end, counted from 0
        int upgrades;   // of that bow
        int coinsLeft;  // before the level pays anything
    };
    const Case cases[] = {
        {1850, 5, 1, 150},  // the sixth bow and an upgrade (59) beat the fifth and one (55)
        {900, 3, 1, 0},     // the fourth bow and an upgrade (50) beat the third and one (45)
        {250, 0, 1, 150},   // an upgrade (35) ties with the second bow (35) and costs less
    };
    std::string error;
    const auto shipped = content::GameData::read(error);
    ASSERT_TRUE(shipped.has_value()) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins));
        const std::string save = "shop" + std::to_string(c.coins);
        // What the archer shoots with and the balance when play starts.
        int atkInPlay = -1, coinsInPlay = -1;
        const auto watch = [&](int64_t) {
            const CanvasScript* cs = CanvasScript::instance;
            if (coinsInPlay < 0 && ArcherMan::instance && cs && cs->panelGamePlay &&
                cs->panelGamePlay->activeInHierarchy()) {
                atkInPlay = ArcherMan::instance->atk;
                coinsInPlay = Progress::readCoins(ArcherMan::instance->runtime().store());
            }
        };
        const Result r = run(1, save, {}, {}, {}, watch, true, c.coins, kShopFrames);
        EXPECT_EQ(r.code, 0);
        const engine::Store store = engine::Store::open(dir / save / "progress.db");
        DataBow bows = shipped->bows;
        Progress::readBows(store, bows);
        EXPECT_EQ(bows.currentBow, c.bow);
        const BowInfo& held = bows.arrInfoBow[static_cast<size_t>(c.bow)];
        EXPECT_TRUE(held.isBough);
        EXPECT_EQ(held.numUpgraded, c.upgrades);
        for (size_t i = 1; i < bows.arrInfoBow.size(); ++i) {
            EXPECT_EQ(bows.arrInfoBow[i].isBough, static_cast<int>(i) == c.bow) << i;
        }
        EXPECT_EQ(coinsInPlay, c.coinsLeft);
        EXPECT_EQ(r.coinsSpent, c.coins - c.coinsLeft);
        EXPECT_EQ(atkInPlay, held.atk) << "the archer does not shoot with the bow it bought";
    }
}

// Boosters as a player uses them: against a boss it wants the triple arrow; with none left
// its button opens the popup, where the player buys one with the coins it has and then
// shoots with it. The report counts both.
TEST_F(AutoPlayerRun, AgainstABossItBuysATripleArrowItLacksAndUsesIt) {
    std::string error;
    data = content::GameData::read(error);
    ASSERT_TRUE(data.has_value()) << error;
    Level boss;
    RAMPINFO duel;
    duel.enemy = ENEMYTYPE::E6;
    duel.isBoss = true;
    boss.arrRamps = {duel};
    data->levels.levels = {boss, boss};
    const auto noTriple = [](engine::Store& s) {
        Progress::write(s, Progress::level, 1);  // past the tutorial
        Progress::write(s, Progress::tripleArrow, 0);
    };
    // No bow shopping: the coins stay for the booster.
    const Result r = run(0.8f, "boss", {}, {}, {}, {}, false, 400, 0, noTriple);
    EXPECT_EQ(r.code, 0);
    ASSERT_EQ(r.report.rows.size(), 1u);
    const bot::LevelResult& row = r.report.rows[0];
    EXPECT_GE(row.boostersBought, 1);
    EXPECT_GE(row.boostersUsed, row.boostersBought) << "what it bought it used";
    const engine::Store store = engine::Store::open(dir / "boss" / "progress.db");
    EXPECT_EQ(Progress::read(store, Progress::tripleArrow), 0);

    // Without coins for one it closes the popup and plays on.
    const Result poor = run(0.8f, "poor", {}, {}, {}, {}, false, 0, 0, noTriple);
    EXPECT_EQ(poor.code, 0);
    ASSERT_EQ(poor.report.rows.size(), 1u);
    EXPECT_EQ(poor.report.rows[0].boostersBought, 0);
}

}  // namespace
