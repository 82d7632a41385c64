#include "bot/AutoPlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "bot/AimHold.h"
#include "bot/ScreenReading.h"
#include "bot/ShotSolver.h"
#include "data/DataBow.h"
#include "enemy/ArrowEnemy.h"
#include "enemy/Enemy.h"
#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "player/ArcherMan.h"
#include "player/Arrow.h"
#include "player/TouchPad.h"
#include "rewards/PopupBuyBooster.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace bot {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace aim;

// Taps in one visit to the shop before it leaves whatever it sees.
constexpr int kMostShopTaps = 60;
// Frames the win screen stays up before NEXT (its prize is paid half a second in).
constexpr int64_t kWinScreenFrames = 90;
// With an obstacle in the way it waits longer for a clear path.
constexpr int kLongestHoldBlocked = 240;
// Draws it tries round an obstacle, canvas units, each on the low and the high arc.
constexpr float kObstacleDraws[] = {182, 160, 140, 120, 100, 82};
// How near the point may pass an obstacle's part, world units.
constexpr float kObstacleMargin = 0.3f;
// Heights the enemy was seen at before the first shot of a duel (its motion is fitted).
constexpr size_t kSightingsBeforeShot = 30;
// Frames a living archer stands with no arrow before the bot taps for one (a normal nock
// comes 0.2 s after the release).
constexpr int kUnarmedFrames = 45;
// The draw the bot shoots with, a little past the full draw so rounding keeps it full.
constexpr float kDraw = ArcherMan::kFullDraw + 2;

// Whether `o` is a living enemy on the scene.
Enemy* livingEnemy(GameObject& o) {
    if (!o.activeInHierarchy() || o.destroyPending() || !o.compareTag("Enemy")) return nullptr;
    auto* e = o.getComponent<Enemy>();
    return e && e->hp > 0 ? e : nullptr;
}

float headingOf(Vec2 v) {
    return std::atan2(v.y, v.x);
}

// Whether the label of a booster count reads more than 0.
bool countAbove0(const engine::Text* label) {
    if (!label) return false;
    const std::string& t = label->text();
    return !t.empty() && t[0] != '-' && t != "0";
}

