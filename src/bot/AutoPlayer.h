#pragma once
// The automatic player: plays the game as a person would, through pointer events in
// screen pixels added to each frame's input (the path a mouse or a recorded script takes),
// never by calling game code. It reads the scene the way a player reads the screen: what
// panel is up and where its buttons are, the gauge, where the archers stand and how the
// enemy moves, which way the nocked arrow points.
//
// In play it waits for the gauge, presses in the middle of the screen and drags: the
// drag's direction turns the bow, its length is the draw. The shot is solved from the
// real launch (the draw's force over one physics step on the arrow's mass), gravity and
// physics step, from the nocked arrow's own position, at the enemy's body (its head at
// the top skill), leading an enemy that moves. While holding, it turns the drag until the
// nocked arrow points along the solution, then lets go. `skill` (0..1) adds an aim error
// so that a low skill misses. Between duels it taps what a player taps: play on the home
// screen, the tutorial's button, the boosters it owns when they help, the rescue video,
// NEXT on the win screen, RETRY on the game-over screen, "later" on the rate popup.
//
// Between levels it shops as a player would: when, on the win screen, the coin counter
// shows enough for a better bow or an upgrade of the one it holds, it presses NEXT and then
// the pause menu's HOME (a lost level it plays again at once: RETRY gives full health,
// where a start from the home screen keeps the health carried from the last level won),
// opens the shop, looks at each bow's stats once by pressing its card, and buys what leaves it
// the highest attack for the coins it has (the cheaper on a tie): an upgrade of the bow it
// holds, or another bow with as many upgrades as it can pay for at the prices it has seen
// so far (so a maxed bow gives way to a weaker one that upgrades past it). It equips it
// and goes back to play. It keeps no coins aside, buys no boosters and watches no videos
// for bows.
//
// Its own random draws come from a source of its own seeded with the run's seed, so a run
// is the same with the same seed, and the game's random source sees nothing of it (a
// recording of the run replays without the player).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bot/BalanceReport.h"
#include "bot/MotionTracker.h"
#include "bot/ShotSolver.h"
#include "engine/InputScript.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Weak.h"

namespace engine {
class Button;
class GameObject;
class Runtime;
}  // namespace engine

class ArcherMan;
class CanvasScript;
class Enemy;
class GameController;

namespace bot {

struct AutoplaySettings {
    float skill = 0.8f;
    // Levels to play before the run ends; 0 plays on.
    int levels = 0;
    // Buys bows and upgrades in the shop between levels when it can pay for them.
    bool shop = true;
    // The run ends once this level is won; 0 plays on.
    int lastLevel = 0;
    // The run ends when one level was lost this many times running; 0 tries on.
    int triesPerLevel = 0;
};

class AutoPlayer {
  public:
    AutoPlayer(engine::Runtime& runtime, AutoplaySettings settings, uint64_t seed);

    // Looks at the scene as it is before frame `frame` and adds this frame's events.
    void frame(int64_t frame, engine::FrameInput& input);

    // The levels that ended so far.
    [[nodiscard]] const BalanceReport& report() const { return report_; }
    // It played the levels it was asked to (and asked the runtime to quit).
    [[nodiscard]] bool done() const { return done_; }
    // It gave up: nothing it could do for a long time (it also asked the runtime to quit).
    [[nodiscard]] bool stuck() const { return stuck_; }
    [[nodiscard]] int shotsFired() const { return totalShots_; }
    // Coins it paid in the shop, and its purchases (bows bought and upgrades).
    [[nodiscard]] int coinsSpent() const { return coinsSpent_; }
    [[nodiscard]] int purchases() const { return purchases_; }

    // Frames without progress after which it gives up (ten minutes at 60 frames a second).
    static constexpr int64_t kStuckFrames = 36'000;

  private:
    enum class Gesture { None, Tap, Aim };

