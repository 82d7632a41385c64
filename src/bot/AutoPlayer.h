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
// Its own random draws come from a source of its own seeded with the run's seed, so a run
// is the same with the same seed, and the game's random source sees nothing of it (a
// recording of the run replays without the player).

#include <cstdint>
#include <string>
#include <vector>

#include "bot/BalanceReport.h"
#include "bot/MotionTracker.h"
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

namespace bot {

struct AutoplaySettings {
    float skill = 0.8f;
    // Levels to play before the run ends; 0 plays on.
    int levels = 0;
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
    void watchLevel();
    void watchDuel();
    void watchObstacle();
    // Whether a point is in (or too near) the obstacle `steps` physics steps from now.
    [[nodiscard]] bool inObstacle(engine::Vec2 point, int steps) const;
    void endLevel(bool won);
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
    MotionTracker enemyMotion_;
    std::vector<engine::Vec2> targetPath_;  // the target's predicted place by step, this frame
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

    BalanceReport report_;
};

}  // namespace bot
