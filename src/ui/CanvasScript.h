#pragma once
// The game screen: on the root of the play scene's UI canvas. Holds every HUD element and
// panel, the coin balance and the run's score, and starts play.

#include <array>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Signal.h"
#include "engine/Template.h"
#include "ui/NumberStack.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Slider;
class Text;
class UiRect;
}  // namespace engine
class AimCue;
class HitFeel;

class CanvasScript : public engine::Component {
  public:
    static inline CanvasScript* instance = nullptr;
    static inline int score = 0;

    // The touch pad's two markers: where the touch went down (p1) and where it is now (p2),
    // in canvas units; the archer aims along p1 - p2, against the drag.
    engine::GameObject* p1 = nullptr;
    engine::GameObject* p2 = nullptr;
    engine::GameObject* effectHeadShot = nullptr;
    // The world camera, zoomed so that the span from a1 to a2 fills the screen's width.
    engine::Camera* cam = nullptr;
    // Canvas units per screen pixel, across (sx) and down (sy).
    float sx = 1;
    float sy = 1;
    // The two ends of that span, riding with the camera: a1 on the left, a2 on the right.
    engine::GameObject* a1 = nullptr;
    engine::GameObject* a2 = nullptr;
    // The level caption on the home screen and the one in the play HUD.
    engine::Text* textLevel = nullptr;
    engine::Text* textLevelInGame = nullptr;
    // The home screen's "tap to play" (up while the home screen shows).
    engine::GameObject* taptoplay = nullptr;
    // The HUD's coin counter, where the coins of a kill fly to.
    engine::GameObject* trTextCoin = nullptr;
    // The floating damage number (pooled).
    const engine::Template* prefabText = nullptr;
    // The health bars over the enemy (trHP) and over the player's archer (trHPPlayer).
    engine::GameObject* trHP = nullptr;
    engine::GameObject* trHPPlayer = nullptr;
    // The canvas's own rect (the whole screen).
    engine::UiRect* rect = nullptr;
    int coins = 0;
    engine::Text* textCoins = nullptr;
    engine::Text* textScore = nullptr;
    engine::GameObject* panelGamePlay = nullptr;
    engine::GameObject* lightEffect = nullptr;
    engine::GameObject* fullHPEffect = nullptr;
    engine::GameObject* panelShop = nullptr;
    engine::GameObject* panelUpgrade = nullptr;
    engine::GameObject* panelGameWin = nullptr;
    engine::GameObject* panelGameRescure = nullptr;
    engine::GameObject* panelGameLose = nullptr;
    engine::GameObject* panelDailyGift = nullptr;
    engine::GameObject* panelSpin = nullptr;
    engine::GameObject* panelSpindaily = nullptr;
    engine::GameObject* panelSetting = nullptr;
    engine::GameObject* panelPopupBooster = nullptr;
    engine::GameObject* panelMessageBox = nullptr;
    engine::GameObject* panelTut = nullptr;
    engine::GameObject* panelRate = nullptr;
    engine::GameObject* panelQuit = nullptr;
    engine::GameObject* panelBackMainMenu = nullptr;
    engine::Slider* sliderMusic = nullptr;
    engine::Slider* sliderSound = nullptr;
    engine::GameObject* toast = nullptr;
    engine::GameObject* toastCoin = nullptr;
    // The level's progress bar (enemies killed of the level's), and the bow riding its end.
    engine::Image* imgProcess = nullptr;
    engine::GameObject* imgBow = nullptr;
    // The caption shown when a boss enemy comes.
    engine::GameObject* textBoss = nullptr;
    engine::Text* textTripleArrow = nullptr;
    engine::Text* textFirer = nullptr;
    engine::Text* textShield = nullptr;
    engine::Text* textPlusHP = nullptr;
    // The shot-energy gauge: fillAmount 1 when the next arrow may be shot.
    engine::Image* imgFillProcess = nullptr;
    // The cue over the finger that draws (the draw's meter, a release that did not shoot).
    AimCue* aimCue = nullptr;
    // The flash of a hit and the shake of a kill.
    HitFeel* hitFeel = nullptr;
    // Colours of the floating numbers: a hit on an enemy, a loss of the player's, a heal.
    engine::Color colorTextEnemyHit = engine::Color::white();
    engine::Color colorTextPlayerHit = engine::Color::hex(0xff4040);
    engine::Color colorTextHeal = engine::Color::hex(0x4cd964);

