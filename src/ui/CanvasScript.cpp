/*
 * Drives the canvas around a level: starting and reloading play, score and coins, booster buttons,
 * hit feedback, end screens and menus. onCreate() publishes `instance` and reads the coins;
 * onStart() fills the labels and, when isRestartGame is set, goes straight to clickStartGame(),
 * which zooms the camera and then asks GameController for the first segment. Effects that take
 * time run as sequences started here. Dialogs hold the world with a time scale of 0, and the back
 * key and a loss of focus use the same handlers as the buttons.
 */
#include "ui/CanvasScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "data/CanvasSize.h"
#include "engine/AppServices.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPool.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Weak.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiRect.h"
#include "player/ArcherMan.h"
#include "rewards/CountDownSpin.h"
#include "rewards/PopupBuyBooster.h"
#include "rewards/ShopScript.h"
#include "rewards/SpinLucky.h"
#include "services/AdBanner.h"
#include "services/AdManager.h"
#include "services/Progress.h"
#include "services/SoundManager.h"
#include "ui/DialogBox.h"
#include "ui/HitFeel.h"
#include "ui/PanelTutorial.h"
#include "ui/RescurePlayer.h"
#include "world/GameController.h"

namespace {

// The zoom snaps once it is this close to its target half-height.
constexpr float kFitSnap = 0.01f;
// Share of the remaining gap the zoom closes per step.
constexpr float kFitRate = 0.1f;
// Damage numbers, canvas units: where one appears over its point, the bar under it, and
// how it grows and rises per frame over its first quarter and then half second.
constexpr engine::Vec3 kNumberAbovePoint{0, 120, 0};
constexpr engine::Vec3 kBarBelowNumber{0, 20, 0};
constexpr float kNumberGrowth = 0.1f;
constexpr float kNumberGrowSeconds = 0.25f;
constexpr float kNumberRise = 1.2f;
constexpr float kNumberRiseSeconds = 0.5f;
// World units the head-shot effect rises per step.
constexpr float kHeadShotRise = 0.05f;

// Both show() overloads accept a null label, so callers can pass scene references and labelAt()
// results without testing them.
void show(engine::Text* label, int value) {
    if (label) label->setText(std::to_string(value));
}

void show(engine::Text* label, const std::string& text) {
    if (label) label->setText(text);
}

// Gives null when the panel, the object at the path or its Text is absent, which show() then
// ignores.
engine::Text* labelAt(engine::GameObject* panel, const char* path) {
    engine::GameObject* o = panel ? panel->find(path) : nullptr;
    return o ? o->getComponent<engine::Text>() : nullptr;
}

}  // namespace

void CanvasScript::onCreate() {
    sx = kCanvasWidth / static_cast<float>(runtime().screenWidth());
    sy = kCanvasHeight / static_cast<float>(runtime().screenHeight());
    instance = this;
    rect = &engine::uiRect(gameObject());
    coins = Progress::readCoins(runtime().store());
    // Both handlers capture `this`, so the connections are kept for onDestroy() to cut; a signal
    // arriving later would otherwise call into a destroyed canvas.
    backConnection = runtime().onBack.connect([this] { onBackKey(); });
    pauseConnection = runtime().onPause.connect([this] { onFocusLost(); });
}

void CanvasScript::onDestroy() {
    runtime().onBack.disconnect(backConnection);
    runtime().onPause.disconnect(pauseConnection);
    // After a reload the next canvas may already have set `instance`; clearing it without this
    // test would wipe out the new one.
    if (instance == this) instance = nullptr;
}

void CanvasScript::onStart() {
    if (SoundManager::instance) SoundManager::instance->playBGMusic();
    if (const GameController* gc = GameController::instance) {
        show(textShield, gc->numShield);
        show(textTripleArrow, gc->numTripleArrow);
        show(textPlusHP, gc->numPlusHP);
        show(textFirer, gc->numFirer);
    }
    show(textCoins, coins);
    show(textScore, score);
    if (imgProcess) {
        engine::GameObject& bar = imgProcess->gameObject();
        // The object named "2" beside the bar marks its far end. The distance between them is the
        // bow icon's full travel, which coFillProcess() multiplies by the bar's current scale.
        if (engine::GameObject* end = bar.parent() ? bar.parent()->find("2") : nullptr) {
            lenghtImgProcess = end->position().x - bar.position().x;
        }
    }
    // Comes after the counters are filled, because clickStartGame() may go on at once to generate
    // the first segment.
    if (isRestartGame) clickStartGame();
    if (p1 && p2) p1->setPosition(p2->position());
}

// ---- start of play ----