    void tap(engine::FrameInput& input, engine::Vec2 at);
    bool tapButton(engine::FrameInput& input, engine::GameObject* under, const char* name);
    void continueGesture(engine::FrameInput& input);
    void beginAim(engine::FrameInput& input);
    void steerAim(engine::FrameInput& input);
    void release(engine::FrameInput& input);
    void useBoosters(engine::FrameInput& input);
    // The booster popup: buys one when it was opened to buy and the coins allow, else closes.
    void buyBooster(engine::FrameInput& input, engine::GameObject& popup);
    [[nodiscard]] bool enemyArrowOnItsWay() const;
    void watchLevel();
    void watchDuel();
    void watchObstacle();
    // Whether a point is in (or too near) the obstacle `steps` physics steps from now.
    [[nodiscard]] bool inObstacle(engine::Vec2 point, int steps) const;
    void endLevel(bool won);
    // Whether the run has played what it was asked to.
    [[nodiscard]] bool finished() const;
    void shopping(engine::FrameInput& input, engine::GameObject& panel);
    void readShop(engine::GameObject& panel);
    // The coin counter as the screen shows it, -1 when it cannot be read.
    [[nodiscard]] int coinsShown() const;
    // Whether what it knows of the shop says a visit would buy something with `coins`.
    [[nodiscard]] bool worthShopping(int coins) const;
    void play(engine::FrameInput& input);
    [[nodiscard]] Enemy* findEnemy();
    [[nodiscard]] engine::Vec2 aimPoint(const Enemy& enemy) const;
    [[nodiscard]] engine::Vec2 screenCentre() const;
    void progressed() { lastProgress_ = frame_; }

    engine::Runtime& rt_;
    AutoplaySettings settings_;
    engine::Random random_;
    int64_t frame_ = 0;
    int64_t lastProgress_ = 0;
    bool done_ = false;
    bool stuck_ = false;

    Gesture gesture_ = Gesture::None;
    int gestureFrames_ = 0;
    engine::Vec2 pressAt_;
    engine::Vec2 drag_;   // canvas units, from the press to the pointer
    float aimError_ = 0;  // radians added to the solved angle this shot
    int settledFrames_ = 0;
    int64_t waitUntil_ = 0;  // no new gesture before this frame
    int unarmedFrames_ = 0;  // frames the living archer has stood with no arrow to nock

    // The duel under way.
    engine::Weak<Enemy> enemy_;
    // The level driver of the scene and how many enemies it had seen fall at the last look.
    engine::Weak<GameController> controller_;
    int killsSeen_ = 0;
    MotionTracker enemyMotion_;
    TargetPath targetPath_;  // the target's predicted place by step, this frame
    // Where the last frame's solves closed their brackets: the full draw's low arc, then
    // each obstacle draw's low and high arc.
    SolveHint solveHints_[13];
    int lastEnemyHp_ = 0;
    // The obstacle between the archers, as boxes round its parts, moving as seen.
    struct Piece {
        engine::Vec2 centre;
        engine::Vec2 half;
        engine::Vec2 perStep;  // movement per physics step
    };
    std::vector<Piece> pieces_;
    std::vector<Piece> scratch_;
    int64_t piecesStep_ = 0;
    bool headShotShown_ = false;
    engine::Vec3 headShotAt_{};
    int boosterTapsThisDuel_ = 0;
    int buysThisDuel_ = 0;            // booster popups opened to buy in this duel
    bool buying_ = false;             // the popup that is up was opened to buy
    bool rescueVideoFailed_ = false;  // the rescue's video could not be shown
    static constexpr int kBoosterUsesPerDuel = 2;
    bool quitAfterGesture_ = false;
    const engine::GameObject* panel_ = nullptr;  // the panel up, and since when
    int64_t panelSince_ = 0;

    // The level under way.
    engine::Weak<CanvasScript> screen_;
    bool levelOpen_ = false;
    LevelResult level_;
    double levelStart_ = 0;
    int coinsAtStart_ = 0;
    int lastHp_ = -1;
    engine::Weak<ArcherMan> lastArcher_;
    int64_t endScreenSince_ = -1;
    bool endHandled_ = false;
    int levelsEnded_ = 0;
    int totalShots_ = 0;

    // The shop as it last saw it, card by card.
    struct Card {
        bool owned = false;
        bool equipped = false;
        int price = 0;          // for sale: its coins
        int upgradePrice = -1;  // owned: the next upgrade's coins; -1 when there is none
        int atk = -1;           // as the stats show it; -1 until looked at
    };
    // A bow to hold (bought first when for sale) and the upgrades to give it.
    struct Purchase {
        size_t card = 0;
        int upgrades = 0;
        int cost = 0;
        int atk = 0;  // the attack it leaves
    };
    [[nodiscard]] std::optional<Purchase> bestPurchase(int coins) const;
    std::vector<Card> cards_;
    // The upgrade prices seen, by upgrades done (-1 until seen on a bow it looked at).
    std::vector<int> ladder_;
    bool shopSeen_ = false;
    int shopCoins_ = -1;        // the shop's coin display
    int previewed_ = -1;        // the card whose stats are shown
    int shopTaps_ = 0;          // taps in this visit
    bool shoppedHere_ = false;  // this home screen's visit is over
    bool toShop_ = false;       // going home to the shop
    int coinsSpent_ = 0;
    int purchases_ = 0;

    BalanceReport report_;
};

}  // namespace bot
