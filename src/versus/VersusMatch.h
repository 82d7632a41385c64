#pragma once
// The two-player match, on the root of the versus scene's canvas: starts each round with
// both archers at full health and the equipped bow, ends it when an archer falls (the other
// takes it; an arrow still in the air after that costs nothing), shows the
// score between rounds and the winner at the end (REMATCH, HOME), and pauses into the back
// dialog on the back key, the pause button or a lost focus. Nothing it does touches the
// saved progress.

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Signal.h"
#include "versus/MatchScore.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class Text;
}  // namespace engine

class VersusArcher;

class VersusMatch : public engine::Component {
  public:
    // Game seconds from the fall that decides a round to the score (the remains land, the
    // arrows still in the air fly on, harmless), and the banner's time on screen.
    static constexpr float kSettleSeconds = 1.5f;
    static constexpr float kBannerSeconds = 2.0f;

    enum class Phase { Playing, Settling, Banner, Over };

    std::array<VersusArcher*, 2> archers{};
    // What a fall makes solid so the remains land on them (off while a round is fought, as
    // in the campaign, so arrows fly through the ramp the archers stand on).
    std::vector<engine::GameObject*> ramps;
    // The equipped bow's stats, the same for both archers.
    int fullHp = 100;
    int atk = 0;
    int def = 0;

    // The screens.
    engine::GameObject* hud = nullptr;
    engine::GameObject* banner = nullptr;
    engine::Text* bannerTitle = nullptr;
    engine::Text* bannerTitleFar = nullptr;  // the same, turned to face player 2
    engine::Text* bannerScore = nullptr;
    engine::GameObject* panelWinner = nullptr;
    engine::Text* winnerTitle = nullptr;
    engine::Text* winnerTitleFar = nullptr;  // the same, turned to face player 2
    engine::Text* winnerScore = nullptr;
    engine::GameObject* panelBack = nullptr;
    // Per side: the round wins shown, the health and gauge fills, the powers' buttons.
    std::array<engine::Text*, 2> textWins{};
    std::array<engine::GameObject*, 2> hpFill{};
    std::array<engine::GameObject*, 2> gaugeFill{};
    std::array<engine::Button*, 2> btnShield{};
    std::array<engine::Button*, 2> btnFire{};
    // The floating numbers of the hits (a few, reused in turn) and the camera they follow.
    std::vector<engine::Text*> hitNumbers;
    engine::Camera* worldCamera = nullptr;

    MatchScore score;
    Phase phase = Phase::Playing;
    int matchesPlayed = 0;  // matches finished in this scene (REMATCH plays another)

    // A new match: the score back to 0 - 0, round 1 under way.
    void rematch();
    void clickHome();
    void clickPause();
    void clickResume();
    void clickShield(int side);
    void clickFire(int side);
    void onBackKey();
    void onFocusLost();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;
    // phase, round, wins, winner, matchesPlayed, paused.
    void dump(nlohmann::json& out) const override;

  private:
    void startRound();
    void archerFell(int side);
    void setRampsSolid(bool solid);
    void recycleLooseArrows();
    void showHud();
    engine::Sequence coEndRound();
    // A number over the archer hit (with a caption on a head shot), rising and fading.
    void showHit(const VersusArcher& archer, int taken, bool head);
    engine::Sequence coFloat(engine::Text* number, engine::Vec2 from);
    [[nodiscard]] bool paused() const;

    engine::Signal<>::Id backConnection_ = 0;
    engine::Signal<>::Id pauseConnection_ = 0;
    size_t nextNumber_ = 0;
    int roundWinner_ = MatchScore::kNoWinner;
};