// The whole number a label shows, or nothing ("MAX", say).
std::optional<int> shownNumber(const GameObject* label) {
    const auto* text = label ? label->getComponent<engine::Text>() : nullptr;
    if (!text || text->text().empty()) return std::nullopt;
    int value = 0;
    for (char c : text->text()) {
        if (c < '0' || c > '9' || value > 100'000'000) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// An arrow nocked and held in the archer's hand, ready to fly.
bool nockedInHand(const ArcherMan& archer) {
    const engine::Rigidbody* body = archer.rg2D.get();
    return body && body->isKinematic() && body->mass() >= Arrow::kFlightMass * 0.5f &&
           body->gameObject().parent() == archer.posLHand;
}

}  // namespace

AutoPlayer::AutoPlayer(engine::Runtime& runtime, AutoplaySettings settings, uint64_t seed)
    : rt_(runtime), settings_(settings), random_(seed ^ 0xa070'1a7e'b07d'5eedULL) {
    settings_.skill = std::clamp(settings_.skill, 0.0f, 1.0f);
    report_.withBoosters = true;
}

Vec2 AutoPlayer::screenCentre() const {
    return {static_cast<float>(rt_.screenWidth()) * 0.5f,
            static_cast<float>(rt_.screenHeight()) * 0.5f};
}

void AutoPlayer::tap(engine::FrameInput& input, Vec2 at) {
    input.pointers.push_back({engine::PointerPhase::Down, 1, at});
    pressAt_ = at;
    gesture_ = Gesture::Tap;
    gestureFrames_ = 0;
}

bool AutoPlayer::tapButton(engine::FrameInput& input, GameObject* under, const char* name) {
    if (!under) return false;
    GameObject* o = findActiveButton(*under, name);
    if (!o) return false;
    const auto* button = o->getComponent<engine::Button>();
    const auto* rect = o->getComponent<engine::UiRect>();
    if (!button || !button->interactable() || !rect || !rect->canvas()) return false;
    const engine::UiBounds b = rect->canvasBounds();
    tap(input, rect->canvas()->canvasToScreen(b.centre()));
    return true;
}

void AutoPlayer::continueGesture(engine::FrameInput& input) {
    ++gestureFrames_;
    if (gesture_ == Gesture::Tap) {
        input.pointers.push_back({engine::PointerPhase::Up, 1, pressAt_});
        gesture_ = Gesture::None;
        waitUntil_ = frame_ + 2;
        if (quitAfterGesture_) {
            // The release reaches the game in this frame; the run ends after it.
            done_ = true;
            rt_.quit();
        }
        return;
    }
    steerAim(input);
}

// ---- the level and the duel, as the screen shows them ----

void AutoPlayer::watchLevel() {
    CanvasScript* cs = CanvasScript::instance;
    // A handle, not an address: the next level's screen may be made where this one was.
    if (cs != screen_.get()) {
        screen_ = cs;
        levelOpen_ = false;
        endHandled_ = false;
        endScreenSince_ = -1;
        panel_ = nullptr;
        enemy_.reset();
        enemyMotion_.clear();
        lastArcher_.reset();
        shoppedHere_ = false;
        if (gesture_ == Gesture::Aim) gesture_ = Gesture::None;
    }
    if (!cs) return;
    const GameController* gc = GameController::instance;
    if (!levelOpen_ && isUp(cs->panelGamePlay) && !isUp(cs->taptoplay) && gc) {
        levelOpen_ = true;
        level_ = LevelResult{};
        level_.level = gc->currentLevel + 1;
        level_.segments = static_cast<int>(gc->level.arrRamps.size());
        level_.skill = settings_.skill;
        levelStart_ = rt_.time().time();
        coinsAtStart_ = Progress::read(rt_.store(), Progress::coins);
        progressed();
    }
    if (ArcherMan* archer = ArcherMan::instance) {
        if (archer == lastArcher_.get() && levelOpen_ && archer->hp < lastHp_) {
            level_.damageTaken += lastHp_ - archer->hp;
        }
        lastArcher_ = archer;
        lastHp_ = archer->hp;
    }
    // A head shot puts the caption up where it struck.
    if (const GameObject* effect = cs->effectHeadShot) {
        const bool shown = effect->activeSelf();
        if (shown && levelOpen_ && (!headShotShown_ || effect->position() != headShotAt_)) {
            // The caption rises while it shows: only a jump down is a new one.
            if (!headShotShown_ || effect->position().y < headShotAt_.y - 0.01f ||
                std::fabs(effect->position().x - headShotAt_.x) > 0.01f) {
                ++level_.headShots;
            }
        }
        headShotShown_ = shown;
        headShotAt_ = effect->position();
    }
}

Enemy* AutoPlayer::findEnemy() {
    // Enemies stand on the scene itself (the level driver makes them there), never inside
    // another object; between duels this runs every frame, so it looks no deeper.
    for (const auto& root : rt_.activeScene().roots()) {
        if (Enemy* e = livingEnemy(*root)) return e;
    }
    return nullptr;
}

void AutoPlayer::watchObstacle() {
    const GameController* gc = GameController::instance;
    GameObject* obstacle = gc ? gc->goCurChuongNgaiVat.get() : nullptr;
    scratch_.clear();
    if (obstacle && obstacle->activeInHierarchy()) {
        const auto add = [this](const GameObject& o) {
            Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
            const auto grow = [&](Vec3 p) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            };
            if (const auto* box = o.getComponent<engine::BoxCollider>();
                box && box->isActiveAndEnabled()) {
                const Vec2 c = box->offset();
                const Vec2 h = box->size() * 0.5f;
                for (float sx : {-1.0f, 1.0f}) {
                    for (float sy : {-1.0f, 1.0f}) {
                        grow(o.transformPoint({c.x + sx * h.x, c.y + sy * h.y, 0}));
                    }
                }
            } else if (const auto* circle = o.getComponent<engine::CircleCollider>();
                       circle && circle->isActiveAndEnabled()) {
                const Vec3 c = o.transformPoint({circle->offset().x, circle->offset().y, 0});
                const Vec3 s = o.lossyScale();
                const float r = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
                grow(c - Vec3{r, r, 0});
                grow(c + Vec3{r, r, 0});
            } else {
                return;
            }
            scratch_.push_back({(lo + hi) * 0.5f, (hi - lo) * 0.5f, {}});
        };
        const std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
            if (!o.activeInHierarchy()) return;
            add(o);
            for (size_t i = 0; i < o.childCount(); ++i) {
                if (const GameObject* c = o.child(i)) walk(*c);
            }
        };
        walk(*obstacle);
    }
    // Movement from the last sighting, part by part.
    const int64_t step = rt_.time().physicsStepCount();
    if (scratch_.size() == pieces_.size() && step > piecesStep_) {
        const float n = static_cast<float>(step - piecesStep_);
        for (size_t i = 0; i < scratch_.size(); ++i) {
            scratch_[i].perStep = (scratch_[i].centre - pieces_[i].centre) * (1.0f / n);
        }
    } else if (scratch_.size() == pieces_.size()) {
        for (size_t i = 0; i < scratch_.size(); ++i) scratch_[i].perStep = pieces_[i].perStep;
    }
    std::swap(pieces_, scratch_);
    piecesStep_ = step;
}