void CanvasScript::clickStartGame() {
    if (AdManager::Instance && AdManager::Instance->banner) AdManager::Instance->banner->hide();
    if (taptoplay) taptoplay->setActive(false);
    if (panelGamePlay) panelGamePlay->setActive(true);

    SoundManager* sound = SoundManager::instance;
    // startGame is a one-time mark: it is read and cleared here, and clickRestart() sets it again.
    // While it is set the archer begins with full health hp0; later starts use the health
    // clickNextLevel() put into lastHP.
    const bool firstStart = sound && sound->startGame;
    if (sound) sound->startGame = false;
    if (ArcherMan* archer = ArcherMan::instance) {
        // Health carried from a won level; none carried (going home after a game over,
        // say) is a fresh start: an archer at 0 could never be beaten.
        const int carried = ArcherMan::lastHP;
        archer->hp = firstStart || carried <= 0 ? archer->hp0 : carried;
    }

    // Without a camera or both markers there is nothing to fit, but the level must still begin, so
    // the zoom is skipped and the first segment asked for directly.
    if (!cam || !a1 || !a2) {
        askFirstSegment();
        return;
    }
    // The screen span between the markers gives the zoom. On a screen 1000 pixels wide with a1 at
    // 200 and a2 at 700, dx is 500, so a half-height of 5 becomes 2.5 and the span doubles to fill
    // the width.
    const float x1 = cam->worldToScreenPoint(a1->position()).x;
    const float x2 = cam->worldToScreenPoint(a2->position()).x;
    const float dx = x2 - x1;
    // With this half-height the span from a1 to a2 covers the screen width exactly.
    const float target = dx * cam->orthographicSize / static_cast<float>(runtime().screenWidth());
    // Written as a negation so that a NaN is turned away as well: every comparison with NaN is
    // false, and coFitCamera() would skip its loop and store the NaN as the camera size.
    if (!(target > 0)) {  // a1 right of a2 or on it: no sensible zoom
        askFirstSegment();
        return;
    }
    startSequence(coFitCamera(target));
}

engine::Sequence CanvasScript::coFitCamera(float target) {
    float d = target - cam->orthographicSize;
    while (std::fabs(d) > kFitSnap) {
        cam->orthographicSize += d * kFitRate;
        d = target - cam->orthographicSize;
        co_await engine::waitFrameStep();
    }
    cam->orthographicSize = target;
    askFirstSegment();
}

// Each path through clickStartGame() ends here, whether or not the camera moved. Listeners of
// onCameraFitted hear of the final view before the level driver places anything.
void CanvasScript::askFirstSegment() {
    onCameraFitted.emit();
    if (GameController::instance) GameController::instance->genPosRandom();
}

// ---- reloads ----

void CanvasScript::clickRestart() {
    runtime().loadScene("GamePlay");
    // onStart() reads this flag: true skips the home screen and begins play, while clickHome()
    // sets it to false to stop there.
    isRestartGame = true;
    if (SoundManager::instance) SoundManager::instance->startGame = true;
    score = 0;
}

void CanvasScript::clickHome() {
    isRestartGame = false;
    runtime().loadScene("GamePlay");
}

void CanvasScript::clickNextLevel() {
    isRestartGame = true;
    if (GameController::instance) GameController::instance->nextLevel();
    // The health is noted before the reload is requested, while this level's archer is still at
    // hand; clickStartGame() gives it to the next one.
    if (ArcherMan::instance) ArcherMan::lastHP = ArcherMan::instance->hp;
    runtime().loadScene("GamePlay");
}

// ---- counters ----

void CanvasScript::setTextLevel(const std::string& str) {
    show(textLevel, str);
    show(textLevelInGame, str);
}

// `value` is a change, not a new balance: it is added to the stored coins and the resulting total
// is kept in `coins`. The store is updated even when there is no label to show it.
void CanvasScript::updateTextCoins(int value) {
    coins = Progress::addCoins(runtime().store(), value);
    if (!textCoins) return;
    show(textCoins, coins);
    if (engine::GameObject* parent = textCoins->gameObject().parent()) {
        if (auto* anim = parent->getComponent<engine::UiAnimation>()) anim->play("pop");
    }
}

void CanvasScript::updateScore(int value) {
    score += value;
    show(textScore, score);
}

// ---- booster buttons ----

namespace {

// The archer the boosters act on: the one on the object tagged "Player".
ArcherMan* taggedPlayer(const engine::Scene& scene) {
    engine::GameObject* player = scene.findWithTag("Player");
    return player ? player->getComponent<ArcherMan>() : nullptr;
}

// Locked from an enemy's death until the archer stands on the next ramp, and while the
// archer lies dead (a booster pressed then would be spent on nobody).
bool boostersLocked() {
    const ArcherMan* archer = ArcherMan::instance;
    return archer && (archer->lockBooster || archer->hp <= 0);
}

}  // namespace

