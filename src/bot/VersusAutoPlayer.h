#pragma once
// The automatic player of the two-player duel: plays both sides at once, each with a skill
// of its own, through pointer events in screen pixels as two people's fingers would (one
// finger per side, so both may draw in the same frames). From the home screen it presses
// "2 PLAYERS"; in a round each side waits for its gauge, presses in its own half, drags away
// from the other archer and turns the drag until its nocked arrow points along the solved
// path (ShotSolver), then lets go; it lights its fire arrow for its first shot of a round
// and raises its shield when the other side has just shot. On the winner screen it presses
// REMATCH until it has played the matches it was asked for, then the run ends.
//
// It waits a moment of its own before each draw, as people do. Its random draws (the aim
// errors, those moments) come from a source of its own seeded with the run's
// seed, so a recording of the run replays without it.

#include <array>
#include <cstdint>

#include "engine/InputScript.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

class VersusArcher;
class VersusMatch;

namespace bot {

class VersusAutoPlayer {
  public:
    // `skills` (0..1) for player 1 and player 2; `matches` to play before the run ends.
    VersusAutoPlayer(engine::Runtime& runtime, std::array<float, 2> skills, int matches,
                     uint64_t seed);

    void frame(int64_t frame, engine::FrameInput& input);

    [[nodiscard]] bool done() const { return done_; }
    // Nothing it could do for a long time (it asked the runtime to quit).
    [[nodiscard]] bool stuck() const { return stuck_; }
    [[nodiscard]] int matchesPlayed() const { return matchesSeen_; }
    [[nodiscard]] int shotsFired(int side) const { return sides_[static_cast<size_t>(side)].shots; }

    // Frames without progress after which it gives up (ten minutes at 60 frames a second).
    static constexpr int64_t kStuckFrames = 36'000;

  private:
    struct Side {
        bool holding = false;
        int frames = 0;  // frames the current drag has been held
        engine::Vec2 pressAt{};
        engine::Vec2 drag{};  // canvas units, from the press to the pointer
        float aimError = 0;   // radians added to the solved angle this shot
        int settled = 0;
        int64_t waitUntil = 0;
        bool couldShoot = false;  // at the last look
        int opponentShots = 0;    // the other side's shots at the last look
        int shotsThisRound = 0;
        int shots = 0;
    };

    // Taps the active button `name` under `under` with tap finger `who` (a side, or
    // kScreenTaps), unless that finger is busy.
    void tapButton(engine::FrameInput& input, engine::GameObject* under, const char* name,
                   int who = kScreenTaps);
    void playRound(engine::FrameInput& input, VersusMatch& match);
    void aim(engine::FrameInput& input, int side, VersusArcher& me, const VersusArcher& other);
    void letGo(engine::FrameInput& input, int side, bool shoot);
    [[nodiscard]] bool canShoot(const VersusArcher& me, const VersusArcher& other) const;
    [[nodiscard]] engine::Vec2 pointerAt(const Side& s) const;
    void progressed() { lastProgress_ = frame_; }

    engine::Runtime& rt_;
    std::array<float, 2> skills_;
    int matches_;
    engine::Random random_;
    int64_t frame_ = 0;
    int64_t lastProgress_ = 0;
    bool done_ = false;
    bool stuck_ = false;
    std::array<Side, 2> sides_{};
    // A tap of a button: down this frame, up the next. Each side taps its own powers with a
    // finger of its own, the screens' buttons take a third.
    struct Tap {
        bool held = false;
        engine::Vec2 at{};
        int64_t next = 0;
    };
    static constexpr int kScreenTaps = 2;
    std::array<Tap, 3> taps_{};
    const engine::GameObject* panel_ = nullptr;  // the screen up, and since when
    int64_t panelSince_ = 0;
    int matchesSeen_ = 0;
    int roundsSeen_ = -1;
};

}  // namespace bot