bool AutoPlayer::inObstacle(Vec2 point, int steps) const {
    for (const Piece& p : pieces_) {
        const Vec2 c = p.centre + p.perStep * static_cast<float>(steps);
        if (std::fabs(point.x - c.x) < p.half.x + kObstacleMargin &&
            std::fabs(point.y - c.y) < p.half.y + kObstacleMargin) {
            return true;
        }
    }
    return false;
}

void AutoPlayer::watchDuel() {
    Enemy* e = enemy_.get();
    if (e &&
        (e->hp <= 0 || !e->gameObject().activeInHierarchy() || e->gameObject().destroyPending())) {
        e = nullptr;
    }
    // A dying enemy is gone from the scene by the next look, so the arrows that took the
    // last health are counted from the level's tally of the fallen.
    if (GameController* gc = GameController::instance) {
        if (gc != controller_.get()) {
            controller_ = gc;
            killsSeen_ = gc->numEnemyKilled;
        }
        if (gc->numEnemyKilled > killsSeen_) {
            level_.hits += gc->numEnemyKilled - killsSeen_;
            killsSeen_ = gc->numEnemyKilled;
            progressed();
        }
    }
    if (!e) {
        enemy_.reset();
        if (!levelOpen_) return;
        e = findEnemy();
        if (!e) return;
        enemy_ = e;
        enemyMotion_.clear();
        enemyMotion_.stepSeconds = rt_.time().fixedDeltaTime();
        lastEnemyHp_ = e->hp;
        boosterTapsThisDuel_ = 0;
        buysThisDuel_ = 0;
    }
    if (e->hp < lastEnemyHp_) {
        ++level_.hits;
        progressed();
    }
    lastEnemyHp_ = e->hp;
    enemyMotion_.observe(rt_.time().physicsStepCount(), e->gameObject().position().y);
}

void AutoPlayer::endLevel(bool won) {
    if (endHandled_) return;
    endHandled_ = true;
    level_.won = won;
    level_.seconds = rt_.time().time() - levelStart_;
    level_.coinsEarned = Progress::read(rt_.store(), Progress::coins) - coinsAtStart_;
    report_.add(level_);
    levelOpen_ = false;
    ++levelsEnded_;
    progressed();
    LOG_INFO("autoplay: level %d %s in %.1f s, %d shots, %d hits, %d head shots", level_.level,
             won ? "won" : "lost", level_.seconds, level_.shots, level_.hits, level_.headShots);
}

bool AutoPlayer::finished() const {
    if (settings_.levels > 0 && levelsEnded_ >= settings_.levels) return true;
    if (report_.rows.empty()) return false;
    const LevelResult& last = report_.rows.back();
    if (last.won) return settings_.lastLevel > 0 && last.level >= settings_.lastLevel;
    return settings_.triesPerLevel > 0 && last.attempt >= settings_.triesPerLevel;
}

// ---- one frame ----

void AutoPlayer::frame(int64_t frame, engine::FrameInput& input) {
    frame_ = frame;
    if (done_ || stuck_) return;
    if (frame_ - lastProgress_ > kStuckFrames) {
        LOG_ERROR("autoplay: nothing happened for %lld frames; giving up (on screen: %s)",
                  static_cast<long long>(kStuckFrames),
                  panel_ ? panel_->name().c_str()
                  : CanvasScript::instance && isUp(CanvasScript::instance->taptoplay) ? "home"
                  : levelOpen_                                                        ? "play"
                                                                                      : "nothing");
        stuck_ = true;
        rt_.quit();
        return;
    }
    watchLevel();
    watchDuel();
    watchObstacle();
    if (gesture_ != Gesture::None) {
        continueGesture(input);
        return;
    }
    if (frame_ < waitUntil_) return;
    play(input);
}