// Returns a reference to a callback kept in purchaseCallbacks, so each booster's function is built
// once and reused. callbacksMade counts the builds. An index outside the array gets a shared empty
// function, so the caller has to allow for one that cannot be called.
const std::function<void(int)>& CanvasScript::purchaseCallback(int index) {
    static const std::function<void(int)> none;
    if (index < 0 || index >= static_cast<int>(purchaseCallbacks.size())) return none;
    std::function<void(int)>& act = purchaseCallbacks[static_cast<size_t>(index)];
    if (act) return act;
    ++callbacksMade;
    // The level driver of the scene at the time of the purchase (a reload makes a new one).
    switch (index) {
        case kBoosterTripleArrow:
            act = [](int n) {
                if (GameController::instance) GameController::instance->addTripleArrow(n);
            };
            break;
        case kBoosterShield:
            act = [](int n) {
                if (GameController::instance) GameController::instance->addShield(n);
            };
            break;
        case kBoosterFirer:
            act = [](int n) {
                if (GameController::instance) GameController::instance->addFirer(n);
            };
            break;
        // Every other index inside the array lands here, which is how the health booster gets its
        // callback.
        default:
            act = [](int n) {
                if (GameController::instance) GameController::instance->addPlusHP(n);
            };
            break;
    }
    return act;
}

// The popup is given its booster and purchase callback before it is activated, so it does not
// appear with those of the previous booster.
void CanvasScript::openBoosterPopup(int index) {
    if (!panelPopupBooster) return;
    if (auto* popup = panelPopupBooster->getComponent<PopupBuyBooster>()) {
        popup->setup(index, purchaseCallback(index));
    }
    panelPopupBooster->setActive(true);
}

void CanvasScript::showEffectAtPlayer(engine::GameObject* effect) {
    if (!effect) return;
    // Without an archer the effect still plays, at the place where it last stood.
    if (ArcherMan::instance) effect->setPosition(ArcherMan::instance->gameObject().position());
    // Shown anew, so its timed hide and its particles start over.
    effect->setActive(false);
    effect->setActive(true);
}

// The booster buttons share one pattern: refuse while locked, offer the popup when the count is
// below 1, otherwise apply the booster and take one off through GameController. The label is
// refreshed after either branch. Here the sound also plays in both cases.
void CanvasScript::clickShield() {
    GameController* gc = GameController::instance;
    if (!gc || boostersLocked()) return;
    if (gc->numShield < 1) {
        openBoosterPopup(kBoosterShield);
    } else {
        if (ArcherMan* archer = taggedPlayer(scene())) archer->activeShield();
        gc->addShield(-1);
    }
    gc->showBoosterCount(textShield, gc->numShield);
    if (SoundManager::instance) SoundManager::instance->playShield();
}

void CanvasScript::clickTripleArrow() {
    GameController* gc = GameController::instance;
    if (!gc || boostersLocked()) return;
    // A triple arrow already waiting to be shot blocks the button, so a second press neither
    // spends another one nor opens the popup.
    if (ArcherMan::instance && ArcherMan::instance->haveTripleArrow) return;
    if (gc->numTripleArrow < 1) {
        openBoosterPopup(kBoosterTripleArrow);
    } else {
        showEffectAtPlayer(lightEffect);
        if (SoundManager::instance) SoundManager::instance->playThunder();
        if (ArcherMan* archer = taggedPlayer(scene())) archer->prepareTripleArrow();
        gc->addTripleArrow(-1);
    }
    gc->showBoosterCount(textTripleArrow, gc->numTripleArrow);
}

void CanvasScript::clickFireAllArrow() {
    GameController* gc = GameController::instance;
    if (!gc || boostersLocked()) return;
    // Same guard as for the triple arrow: while the fire arrows are active a press costs nothing.
    if (ArcherMan::instance && ArcherMan::instance->isFiring) return;
    if (gc->numFirer < 1) {
        openBoosterPopup(kBoosterFirer);
    } else {
        if (SoundManager::instance) SoundManager::instance->playFirer();
        if (ArcherMan::instance) ArcherMan::instance->setFireArrow();
        gc->addFirer(-1);
    }
    gc->showBoosterCount(textFirer, gc->numFirer);
}

void CanvasScript::clickFullHP() {
    GameController* gc = GameController::instance;
    if (!gc || boostersLocked()) return;
    if (gc->numPlusHP < 1) {
        openBoosterPopup(kBoosterPlusHP);
    } else {
        showEffectAtPlayer(fullHPEffect);
        if (ArcherMan::instance) ArcherMan::instance->fullHP();
        gc->addPlusHP(-1);
    }
    gc->showBoosterCount(textPlusHP, gc->numPlusHP);
    if (SoundManager::instance) SoundManager::instance->playPUp();
}