    // Start of play and the three reloads.
    void clickStartGame();
    void clickRestart();
    void clickHome();
    void clickNextLevel();

    void setTextLevel(const std::string& str);
    void updateTextCoins(int value);
    void updateScore(int value);
    engine::Sequence coShowEffect();
    void showProcessEnegy();

    // ---- combat feedback ----
    // A damage number and the enemy's health bar over world position `pos`: the enemy
    // lost `damage` and has `percentHP` (0..1) of its health left.
    void showEffectTextTakeHP(engine::Vec3 pos, float percentHP, int damage);
    // The same for the player's archer; a negative `damage` is a heal, shown unsigned.
    void showEffectTextTakeHPPlayer(engine::Vec3 pos, float percentHP, int damage);
    // The player's health bar over world position `pos`, without a number.
    void showHPPlayer2(engine::Vec3 pos, float percent);
    // A health bar at canvas position `pos`, hidden again a second later.
    void showHPPlayer(engine::Vec3 pos, float percent);
    void showHPEnemy(engine::Vec3 pos, float percent);
    // The head-shot effect at world position `pos`; runs on real time.
    void showHeadShotEffect(engine::Vec2 pos);
    void showTextBoss();
    // Advances the level progress bar to the share of the level's enemies killed.
    void updateProcess();
    void showToast(const std::string& str);
    // The message toast: shown with `str` for 2 seconds of game time.
    engine::Sequence coShowToast(std::string str);
    // Shows the coin toast with `value`; it adds nothing to the balance.
    void showToastCoin(int value);
    // The message box, telling that a rewarded video did not play to its end (the one thing
    // it is shown for besides the booster popup's short balance, which sets its own text).
    void showMessageBox();
    // The win screen's stars: three for a level won losing at most a quarter of the
    // archer's full health, two for one won without the rescue, one for one won after it.
    [[nodiscard]] static int starsFor(int hpLost, int hp0, bool rescued);
    [[nodiscard]] static const char* starsRule(int stars);
    int stars = 0;  // the stars of the level just won
    static constexpr const char* kVideoNotShown =
        "The video could not be shown.\nNothing was used: try again later.";

    // ---- booster buttons ----
    // Each uses one booster on the player's archer, or opens the purchase popup for it when
    // none is left; nothing at all while the archer's boosters are locked.
    void clickTripleArrow();
    void clickShield();
    void clickFireAllArrow();
    void clickFullHP();
    // Booster numbers, shared with the purchase popup.
    static constexpr int kBoosterTripleArrow = 0;
    static constexpr int kBoosterShield = 1;
    static constexpr int kBoosterFirer = 2;
    static constexpr int kBoosterPlusHP = 3;
    // What the popup does with a bought quantity of booster `index` (0..3): the same callback
    // every time, made on first use.
    const std::function<void(int)>& purchaseCallback(int index);
    // How many purchase callbacks were ever made (at most one per booster).
    [[nodiscard]] int purchaseCallbacksMade() const { return callbacksMade; }

    // ---- end of the level ----
    void showWinLevel();
    // The rescue offer, 4 seconds of real time after the archer's first death.
    engine::Sequence coShowRescureMyMan();
    // The game-over screen, 2 seconds after a death with the rescue spent.
    engine::Sequence coShowGameOver();
    // The rest of the end of a level: the game-over screen, the rescue offer, the rate popup. The
    // player's death starts coShowRescureMyMan (first death after a load) or coShowGameOver on this
    // component.
    void showGameOver();
    void rescureMyMan();
    void showRatePopUp();
    void clickRate();
    void clickRateMeLater();
    void clickNoThank();