void AutoPlayer::play(engine::FrameInput& input) {
    CanvasScript* cs = CanvasScript::instance;
    if (!cs || rt_.activeScene().name() != "GamePlay") return;

    // The panel on top decides; each waits a moment after it came up.
    GameObject* panel = nullptr;
    for (GameObject* p :
         {cs->panelRate, cs->panelMessageBox, cs->panelGameWin, cs->panelGameLose,
          cs->panelGameRescure, cs->panelBackMainMenu, cs->panelTut, cs->panelDailyGift,
          cs->panelSpin, cs->panelSpindaily, cs->panelShop, cs->panelUpgrade, cs->panelSetting,
          cs->panelPopupBooster, cs->panelQuit}) {
        if (isUp(p)) {
            panel = p;
            break;
        }
    }
    if (panel != panel_) {
        panel_ = panel;
        panelSince_ = frame_;
    }
    const int64_t upFor = frame_ - panelSince_;
    if (panel) {
        if (panel == cs->panelGameWin) {
            if (upFor < kWinScreenFrames) return;
            endLevel(true);
            quitAfterGesture_ = finished();
            // With coins for something better it goes to the shop once the next level is up.
            toShop_ = settings_.shop && !quitAfterGesture_ && worthShopping(coinsShown());
            tapButton(input, panel, "next");
            return;
        }
        if (panel == cs->panelGameLose) {
            endLevel(false);
            if (finished()) {
                done_ = true;
                rt_.quit();
                return;
            }
            // Straight again: RETRY gives full health, where the way home to the shop would
            // start the level with the health carried from the last one won.
            if (upFor >= kPanelSettleFrames) tapButton(input, panel, "retry");
            return;
        }
        if (upFor < kPanelSettleFrames) return;
        if (panel == cs->panelShop) {
            shopping(input, *panel);
            return;
        }
        if (panel == cs->panelGameRescure) {
            // A video that could not be shown is not asked for again: the offer is declined.
            if (rescueVideoFailed_) {
                rescueVideoFailed_ = false;
                if (tapButton(input, panel, "btnNoThanks")) progressed();
            } else if (tapButton(input, panel, "btnWatchVideo")) {
                progressed();
            }
            return;
        }
        if (panel == cs->panelRate) {
            tapButton(input, panel, "btnLater");
            return;
        }
        if (panel == cs->panelBackMainMenu) {
            if (toShop_) {
                toShop_ = false;
                tapButton(input, panel, "home");
            } else {
                tapButton(input, panel, "resume");
            }
            return;
        }
        if (panel == cs->panelPopupBooster) {
            buyBooster(input, *panel);
            return;
        }
        if (panel == cs->panelMessageBox && isUp(cs->panelGameRescure)) rescueVideoFailed_ = true;
        if (panel == cs->panelTut || panel == cs->panelMessageBox) {
            tapButton(input, panel, "ok");
            return;
        }
        tapButton(input, panel, "close");
        return;
    }

    // The home screen: the shop when it is worth a look, then a tap anywhere starts.
    if (isUp(cs->taptoplay)) {
        if (frame_ - panelSince_ >= kPanelSettleFrames) {
            toShop_ = false;
            if (settings_.shop && !shoppedHere_ && worthShopping(coinsShown()) &&
                tapButton(input, cs->taptoplay, "btnShop")) {
                shoppedHere_ = true;
                shopTaps_ = 0;
                shopCoins_ = -1;
                previewed_ = -1;
            } else {
                tap(input, screenCentre());
            }
            progressed();
        }
        return;
    }
    if (!levelOpen_ || !isUp(cs->panelGamePlay)) return;
    if (toShop_) {
        // Off to the shop: the pause menu leads home.
        if (tapButton(input, cs->panelGamePlay, "btnPause")) progressed();
        return;
    }
    useBoosters(input);
    if (gesture_ != Gesture::None) return;
    beginAim(input);
}

// ---- the shop ----

int AutoPlayer::coinsShown() const {
    const CanvasScript* cs = CanvasScript::instance;
    if (!cs || !cs->textCoins) return -1;
    return shownNumber(&cs->textCoins->gameObject()).value_or(-1);
}