// ---- shot energy ----

engine::Sequence CanvasScript::coShowEffect() {
    float t = 0;
    for (;;) {
        t += time().frameStep();
        co_await engine::waitFrameStep();
        if (imgFillProcess) imgFillProcess->fillAmount = t;
        if (t >= 1) {
            if (imgFillProcess) imgFillProcess->fillAmount = 1;
            co_return;
        }
    }
}

// Starts the refill from empty. AimCue reads the same fillAmount and reports NotReady until it
// reaches 1.
void CanvasScript::showProcessEnegy() {
    startSequence(coShowEffect());
}

// ---- combat feedback ----

engine::Vec3 CanvasScript::worldToCanvas(engine::Vec3 world) const {
    if (!cam) return {};
    // Viewport coordinates run from 0 to 1 and canvas positions are measured from the centre,
    // hence the shift by a half. On a canvas 800 units wide, a viewport x of 0.75 gives 200.
    // Without a camera the result is the centre.
    const engine::Vec3 v = cam->worldToViewportPoint(world);
    return {(v.x - 0.5f) * kCanvasWidth, (v.y - 0.5f) * kCanvasHeight, 0};
}

engine::GameObject* CanvasScript::spawnNumber(engine::Vec3 c, const std::string& text,
                                              engine::Color color, bool player) {
    if (!prefabText) return nullptr;
    engine::GameObject& number = scene().pool().spawn(*prefabText, {}, 0, &gameObject());
    // First under the canvas root: drawn behind the bars, captions and panels.
    number.setSiblingIndex(0);
    // Numbers come from a pool and delayRecycle() leaves them enlarged, so the scale is reset
    // before the object is used again.
    number.setLocalScale({1, 1, 1});
    engine::Vec2 extent{};
    if (auto* label = number.getComponent<engine::Text>()) {
        label->setText(text);
        label->color = color;
        extent = NumberStack::textExtent(text, label->fontSize, label->outlineWidth);
    }
    // Hits that come together stack upwards from the archer's own spot.
    const int slot = numberStack.take(number, player, c.x);
    const engine::Vec3 foot =
        c + kNumberAbovePoint +
        engine::Vec3{0, extent.y * NumberStack::kGrownScale * static_cast<float>(slot), 0};
    number.setLocalPosition(NumberStack::keepInside(foot, extent, 1));
    startSequence(delayRecycle(&number, extent));
    return &number;
}

// Puts a health bar 100 units above the point, which is 20 under the place of the number. The
// bar's centre is held far enough from the sides for its half width and the margin to fit.
engine::Vec3 CanvasScript::barPlace(const engine::GameObject* bar, engine::Vec3 c) const {
    engine::Vec3 at = c + kNumberAbovePoint - kBarBelowNumber;
    const engine::UiRect* r = bar ? bar->getComponent<engine::UiRect>() : nullptr;
    const float half = r ? r->sizeDelta.x * 0.5f : 0.0f;
    const float room = NumberStack::kHalfWidth - NumberStack::kMargin - half;
    // A bar too wide for the canvas leaves no room and keeps its place; std::clamp needs a lower
    // bound that does not exceed the upper one.
    if (room > 0) at.x = std::clamp(at.x, -room, room);
    return at;
}

void CanvasScript::showEffectTextTakeHP(engine::Vec3 pos, float percentHP, int damage) {
    if (hitFeel) {
        hitFeel->hit();
        // A killing blow gives both kinds of feedback, the ordinary hit first and then the kill.
        if (percentHP <= 0) hitFeel->kill();
    }
    const engine::Vec3 c = worldToCanvas(pos);
    spawnNumber(c, "-" + std::to_string(damage), colorTextEnemyHit, false);
    showHPEnemy(barPlace(trHP, c), percentHP);
}

// Negative damage is healing. A damage of 10 shows "-10" in the hit colour, while -20 shows "20"
// in the heal colour and does not trigger the hurt feedback.
void CanvasScript::showEffectTextTakeHPPlayer(engine::Vec3 pos, float percentHP, int damage) {
    if (hitFeel && damage > 0) hitFeel->hurt();
    const engine::Vec3 c = worldToCanvas(pos);
    spawnNumber(c, std::to_string(-damage), damage < 0 ? colorTextHeal : colorTextPlayerHit, true);
    showHPPlayer(barPlace(trHPPlayer, c), percentHP);
    LOG_DEBUG("player hp ");
}

