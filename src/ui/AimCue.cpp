/*
 * Each frame, derives one state from the drag marker, the touch, the shot energy and the archer's
 * draw, then sets the meter's place, fill, colour and caption from that state. The word for a
 * release without a shot runs separately: releaseNotShot() places it and starts its countdown, and
 * onUpdate() moves, fades and finally hides it. A new miss restarts the same word, as there is one
 * label.
 */
#include "ui/AimCue.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/ArcherMan.h"
#include "player/TouchPad.h"
#include "ui/CanvasScript.h"

namespace {

const engine::Color kShortColor = engine::Color::hex(0xb8c2d1);
const engine::Color kDrawColor = engine::Color::hex(0xffa62b);
const engine::Color kFullColor = engine::Color::hex(0x5fe06d);
const engine::Color kWaitColor = engine::Color::hex(0x7d8799);

}  // namespace

const char* AimCue::missText(Miss why) {
    return why == Miss::TooShort ? "TOO SHORT" : "NOT READY";
}

void AimCue::releaseNotShot(Miss why, engine::Vec3 at) {
    if (!missWord) return;
    missWord->setText(missText(why));
    engine::GameObject& word = missWord->gameObject();
    word.setLocalPosition(at + aboveFinger);
    word.setActive(true);
    missLeft_ = kMissSeconds;
}

void AimCue::onUpdate() {
    const CanvasScript* cs = CanvasScript::instance;
    const ArcherMan* archer = ArcherMan::instance;
    const TouchPad* pad = TouchPad::Instance;
    const bool drawing = cs && cs->p2 && cs->p2->activeSelf() && archer && pad && pad->touched;
    if (!drawing) {
        // The order of these tests matters. Unfilled energy comes before draw strength, so even a
        // full draw reads as NotReady until the fill reaches 1. A draw of exactly kMinShotDraw
        // still counts as Short.
        state_ = State::Hidden;
    } else if (cs->imgFillProcess && cs->imgFillProcess->fillAmount < 1) {
        state_ = State::NotReady;
    } else if (archer->dist >= ArcherMan::kFullDraw) {
        state_ = State::Full;
    } else if (archer->dist > ArcherMan::kMinShotDraw) {
        state_ = State::Drawing;
    } else {
        state_ = State::Short;
    }
    if (meter) {
        meter->setActive(state_ != State::Hidden);
        if (state_ != State::Hidden) {
            meter->setLocalPosition(cs->p2->localPosition() + aboveFinger);
            // NotReady is reached only with imgFillProcess present, so it needs no second check
            // here. Otherwise the fill is the draw as a share of kFullDraw, capped at 1 for a
            // longer pull.
            const float share = state_ == State::NotReady
                                    ? cs->imgFillProcess->fillAmount
                                    : std::clamp(archer->dist / ArcherMan::kFullDraw, 0.0f, 1.0f);
            // The full draw beats gently so the thumb can feel where to stop.
            const float beat =
                state_ == State::Full
                    ? 1 + 0.06f * std::sin(static_cast<float>(time().realtime()) * 14)
                    : 1.0f;
            meter->setLocalScale({beat, beat, 1});
            if (fill) {
                fill->fillAmount = share;
                fill->color = state_ == State::NotReady  ? kWaitColor
                              : state_ == State::Full    ? kFullColor
                              : state_ == State::Drawing ? kDrawColor
                                                         : kShortColor;
            }
            if (caption) {
                caption->setText(state_ == State::NotReady ? "WAIT"
                                 : state_ == State::Full   ? "FULL"
                                 : state_ == State::Short  ? "PULL"
                                                           : "");
            }
        }
    }
    if (missWord && missWord->gameObject().activeSelf()) {
        // Real time: it also goes while a hint holds the game.
        missLeft_ -= time().unscaledDeltaTime();
        engine::GameObject& word = missWord->gameObject();
        const float age = kMissSeconds - missLeft_;
        word.setLocalPosition(word.localPosition() +
                              engine::Vec3{0, 40 * time().unscaledDeltaTime(), 0});
        // Fully opaque until the last quarter second, then fading evenly: with 0.125 seconds left
        // the alpha is 0.5.
        missWord->color.a = std::clamp(missLeft_ / 0.25f, 0.0f, 1.0f);
        // The word swells from 0.8 towards 1.1 in the first 0.12 seconds, drops to 1.06 there, and
        // settles at 1.0 from 0.3 seconds on.
        const float pop = age < 0.12f ? 0.8f + age / 0.12f * 0.3f : 1.1f - std::min(age, 0.3f) / 3;
        word.setLocalScale({pop, pop, 1});
        if (missLeft_ <= 0) word.setActive(false);
    }
}