void AutoPlayer::readShop(GameObject& panel) {
    const int before = shopCoins_;
    shopCoins_ = shownNumber(panel.find("coins/textCoins")).value_or(-1);
    // Only a purchase takes coins while the shop is up.
    if (shopTaps_ > 0 && before > shopCoins_ && shopCoins_ >= 0) {
        coinsSpent_ += before - shopCoins_;
        ++purchases_;
    }
    const GameObject* grid = panel.find("rootButtons");
    const size_t count = grid ? grid->childCount() : 0;
    cards_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const GameObject* card = grid->child(i);
        Card& c = cards_[i];
        if (!card) continue;
        c.owned = isUp(card->find("owned"));
        c.equipped = isUp(card->find("equipped"));
        c.price = shownNumber(card->find("forSale/buy/face/textPrice")).value_or(-1);
        c.upgradePrice = shownNumber(card->find("owned/upgrade/face/price")).value_or(-1);
        if (previewed_ < 0 && c.equipped) previewed_ = static_cast<int>(i);
    }
    // The stats shown are the bow looked at last (the equipped one when the shop opens).
    if (previewed_ >= 0 && static_cast<size_t>(previewed_) < count) {
        Card& seen = cards_[static_cast<size_t>(previewed_)];
        if (const auto atk = shownNumber(panel.find("showcase/stats/rowATK/value"))) {
            seen.atk = *atk;
        }
        // "Upgrade n/5": an owned bow's card then tells the price of upgrade n + 1.
        const GameObject* label = panel.find("showcase/stats/tetUpgrade");
        const auto* text = label ? label->getComponent<engine::Text>() : nullptr;
        const std::string shown = text ? text->text() : std::string();
        const std::string prefix = "Upgrade ";
        if (seen.owned && seen.upgradePrice >= 0 && shown.rfind(prefix, 0) == 0) {
            const size_t slash = shown.find('/');
            int done = 0;
            const auto [end, ec] =
                std::from_chars(shown.data() + prefix.size(), shown.data() + slash, done);
            if (slash != std::string::npos && ec == std::errc() && end == shown.data() + slash &&
                done >= 0 && done < 100) {
                if (ladder_.size() <= static_cast<size_t>(done)) ladder_.resize(done + 1, -1);
                ladder_[static_cast<size_t>(done)] = seen.upgradePrice;
            }
        }
    }
    shopSeen_ = true;
}

std::optional<AutoPlayer::Purchase> AutoPlayer::bestPurchase(int coins) const {
    int holding = -1;
    for (const Card& c : cards_) {
        if (c.equipped) holding = c.atk;
    }
    std::optional<Purchase> best;
    for (size_t i = 0; i < cards_.size(); ++i) {
        const Card& c = cards_[i];
        if (c.atk < 0 || (!c.owned && c.price < 0)) continue;
        // The bow, then one upgrade after another while their prices are known.
        Purchase p{i, 0, c.owned ? 0 : c.price, c.atk};
        int next = c.owned ? c.upgradePrice : (ladder_.empty() ? -1 : ladder_[0]);
        const auto rung = std::find(ladder_.begin(), ladder_.end(), next);
        size_t done = rung == ladder_.end() ? ladder_.size() : rung - ladder_.begin();
        while (p.cost <= coins) {
            if (p.atk > holding && (p.upgrades > 0 || !c.equipped) &&
                (!best || p.atk > best->atk || (p.atk == best->atk && p.cost < best->cost))) {
                best = p;
            }
            if (next < 0) break;
            p.cost += next;
            p.atk += kUpgradeStep;
            ++p.upgrades;
            ++done;
            next = done < ladder_.size() ? ladder_[done] : -1;
        }
    }
    return best;
}

bool AutoPlayer::worthShopping(int coins) const {
    if (!shopSeen_) return true;  // a first look
    return coins >= 0 && bestPurchase(coins).has_value();
}

void AutoPlayer::shopping(engine::FrameInput& input, GameObject& panel) {
    readShop(panel);
    GameObject* grid = panel.find("rootButtons");
    const auto leave = [&] {
        tapButton(input, &panel, "back");
        progressed();
    };
    if (!grid || shopTaps_ >= kMostShopTaps) {
        leave();
        return;
    }
    // Each bow's stats once: pressing its card shows them.
    for (size_t i = 0; i < cards_.size(); ++i) {
        if (cards_[i].atk >= 0) continue;
        GameObject* card = grid->child(i);
        if (card && tapButton(input, grid, card->name().c_str())) {
            previewed_ = static_cast<int>(i);
            ++shopTaps_;
            return;
        }
    }
    const std::optional<Purchase> p = bestPurchase(shopCoins_);
    GameObject* card = p ? grid->child(p->card) : nullptr;
    if (!card) {
        leave();
        return;
    }
    const Card& c = cards_[p->card];
    const char* control = !c.owned ? "buy" : !c.equipped ? "equip" : "upgrade";
    if (!tapButton(input, card, control)) {
        leave();
        return;
    }
    ++shopTaps_;
    progressed();
    // Equipping and upgrading show the bow's stats.
    if (c.owned) previewed_ = static_cast<int>(p->card);
    if (!c.owned) {
        LOG_INFO("autoplay: buys bow %zu for %d coins (attack %d after %d upgrades)", p->card + 1,
                 c.price, p->atk, p->upgrades);
    } else if (c.equipped) {
        LOG_INFO("autoplay: upgrades bow %zu for %d coins (attack %d)", p->card + 1, c.upgradePrice,
                 c.atk + kUpgradeStep);
    }
}