engine::Sequence CanvasScript::delayRecycle(engine::GameObject* number, engine::Vec2 extent) {
    // The number can be gone by the time a wait ends, so it is held weakly and looked up again
    // after each one.
    const engine::Weak<engine::GameObject> target(number);
    // Per frame, not per second: 0.1 of growth and 1.2 units of rise each step. A number
    // near an edge slides in as it grows, and stops rising under the top.
    const auto fit = [&target, extent] {
        if (engine::GameObject* o = target.get()) {
            o->setLocalPosition(
                NumberStack::keepInside(o->localPosition(), extent, o->localScale().x));
        }
    };
    float t = 0;
    // A do loop, so that even a long frame gives at least one step of growth; the rise below works
    // the same way.
    do {
        t += time().frameStep();
        if (engine::GameObject* o = target.get()) {
            o->setLocalScale(o->localScale() + engine::Vec3{kNumberGrowth, kNumberGrowth, 0});
        }
        fit();
        co_await engine::waitFrameStep();
    } while (t < kNumberGrowSeconds);
    t = 0;
    do {
        t += time().frameStep();
        if (engine::GameObject* o = target.get()) {
            o->setLocalPosition(o->localPosition() + engine::Vec3{0, kNumberRise, 0});
        }
        fit();
        co_await engine::waitFrameStep();
    } while (t < kNumberRiseSeconds);
    co_await engine::waitSeconds(1);
    // Back to the pool that spawnNumber() took it from, after one more second at rest.
    if (engine::GameObject* o = target.get()) scene().pool().recycle(*o);
}

// Takes a world position, unlike showHPPlayer(), which expects canvas units. The 100 matches the
// height barPlace() gives, but nothing here holds the bar inside the edges.
void CanvasScript::showHPPlayer2(engine::Vec3 pos, float percent) {
    showHPPlayer(worldToCanvas(pos) + engine::Vec3{0, 100, 0}, percent);
}

void CanvasScript::showHPPlayer(engine::Vec3 pos, float percent) {
    showBar(trHPPlayer, pos, percent);
}

void CanvasScript::showHPEnemy(engine::Vec3 pos, float percent) {
    showBar(trHP, pos, percent);
}

// `percent` is a share used directly as the fill's horizontal scale: 0.5 draws half the bar and 1
// the whole. The fill has to be the bar's first child.
void CanvasScript::showBar(engine::GameObject* bar, engine::Vec3 pos, float percent) {
    if (!bar) return;
    bar->setActive(true);
    bar->setLocalPosition(pos);
    if (engine::GameObject* fill = bar->child(0)) fill->setLocalScale({percent, 1, 1});
    // Every showing hides the bar a second later; none is called off.
    startSequence(coHideAfter(bar, 1));
}

engine::Sequence CanvasScript::coHideAfter(engine::GameObject* obj, float seconds) {
    // The object may be destroyed during the wait, so a weak handle is kept and a vanished object
    // is simply skipped.
    const engine::Weak<engine::GameObject> target(obj);
    co_await engine::waitSeconds(seconds);
    if (engine::GameObject* o = target.get()) o->setActive(false);
}

// `pos` is a world position, not a canvas one; the effect is placed there and coHeadShot() lifts
// it in world units.
void CanvasScript::showHeadShotEffect(engine::Vec2 pos) {
    if (hitFeel) hitFeel->headShot();
    if (!effectHeadShot) return;
    effectHeadShot->setPosition({pos.x, pos.y, 0});
    effectHeadShot->setActive(true);
    startSequence(coHeadShot());
}

engine::Sequence CanvasScript::coHeadShot() {
    const engine::Weak<engine::GameObject> effect(effectHeadShot);
    // On real time, so it also plays while the game is paused.
    float t = 0;
    do {
        // The fixed step serves as both the waiting time and the amount counted, so the total rise
        // does not depend on the frame rate. With a step of 0.02 seconds, about 50 steps lift the
        // effect by about 2.5 units.
        const float step = time().fixedDeltaTime();
        t += step;
        if (engine::GameObject* o = effect.get()) {
            o->setPosition(o->position() + engine::Vec3{0, kHeadShotRise, 0});
        }
        co_await engine::waitRealSeconds(step);
    } while (t < 1);
    co_await engine::waitRealSeconds(0.25f);
    if (engine::GameObject* o = effect.get()) o->setActive(false);
}

void CanvasScript::showTextBoss() {
    LOG_DEBUG("show text boss");
    if (!textBoss) return;
    textBoss->setActive(true);
    startSequence(coShowTextBoss());
}

engine::Sequence CanvasScript::coShowTextBoss() {
    co_await engine::waitSeconds(3);
    if (textBoss) textBoss->setActive(false);
    LOG_DEBUG("hide text boss");
}

