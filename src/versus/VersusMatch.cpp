#include "versus/VersusMatch.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "player/Arrow.h"
#include "services/SoundManager.h"
#include "versus/VersusArcher.h"

namespace {

constexpr float kCanvasWidth = 720;
constexpr float kCanvasHeight = 1280;
// A hit's number: on show this long, rising this many canvas units a second.
constexpr float kNumberSeconds = 0.9f;
constexpr float kNumberRise = 90;
constexpr float kNumberWidth = 300;  // as the scene builds them
constexpr engine::Color kHitColour = engine::Color::hex(0xff4040);
constexpr engine::Color kHeadShotColour = engine::Color::hex(0xffc93c);

bool isUp(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

std::string playerName(int side) {
    return "PLAYER " + std::to_string(side + 1);
}

void setFill(engine::GameObject* fill, float share) {
    if (!fill) return;
    const float s = share < 0 ? 0 : (share > 1 ? 1 : share);
    fill->setLocalScale({s, 1, 1});
}

void setText(engine::Text* label, const std::string& text) {
    if (label && label->text() != text) label->setText(text);
}

}  // namespace

void VersusMatch::onCreate() {
    backConnection_ = runtime().onBack.connect([this] { onBackKey(); });
    pauseConnection_ = runtime().onPause.connect([this] { onFocusLost(); });
    const engine::Weak<VersusMatch> self(this);
    for (VersusArcher* archer : archers) {
        if (!archer) continue;
        archer->onFallen = [self](VersusArcher& fallen) {
            if (VersusMatch* m = self.get()) m->archerFell(fallen.side);
        };
        archer->onHurt = [self](VersusArcher& hurt, int taken, bool head) {
            if (VersusMatch* m = self.get()) m->showHit(hurt, taken, head);
        };
    }
}

void VersusMatch::onDestroy() {
    runtime().onBack.disconnect(backConnection_);
    runtime().onPause.disconnect(pauseConnection_);
}

void VersusMatch::onStart() {
    time().setTimeScale(1);
    if (SoundManager::instance) SoundManager::instance->playBGMusic();
    startRound();
}

// ---- rounds ----

void VersusMatch::startRound() {
    recycleLooseArrows();
    setRampsSolid(false);
    for (VersusArcher* archer : archers) {
        if (archer) archer->startRound(fullHp, atk, def);
    }
    if (banner) banner->setActive(false);
    if (panelWinner) panelWinner->setActive(false);
    showHud();
    phase = Phase::Playing;
}

void VersusMatch::archerFell(int side) {
    if (phase != Phase::Playing) return;
    phase = Phase::Settling;
    roundWinner_ = 1 - side;
    // The round is decided: nobody draws again, and what is still in the air costs nothing.
    for (VersusArcher* archer : archers) {
        if (archer) archer->stopRound();
    }
    setRampsSolid(true);
    startSequence(coEndRound());
}

engine::Sequence VersusMatch::coEndRound() {
    co_await engine::waitSeconds(kSettleSeconds);
    const int winner = roundWinner_;
    const int round = score.nextRound();
    score.recordRound(winner);
    const std::string tally = std::to_string(score.wins[0]) + " - " + std::to_string(score.wins[1]);
    if (score.over()) {
        phase = Phase::Over;
        matchesPlayed += 1;
        if (hud) hud->setActive(false);
        setText(winnerTitle, playerName(score.winner()) + " WINS!");
        setText(winnerTitleFar, playerName(score.winner()) + " WINS!");
        setText(winnerScore, tally);
        if (panelWinner) panelWinner->setActive(true);
        co_return;
    }
    phase = Phase::Banner;
    const std::string title = "ROUND " + std::to_string(round) + ": " + playerName(winner);
    setText(bannerTitle, title);
    setText(bannerTitleFar, title);
    setText(bannerScore, tally);
    if (banner) banner->setActive(true);
    co_await engine::waitSeconds(kBannerSeconds);
    startRound();
}

void VersusMatch::rematch() {
    stopAllSequences();
    // The stop ended the hits' numbers where they were.
    for (engine::Text* number : hitNumbers) {
        if (number) number->gameObject().setActive(false);
    }
    score.reset();
    time().setTimeScale(1);
    if (panelBack) panelBack->setActive(false);
    startRound();
}

void VersusMatch::setRampsSolid(bool solid) {
    for (engine::GameObject* ramp : ramps) {
        if (auto* col = ramp ? ramp->getComponent<engine::Collider>() : nullptr) {
            col->setEnabled(solid);
        }
    }
}

void VersusMatch::recycleLooseArrows() {
    // Every arrow shot in the round goes back to the pool; those in the hands stay.
    std::vector<Arrow*> loose;
    scene().forEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        Arrow* a = o.getComponent<Arrow>();
        if (!a) return;
        for (const VersusArcher* archer : archers) {
            if (archer && archer->nockedArrow() && &archer->nockedArrow()->gameObject() == &o) {
                return;
            }
        }
        loose.push_back(a);
    });
    for (Arrow* a : loose) a->myRecycle();
}