// ---- boosters ----

bool AutoPlayer::enemyArrowOnItsWay() const {
    // A launched enemy arrow flies as a scene object of its own until it sticks.
    for (const auto& root : rt_.activeScene().roots()) {
        if (!root->activeSelf()) continue;
        const auto* arrow = root->getComponent<ArrowEnemy>();
        if (arrow && arrow->isMoving && arrow->rig && !arrow->rig->isKinematic()) return true;
    }
    return false;
}

void AutoPlayer::useBoosters(engine::FrameInput& input) {
    const ArcherMan* archer = ArcherMan::instance;
    const Enemy* enemy = enemy_.get();
    CanvasScript* cs = CanvasScript::instance;
    if (!archer || !enemy || !cs || !cs->panelGamePlay || archer->hp <= 0 || archer->isMoving ||
        archer->lockBooster || boosterTapsThisDuel_ >= kBoosterUsesPerDuel) {
        return;
    }
    // Full health when it runs low; the shield when an arrow is coming at a weakened archer
    // (not while one is up already); the triple arrow on a boss, fire on a tough enemy.
    const bool low = archer->hp * 10 < archer->hp0 * 3;
    const bool weakened = archer->hp * 2 < archer->hp0;
    const engine::GameObject* shield = archer->gameObject().child(2);
    const bool shielded = shield && shield->activeSelf();
    const bool tough = enemy->isBoss() || enemy->hp > 3 * std::max(archer->atk, 1);
    struct Choice {
        bool wanted;
        const engine::Text* count;
        const char* button;
        bool worthBuying;  // fire arrows are a bonus: used when owned, never bought
    };
    const Choice choices[] = {
        {low, cs->textPlusHP, "btnFullHP", true},
        {weakened && !shielded && enemyArrowOnItsWay(), cs->textShield, "btnShield", true},
        {enemy->isBoss() && !archer->haveTripleArrow, cs->textTripleArrow, "btnTripleArrow", true},
        {tough && !archer->isFiring, cs->textFirer, "btnFire", false},
    };
    for (const Choice& c : choices) {
        if (!c.wanted) continue;
        const bool owned = countAbove0(c.count);
        // None left: its button opens the popup, where it buys one if the coins allow.
        if (!owned && (!c.worthBuying || buysThisDuel_ >= 1)) continue;
        if (tapButton(input, cs->panelGamePlay, c.button)) {
            if (owned) {
                ++boosterTapsThisDuel_;
                ++level_.boostersUsed;
            } else {
                ++buysThisDuel_;
                buying_ = true;
            }
            return;
        }
    }
}

void AutoPlayer::buyBooster(engine::FrameInput& input, GameObject& popup) {
    // The price of one, as the popup shows it, against the coins the game screen shows.
    const auto* sale = popup.getComponent<PopupBuyBooster>();
    const int price =
        sale && sale->textPrice ? shownNumber(&sale->textPrice->gameObject()).value_or(-1) : -1;
    const int coins = coinsShown();
    if (buying_ && price > 0 && coins >= price && tapButton(input, &popup, "buy")) {
        ++level_.boostersBought;
        LOG_INFO("autoplay: buys a booster for %d coins", price);
    } else {
        tapButton(input, &popup, "close");
    }
    buying_ = false;
}

// ---- aiming ----

Vec2 AutoPlayer::aimPoint(const Enemy& enemy) const {
    const GameObject& root = enemy.gameObject();
    const bool head = settings_.skill >= kHeadSkill;
    const GameObject* part = root.find(head ? "bone/than/head" : "bone/than");
    const Vec3 at = part ? colliderCentre(*part) : root.position();
    return {at.x, at.y};
}