void CanvasScript::updateProcess() {
    const GameController* gc = GameController::instance;
    if (!gc || !imgProcess) return;
    // The level the driver chose is the one being played, even when the saved number
    // runs past the data.
    const size_t segments = gc->level.arrRamps.size();
    // A level without ramps has no progress to show, and the division below would have zero under
    // it.
    if (segments == 0) return;
    // With 3 enemies killed and 4 ramps the bar grows to 0.75.
    const float x = static_cast<float>(gc->numEnemyKilled) / static_cast<float>(segments);
    startSequence(coFillProcess(x));
}

engine::Sequence CanvasScript::coFillProcess(float x) {
    engine::GameObject& bar = imgProcess->gameObject();
    // The scale gains one frame step per frame, so filling an empty bar takes about a second. The
    // bow icon moves along with the growing end. A bar already at or beyond x skips the loop.
    while (bar.localScale().x < x) {
        engine::Vec3 s = bar.localScale();
        s.x += time().frameStep();
        bar.setLocalScale(s);
        if (imgBow)
            imgBow->setPosition(bar.position() + engine::Vec3{s.x * lenghtImgProcess, 0, 0});
        co_await engine::waitEndOfFrame();
    }
    // The final snap leaves the bow icon where the growth put it.
    bar.setLocalScale({x, 1, 1});
}

void CanvasScript::showToast(const std::string& str) {
    startSequence(coShowToast(str));
}

// The text is taken by value because the sequence outlives the call that started it; a reference
// could point to a string that is already gone.
engine::Sequence CanvasScript::coShowToast(std::string str) {
    if (!toast) co_return;
    toast->setActive(true);
    if (engine::GameObject* line = toast->child(0)) show(line->getComponent<engine::Text>(), str);
    co_await engine::waitSeconds(2);
    if (toast) toast->setActive(false);
}

// The amount is written to the second child of the toast's second child. The reward sound plays
// even when there is no toast to show.
void CanvasScript::showToastCoin(int value) {
    if (toastCoin) {
        toastCoin->setActive(true);
        engine::GameObject* row = toastCoin->child(1);
        engine::GameObject* amount = row ? row->child(1) : nullptr;
        if (amount) show(amount->getComponent<engine::Text>(), value);
    }
    if (SoundManager::instance) SoundManager::instance->playReward();
}

void CanvasScript::showMessageBox() {
    if (!panelMessageBox) return;
    // The box may still hold the booster popup's text from an earlier short balance.
    if (engine::GameObject* line = panelMessageBox->child(0)) {
        if (auto* text = line->getComponent<engine::Text>()) text->setText(kVideoNotShown);
    }
    panelMessageBox->setActive(true);
}

// Writes a snapshot of the canvas state as JSON; a bar that is not set is reported as 0.
void CanvasScript::dump(nlohmann::json& out) const {
    out["score"] = score;
    out["coins"] = coins;
    out["isRestartGame"] = isRestartGame;
    out["stars"] = stars;
    out["lenghtImgProcess"] = lenghtImgProcess;
    out["progress"] = imgProcess ? imgProcess->gameObject().localScale().x : 0.0f;
    out["energy"] = imgFillProcess ? imgFillProcess->fillAmount : 0.0f;
}

// ---- end of the level ----

void CanvasScript::showWinLevel() {
    startSequence(coShowWinLevel());
}

// Shared by the win and lose panels. The best score is raised before it is printed: with 100
// stored and a score of 120, the store and the label both get 120. An equal score writes nothing.
void CanvasScript::showResults(engine::GameObject* panel) {
    show(labelAt(panel, "panel/panel/Score"), score);
    int best = Progress::read(runtime().store(), Progress::score);
    if (best < score) {
        best = score;
        Progress::write(runtime().store(), Progress::score, score);
    }
    show(labelAt(panel, "panel/panel/Best"), "Best : " + std::to_string(best));
    show(labelAt(panel, "panel/panel/Coin"), "Coin : " + std::to_string(coins));
}

// The rescue outweighs everything else and gives 1 star. Otherwise the loss is compared in whole
// numbers, without a division that would round: with hp0 at 100, losing 25 gives 3 stars and
// losing 26 gives 2.
int CanvasScript::starsFor(int hpLost, int hp0, bool rescued) {
    if (rescued) return 1;
    return hpLost * 4 <= hp0 ? 3 : 2;
}

const char* CanvasScript::starsRule(int stars) {
    switch (stars) {
        case 3:
            return "Under a quarter of your health lost";
        case 2:
            return "Won without the rescue";
        default:
            return "Won after the rescue";
    }
}

void CanvasScript::showWinStars() {
    const ArcherMan* archer = ArcherMan::instance;
    // Without an archer there is nothing to judge by, and the level counts as 1 star.
    stars = archer ? starsFor(archer->hpLost, archer->hp0, archer->rescuredHero) : 1;
    if (!panelGameWin) return;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* star = panelGameWin->find("panel/star" + std::to_string(i));
        if (!star) continue;
        // The lit star, and its dim place when not earned.
        if (engine::GameObject* lit = star->child(0)) lit->setActive(i < stars);
    }
    show(labelAt(panelGameWin, "panel/starsRule"), std::string(starsRule(stars)));
}