    // The win screen's coin prizes, one taken at random (the lucky wheel has the same).
    static constexpr std::array<int, 8> kLuckyValues{75, 25, 125, 100, 35, 150, 15, 10};
    // Settings: the game's page in the app store ("rate us") and the more-games page.
    std::string storePageAddress;
    std::string moreGamesAddress;

    // The canvas position of a world point under the world camera.
    [[nodiscard]] engine::Vec3 worldToCanvas(engine::Vec3 world) const;

    // Runs when the camera fit has snapped, right before the first segment is asked for.
    engine::Signal<> onCameraFitted;

    // Whether a freshly loaded play scene starts play without a tap.
    [[nodiscard]] static bool restartPending() { return isRestartGame; }
    // A fresh start of the app: no reload pending and a run score of 0.
    static void resetRun() {
        isRestartGame = false;
        score = 0;
    }
    [[nodiscard]] float progressBarLength() const { return lenghtImgProcess; }

    // ---- menus, settings and dialogs ----
    void clickStore();
    void ckickUpgrade();
    void clickShowDailyGift();
    void clickShowSpin();
    void clickShowSpinDaily();
    void ckichMoreGame();
    void clickSettingBtn();
    void changeVolumeMusic();
    void changeVolumeSound();
    void showQuitDialog();
    void clikcQuit();
    // The back dialog, the pause menu of a running level.
    void clickBackMainMenu();
    void clickBackFromDialogBak();
    void clikcRateFromDialogBack();
    void clickHomeFromDialogBack();
    // The back key (Esc): closes the panel on top the way its close button does, else
    // opens the quit dialog on the home screen or the back dialog in play.
    void onBackKey();
    // The app lost focus: a running level pauses into the back dialog.
    void onFocusLost();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    // score, coins, the progress bar and the shot energy.
    void dump(nlohmann::json& out) const override;

  private:
    // Closes `panel` the way its own close button does; false when it is not up.
    bool closeByBack(engine::GameObject* panel);
    engine::Signal<>::Id backConnection = 0;
    engine::Signal<>::Id pauseConnection = 0;

    engine::Sequence coFitCamera(float target);
    engine::Sequence coHideAfter(engine::GameObject* obj, float seconds);
    engine::Sequence coShowTextBoss();
    // Grows a damage number, lifts it, holds it and gives it back to the pool; it is kept
    // whole inside the canvas all the while (its text is `extent` at scale 1).
    engine::Sequence delayRecycle(engine::GameObject* number, engine::Vec2 extent);
    engine::Sequence coHeadShot();
    // Grows the progress bar towards `x`, the bow icon riding on its tip.
    engine::Sequence coFillProcess(float x);
    // Spawns a damage number at canvas position `c` + (0, 120) with `text` in `color`, one
    // slot higher for each number of the same archer still up there, inside the canvas;
    // starts its animation.
    engine::GameObject* spawnNumber(engine::Vec3 c, const std::string& text, engine::Color color,
                                    bool player);
    // The health bar's place for a hit at canvas position `c`: under the number's own spot,
    // inside the canvas.
    [[nodiscard]] engine::Vec3 barPlace(const engine::GameObject* bar, engine::Vec3 c) const;
    engine::Sequence coShowWinLevel();
    // Fills the score, best score and coin labels of an end screen, saving a new best.
    void showResults(engine::GameObject* panel);
    void showWinStars();
    void showBar(engine::GameObject* bar, engine::Vec3 pos, float percent);
    void askFirstSegment();

    // Sets up the purchase popup for booster `index` and shows it.
    void openBoosterPopup(int index);
    // Shows `effect` at the player archer (it hides itself after a while).
    void showEffectAtPlayer(engine::GameObject* effect);

    static inline bool isRestartGame = false;
    float lenghtImgProcess = 0;
    std::array<std::function<void(int)>, 4> purchaseCallbacks;
    int callbacksMade = 0;
    NumberStack numberStack;
};