void AutoPlayer::beginAim(engine::FrameInput& input) {
    const ArcherMan* archer = ArcherMan::instance;
    const CanvasScript* cs = CanvasScript::instance;
    const Enemy* enemy = enemy_.get();
    if (!archer || !cs || !enemy || !TouchPad::Instance) return;
    if (!TouchPad::Instance->gameObject().activeInHierarchy()) return;
    if (!archer->gameObject().activeInHierarchy() || archer->hp <= 0 || archer->isMoving) {
        return;
    }
    if (!nockedInHand(*archer)) {
        // Revived in the moment between a shot and the next nock, the archer stands with an
        // empty bow until the next release: a tap, as a player would, brings an arrow.
        if (!archer->rg2D && rt_.time().timeScale() > 0 && ++unarmedFrames_ >= kUnarmedFrames) {
            unarmedFrames_ = 0;
            tap(input, screenCentre());
        }
        return;
    }
    unarmedFrames_ = 0;
    if (!cs->imgFillProcess || cs->imgFillProcess->fillAmount < 1) return;
    if (rt_.time().timeScale() <= 0) return;
    // A raised shield turns arrows away: wait for it to go down.
    if (isUp(enemy->shield)) return;
    if (enemyMotion_.samples() < kSightingsBeforeShot) return;

    const Vec3 nock = archer->rg2D->gameObject().position();
    const Vec2 target = aimPoint(*enemy);
    // A first guess straight at the target; the hold turns it onto the solved path.
    Vec2 towards{target.x - nock.x, target.y - nock.y};
    const float len = towards.length();
    if (len <= 0) return;
    towards = towards * (1.0f / len);
    drag_ = towards * -kDraw;
    const float spread = std::pow(1.0f - settings_.skill, 1.5f) * kWorstAimSpread;
    // Normal by Box-Muller from the bot's own source.
    const float u1 = std::max(random_.value(), 1e-6f);
    const float u2 = random_.value();
    aimError_ = spread * std::sqrt(-2.0f * std::log(u1)) * std::cos(2 * engine::kPi * u2);
    settledFrames_ = 0;
    input.pointers.push_back({engine::PointerPhase::Down, 1, screenCentre()});
    pressAt_ = screenCentre();
    gesture_ = Gesture::Aim;
    gestureFrames_ = 0;
}