// The order is fixed by what each step shows: stars and results are filled in as the panel opens,
// and the prize follows half a second later. The rate popup comes last, after levels 5, 10, 15 and
// so on, as long as the stored `rated` is not positive.
engine::Sequence CanvasScript::coShowWinLevel() {
    co_await engine::waitSeconds(3);
    if (SoundManager::instance) SoundManager::instance->playWin();
    if (panelGameWin) panelGameWin->setActive(true);
    showWinStars();
    showResults(panelGameWin);
    co_await engine::waitSeconds(0.5f);
    const int lucky =
        kLuckyValues[static_cast<size_t>(random().range(0, static_cast<int>(kLuckyValues.size())))];
    showToastCoin(lucky);
    // The prize the toast announces is paid: the balance grows by it and is saved. The
    // "Coin : " line above keeps the balance from before the prize.
    updateTextCoins(lucky);
    const int level = GameController::instance ? GameController::instance->currentLevel : 0;
    LOG_DEBUG("current level %d", level);
    if (level > 0 && level % 5 == 0 && Progress::read(runtime().store(), Progress::rated) <= 0) {
        co_await engine::waitSeconds(0.5f);
        showRatePopUp();
    }
}

void CanvasScript::showGameOver() {
    startSequence(coShowGameOver());
}

// Leaves two seconds for the defeat to be seen. The archer's health is then put back to hp0, the
// panel is filled, and the world is stopped as the last step.
engine::Sequence CanvasScript::coShowGameOver() {
    co_await engine::waitSeconds(2);
    if (ArcherMan* archer = ArcherMan::instance) archer->hp = archer->hp0;
    if (panelGameLose) panelGameLose->setActive(true);
    if (SoundManager::instance) SoundManager::instance->playLose();
    showResults(panelGameLose);
    time().setTimeScale(0);
}

// ---- menus, settings and dialogs ----

namespace {

void showPanel(engine::GameObject* panel) {
    if (panel) panel->setActive(true);
}

// Looks at the whole hierarchy, so a panel that is active itself but sits under a hidden parent
// does not count as shown. Null counts as not shown.
bool isUp(const engine::GameObject* panel) {
    return panel && panel->activeInHierarchy();
}

void showBanner() {
    if (AdManager::Instance) AdManager::Instance->showBanner();
}

void hideBanner() {
    if (AdManager::Instance) AdManager::Instance->hideBanner();
}

}  // namespace

void CanvasScript::clickStore() {
    showPanel(panelShop);
}

void CanvasScript::ckickUpgrade() {
    showPanel(panelUpgrade);
}

void CanvasScript::clickShowDailyGift() {
    showPanel(panelDailyGift);
}

void CanvasScript::clickShowSpin() {
    showPanel(panelSpin);
}

void CanvasScript::clickShowSpinDaily() {
    showPanel(panelSpindaily);
}

void CanvasScript::ckichMoreGame() {
    runtime().system<engine::AppServices>().openURL(moreGamesAddress);
}

void CanvasScript::clickSettingBtn() {
    // Shown as stored; only a move of a slider writes.
    const engine::Store& store = runtime().store();
    if (sliderMusic) sliderMusic->setValueWithoutNotify(Progress::read(store, Progress::music));
    if (sliderSound) sliderSound->setValueWithoutNotify(Progress::read(store, Progress::sound));
    showPanel(panelSetting);
}

// A slider move takes effect on the channel at once and is stored, so SoundManager::onCreate()
// finds the same volume later. changeVolumeSound() does the same for effects.
void CanvasScript::changeVolumeMusic() {
    if (!sliderMusic) return;
    const float v = sliderMusic->value();
    if (SoundManager::instance) SoundManager::instance->setMusicVolume(v);
    Progress::write(runtime().store(), Progress::music, v);
}

void CanvasScript::changeVolumeSound() {
    if (!sliderSound) return;
    const float v = sliderSound->value();
    if (SoundManager::instance) SoundManager::instance->setSoundVolume(v);
    Progress::write(runtime().store(), Progress::sound, v);
}

void CanvasScript::showQuitDialog() {
    showPanel(panelQuit);
}

void CanvasScript::clikcQuit() {
    runtime().system<engine::AppServices>().quit();
}

// Pauses the world and shows the banner with the dialog; clickBackFromDialogBak() undoes all
// three.
void CanvasScript::clickBackMainMenu() {
    time().setTimeScale(0);
    showBanner();
    showPanel(panelBackMainMenu);
}