void VersusMatch::showHud() {
    if (hud) hud->setActive(true);
}

void VersusMatch::onUpdate() {
    for (size_t i = 0; i < archers.size(); ++i) {
        const VersusArcher* a = archers[i];
        if (!a) continue;
        setFill(hpFill[i],
                a->hp0 > 0 ? static_cast<float>(a->hp) / static_cast<float>(a->hp0) : 0.0f);
        setFill(gaugeFill[i], a->gauge);
        setText(textWins[i], std::to_string(score.wins[i]));
        const bool playing = phase == Phase::Playing && a->alive();
        if (btnShield[i]) {
            const bool can = playing && !a->shieldUsed;
            if (btnShield[i]->interactable() != can) btnShield[i]->setInteractable(can);
        }
        if (btnFire[i]) {
            const bool can = playing && !a->fireUsed;
            if (btnFire[i]->interactable() != can) btnFire[i]->setInteractable(can);
        }
    }
}

// ---- hits ----

void VersusMatch::showHit(const VersusArcher& archer, int taken, bool head) {
    if (hitNumbers.empty() || !worldCamera) return;
    engine::Text* number = hitNumbers[nextNumber_ % hitNumbers.size()];
    nextNumber_ += 1;
    if (!number) return;
    const engine::GameObject* skull = archer.gameObject().find("bone/than/head");
    const engine::Vec3 at =
        (skull ? skull->position() : archer.gameObject().position()) + engine::Vec3{0, 0.8f, 0};
    const engine::Vec3 v = worldCamera->worldToViewportPoint(at);
    // Kept whole on the screen: an archer stands near its edge.
    const float reach = (kCanvasWidth - kNumberWidth) * 0.5f;
    const engine::Vec2 canvas{std::clamp((v.x - 0.5f) * kCanvasWidth, -reach, reach),
                              (v.y - 0.5f) * kCanvasHeight};
    number->setText(head ? "HEADSHOT!\n-" + std::to_string(taken) : "-" + std::to_string(taken));
    number->color = head ? kHeadShotColour : kHitColour;
    // Turned to face the archer's own player, as that player's strip is.
    number->gameObject().setLocalRotation(archer.side == 1 ? 180.0f : 0.0f);
    startSequence(coFloat(number, canvas));
}

engine::Sequence VersusMatch::coFloat(engine::Text* number, engine::Vec2 from) {
    engine::GameObject& o = number->gameObject();
    const engine::Weak<engine::GameObject> shown(&o);
    o.setActive(true);
    float t = 0;
    while (t < kNumberSeconds) {
        engine::GameObject* live = shown.get();
        if (!live) co_return;
        const float grow = std::min(t / 0.15f, 1.0f);
        live->setLocalScale({0.6f + 0.4f * grow, 0.6f + 0.4f * grow, 1});
        engine::uiRect(*live).setAnchoredPosition(from + engine::Vec2{0, kNumberRise * t});
        t += time().frameStep();
        co_await engine::waitFrameStep();
    }
    if (engine::GameObject* live = shown.get()) live->setActive(false);
}

// ---- the powers ----

void VersusMatch::clickShield(int side) {
    if (phase != Phase::Playing || paused() || side < 0 || side > 1) return;
    if (VersusArcher* a = archers[static_cast<size_t>(side)]) a->raiseShield();
}

void VersusMatch::clickFire(int side) {
    if (phase != Phase::Playing || paused() || side < 0 || side > 1) return;
    if (VersusArcher* a = archers[static_cast<size_t>(side)]) a->lightArrow();
}

// ---- pause, back, home ----

bool VersusMatch::paused() const {
    return isUp(panelBack);
}

void VersusMatch::clickPause() {
    if (phase == Phase::Over || paused()) return;
    time().setTimeScale(0);
    // A drag held through the pause shoots nothing when it is let go.
    for (VersusArcher* archer : archers) {
        if (archer) archer->cancelDrag();
    }
    if (panelBack) panelBack->setActive(true);
}

void VersusMatch::clickResume() {
    time().setTimeScale(1);
    if (panelBack) panelBack->setActive(false);
}

void VersusMatch::clickHome() {
    time().setTimeScale(1);
    runtime().loadScene("GamePlay");
}

void VersusMatch::onBackKey() {
    if (paused()) {
        clickResume();
    } else if (isUp(panelWinner)) {
        clickHome();
    } else {
        clickPause();
    }
}

void VersusMatch::onFocusLost() {
    if (phase == Phase::Over || paused()) return;
    clickPause();
}

void VersusMatch::dump(nlohmann::json& out) const {
    static constexpr const char* kPhases[] = {"playing", "settling", "banner", "over"};
    out["phase"] = kPhases[static_cast<int>(phase)];
    out["round"] = score.nextRound();
    out["roundsPlayed"] = score.roundsPlayed;
    out["wins"] = {score.wins[0], score.wins[1]};
    out["winner"] = score.winner();
    out["matchesPlayed"] = matchesPlayed;
    out["paused"] = paused();
}
