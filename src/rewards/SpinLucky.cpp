#include "rewards/SpinLucky.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"

namespace {

constexpr float kDeceleration = 200;   // degrees per second, per second
constexpr float kPointerReturn = 350;  // degrees per second
constexpr float kPointerMax = 45;      // degrees
constexpr float kTickEvery = 45;       // degrees of disc turn between ticks

}  // namespace

int SpinLucky::counterAt(float a) {
    return static_cast<int>(std::fabs(a - 22.5f + 180.0f) / 45.0f) % 8;
}

void SpinLucky::newSpeed() {
    // One of 800, 830 ... 1070 degrees per second.
    dangle = static_cast<float>(random().range(0, 10)) * 30.0f + 800.0f;
}

void SpinLucky::onStart() {
    lastAngle = 0;
    angle = 0;
    newSpeed();
    if (diaquay) {
        for (size_t i = 0; i < diaquay->childCount() && i < luckyValue.size(); ++i) {
            if (auto* label = diaquay->child(i)->getComponent<engine::Text>()) {
                label->setText(std::to_string(luckyValue[i]));
            }
        }
    }
    isDoneRotate = true;
}

void SpinLucky::onEnable() {
    // Shown again mid-spin: that spin is over, with no result.
    isDoneRotate = true;
}

void SpinLucky::startRotate(std::function<void()> action) {
    angle = 0;
    isDoneRotate = false;
    lastAngle = 0;
    newSpeed();
    act = std::move(action);
}

void SpinLucky::clickClose() {
    if (!isDoneRotate) return;  // closing waits for the wheel to stop
    if (engine::GameObject* parent = gameObject().parent()) parent->setActive(false);
}

void SpinLucky::onUpdate() {
    if (isDoneRotate) return;
    const float t = time().frameStep();
    // Back towards rest, never past it: the deflection stays within 0..45.
    angleLay = angleLay > 0 ? std::max(angleLay - kPointerReturn * t, 0.0f) : 0.0f;
    if (dangle > 0) {
        dangle -= kDeceleration * t;
    } else {
        dangle = 0;
        isDoneRotate = true;
        counter = counterAt(angle);
        const int won = luckyValue[static_cast<size_t>(counter)];
        if (CanvasScript* cs = CanvasScript::instance) {
            cs->showToastCoin(won);
            // The toast announces coins won: they go to the balance as it shows.
            cs->updateTextCoins(won);
        }
        if (act) {
            // The action may start another spin, which replaces `act`.
            const std::function<void()> done = act;
            done();
        }
    }
    angle -= dangle * t;
    if (std::fabs(angle - lastAngle) > kTickEvery) {
        lastAngle = angle;
        angleLay = std::min(angleLay + 2 * dangle * t, kPointerMax);
        if (SoundManager* sound = SoundManager::instance) sound->playSoundEffect(sound->clip);
    }
    if (diaquay) diaquay->setLocalRotation(angle);
    if (layquay) layquay->setLocalRotation(angleLay);
}

void SpinLucky::dump(nlohmann::json& out) const {
    out["angle"] = angle;
    out["dangle"] = dangle;
    out["counter"] = counter;
    out["angleLay"] = angleLay;
    out["isDoneRotate"] = isDoneRotate;
}