void CanvasScript::clickBackFromDialogBak() {
    // Back to play, unless the first-level hint is up: the world waits under it.
    time().setTimeScale(isUp(panelTut) ? 0.0f : 1.0f);
    hideBanner();
    if (panelBackMainMenu) panelBackMainMenu->setActive(false);
}

// The dialog is closed first, so the time scale and the banner are already restored when the store
// page opens.
void CanvasScript::clikcRateFromDialogBack() {
    clickBackFromDialogBak();
    clickRate();
}

void CanvasScript::clickHomeFromDialogBack() {
    hideBanner();
    clickHome();
}

// Closes the panel the way its own button would, because many panels have more to do than
// disappear. The two panels known by pointer are tested first, then the kind is told by the
// component found, and a panel with none of them is just hidden. The result is false when the
// panel is not up, which lets onBackKey() try the next one.
bool CanvasScript::closeByBack(engine::GameObject* panel) {
    if (!isUp(panel)) return false;
    if (panel == panelBackMainMenu) {
        clickBackFromDialogBak();
    } else if (panel == panelRate) {
        clickRateMeLater();
    } else if (auto* rescue = panel->getComponent<RescurePlayer>()) {
        rescue->noThank();  // the rescue offer is declined
    } else if (auto* popup = panel->getComponent<PopupBuyBooster>()) {
        popup->clickClose();
    } else if (auto* shop = panel->getComponent<ShopScript>()) {
        shop->clickBack();  // the archer takes the equipped bow, as with the back button
    } else if (auto* freeSpin = panel->getComponent<CountDownSpin>()) {
        freeSpin->clickBack();
    } else if (auto* tutorial = panel->getComponent<PanelTutorial>()) {
        tutorial->hidePanel();
    } else if (auto* dialog = panel->getComponent<DialogBox>()) {
        dialog->clickClose();
    } else if (auto* wheel = panel->getComponentInChildren<SpinLucky>()) {
        wheel->clickClose();
    } else {
        panel->setActive(false);
    }
    return true;
}

// One press closes at most one panel. With none of them open, an end screen leads home, the home
// screen offers to quit, and a running level opens the pause dialog.
void CanvasScript::onBackKey() {
    // Top first: what is drawn over the rest closes first.
    for (engine::GameObject* panel :
         {panelMessageBox, panelRate, panelQuit, panelBackMainMenu, panelPopupBooster, panelSetting,
          panelDailyGift, panelSpin, panelSpindaily, panelUpgrade, panelShop, panelTut,
          panelGameRescure}) {
        if (closeByBack(panel)) return;
    }
    if (isUp(panelGameLose) || isUp(panelGameWin)) {
        clickHome();
    } else if (isUp(taptoplay)) {
        showQuitDialog();
    } else if (isUp(panelGamePlay)) {
        clickBackMainMenu();
    }
}

void CanvasScript::onFocusLost() {
    // Only a level that is running waits: not the home screen, an end screen or a popup
    // that has paused it already.
    if (!isUp(panelGamePlay) || isUp(taptoplay) || isUp(panelBackMainMenu)) return;
    if (isUp(panelGameWin) || isUp(panelGameLose) || isUp(panelGameRescure)) return;
    // A time scale of 0 means something already holds the game, such as the first-level hint, and
    // the pause dialog is not laid over it.
    if (time().timeScale() <= 0) return;
    clickBackMainMenu();
}

void CanvasScript::rescureMyMan() {
    startSequence(coShowRescureMyMan());
}

// The wait is in real time, so the offer arrives after four seconds even if the game's own clock
// is slowed or stopped meanwhile. The world is halted before the panel appears.
engine::Sequence CanvasScript::coShowRescureMyMan() {
    co_await engine::waitRealSeconds(4);
    time().setTimeScale(0);
    if (panelGameRescure) panelGameRescure->setActive(true);
}

// ---- the rate popup ----

void CanvasScript::showRatePopUp() {
    if (panelRate) panelRate->setActive(true);
}

void CanvasScript::clickRate() {
    // A positive value ends the automatic popup, since coShowWinLevel() asks only while `rated` is
    // 0 or less.
    Progress::write(runtime().store(), Progress::rated, 1);
    if (panelRate) panelRate->setActive(false);
    runtime().system<engine::AppServices>().openURL(storePageAddress);
}

void CanvasScript::clickRateMeLater() {
    // A negative value records the answer and still passes the test in coShowWinLevel(), so the
    // popup can return after a later fifth level.
    Progress::write(runtime().store(), Progress::rated, -1);
    if (panelRate) panelRate->setActive(false);
}

void CanvasScript::clickNoThank() {
    Progress::write(runtime().store(), Progress::rated, -10);
    if (panelRate) panelRate->setActive(false);
}