void AutoPlayer::steerAim(engine::FrameInput& input) {
    const ArcherMan* archer = ArcherMan::instance;
    const CanvasScript* cs = CanvasScript::instance;
    const Enemy* enemy = enemy_.get();
    const auto pointerAt = [&](Vec2 drag) {
        const float sx = cs && cs->sx > 0 ? cs->sx : 1.0f;
        const float sy = cs && cs->sy > 0 ? cs->sy : 1.0f;
        return pressAt_ + Vec2{drag.x / sx, drag.y / sy};
    };
    const bool canShoot = archer && cs && enemy && nockedInHand(*archer) && archer->hp > 0 &&
                          !archer->isMoving && archer->gameObject().activeInHierarchy() &&
                          !isUp(enemy->shield) && isUp(&TouchPad::Instance->gameObject());
    if (!canShoot) {
        // Back to where it went down and up: too short a draw to shoot.
        input.pointers.push_back({engine::PointerPhase::Move, 1, pressAt_});
        input.pointers.push_back({engine::PointerPhase::Up, 1, pressAt_});
        gesture_ = Gesture::None;
        waitUntil_ = frame_ + 2;
        return;
    }
    const engine::Rigidbody& body = *archer->rg2D;
    const GameObject& arrow = body.gameObject();
    // Which way the nocked arrow would fly: along its shaft as drawn (the shot keeps the
    // arrow's pose, mirroring included, and pushes it along its own axis).
    const Vec3 nock0 = arrow.transformPoint({0, 0, 0});
    const Vec3 nock1 = arrow.transformPoint({1, 0, 0});
    const Vec2 pointing = Vec2{nock1.x - nock0.x, nock1.y - nock0.y}.normalized();

    Ballistics b;
    b.step = rt_.time().fixedDeltaTime();
    b.gravity = rt_.system<engine::PhysicsWorld>().gravity() * body.gravityScale();
    b.damping = body.linearDamping();
    if (const auto* col = arrow.getComponent<engine::BoxCollider>()) {
        b.pointAhead = col->offset().x + col->size().x * 0.5f;
    }
    const ShotSolver solver(b);
    const auto speedOf = [&](float draw) {
        return b.launchSpeed(std::min(draw, ArcherMan::kFullDraw) * ArcherMan::kForcePerDraw,
                             body.mass());
    };

    const Vec3 from3 = arrow.position();
    const Vec2 from{from3.x, from3.y};
    const Vec2 target = aimPoint(*enemy);
    const float rootY = enemy->gameObject().position().y;
    const float partAbove = target.y - rootY;
    const MotionTracker& motion = enemyMotion_;
    // Where the target is n steps after the launch, worked out once for every path tried
    // this frame (the solver asks for the same steps over and over).
    targetPath_.fill([&](int steps) { return Vec2{target.x, motion.predict(steps) + partAbove}; });
    const TargetPath& targetAt = targetPath_;
    const bool right = target.x > from.x;
    // The full draw on the low arc, the quickest; round an obstacle, the quickest of the
    // draws and arcs whose path keeps clear of it.
    float draw = kDraw;
    std::optional<ShotPlan> plan =
        solver.solve(from, speedOf(draw), right, targetAt, false, &solveHints_[0]);
    bool clear = true;
    if (!pieces_.empty()) {
        const auto blocked = [this](Vec2 p, int n) { return inObstacle(p, n); };
        clear = plan && solver.pathClear(from, speedOf(draw), right, plan->angle + aimError_,
                                         plan->steps - 2, blocked);
        if (!clear) {
            std::optional<ShotPlan> best;
            float bestDraw = draw;
            static_assert(std::size(kObstacleDraws) * 2 + 1 == std::size(decltype(solveHints_){}));
            SolveHint* hint = &solveHints_[1];
            for (float d : kObstacleDraws) {
                for (bool high : {false, true}) {
                    SolveHint& h = *hint++;
                    // Out of reach on the low arc, out of reach on the high one.
                    if (high && (&h - 1)->nothingOver) continue;
                    const auto p = solver.solve(from, speedOf(d), right, targetAt, high, &h);
                    if (!p || (best && p->steps >= best->steps)) continue;
                    if (solver.pathClear(from, speedOf(d), right, p->angle + aimError_,
                                         p->steps - 2, blocked)) {
                        best = p;
                        bestDraw = d;
                    }
                }
            }
            if (best) {
                plan = best;
                draw = bestDraw;
                clear = true;
            }
        }
    }
    if (std::fabs(drag_.length() - draw) > 0.5f) {
        drag_ = drag_ * (draw / std::max(drag_.length(), 1e-3f));
        settledFrames_ = 0;
    }
    // Out of reach: the longest throw.
    const float solved = plan ? plan->angle : 45 * kDeg;
    const float angle = solved + aimError_;
    const Vec2 wanted{(right ? 1.0f : -1.0f) * std::cos(angle), std::sin(angle)};

    const float error = wrapRadians(headingOf(wanted) - headingOf(pointing));
    if (gestureFrames_ > 1) {
        settledFrames_ = std::fabs(error) < kAimTolerance ? settledFrames_ + 1 : 0;
    }
    const bool ready = clear && gestureFrames_ >= kShortestHold && settledFrames_ >= kSettledFrames;
    if (ready || gestureFrames_ >= (pieces_.empty() ? kLongestHold : kLongestHoldBlocked)) {
        release(input);
        return;
    }
    // The first move puts the drag on; the next ones turn it by the error seen.
    if (gestureFrames_ > 1) drag_ = rotated(drag_, error * kSteerGain);
    input.pointers.push_back({engine::PointerPhase::Move, 1, pointerAt(drag_)});
}

void AutoPlayer::release(engine::FrameInput& input) {
    const ArcherMan* archer = ArcherMan::instance;
    const CanvasScript* cs = CanvasScript::instance;
    const float sx = cs && cs->sx > 0 ? cs->sx : 1.0f;
    const float sy = cs && cs->sy > 0 ? cs->sy : 1.0f;
    input.pointers.push_back(
        {engine::PointerPhase::Up, 1, pressAt_ + Vec2{drag_.x / sx, drag_.y / sy}});
    int arrows = archer && archer->rg2D ? 1 : 0;
    if (archer) {
        for (const auto& extra : archer->rg2DEx) arrows += extra ? 1 : 0;
    }
    level_.shots += arrows;
    totalShots_ += arrows;
    gesture_ = Gesture::None;
    waitUntil_ = frame_ + 2;
}

}  // namespace bot
