#include "world/PreLoading.h"

#include <string>

#include "data/CanvasSize.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "services/AdManager.h"

namespace {

constexpr float kReferenceHeight = kCanvasHeight;
constexpr float kShowSeconds = 2;

}  // namespace

void PreLoading::onCreate() {
    // The canvas scales by screen height / 1280.
    if (canvas) canvas->referenceHeight = kReferenceHeight;
}

void PreLoading::onStart() {
    runtime().dontDestroyOnLoad(gameObject());
    startSequence(loading());
}

engine::Sequence PreLoading::loading() {
    float t = 0;
    if (textPercen) textPercen->setText("0%");
    co_await engine::waitEndOfFrame();

    load_ = runtime().loadSceneAsync("GamePlay");
    load_->allowSceneActivation = false;
    int shown = 0;
    while (!load_->isDone() && t < kShowSeconds) {
        const int p = static_cast<int>((load_->progress() + t * 0.5f) * 50);
        // A new text (and so a new picture of the label) only when the number changes.
        if (textPercen && p != shown) {
            textPercen->setText(std::to_string(p) + "%");
            shown = p;
        }
        if (trPercent && p1 && p2) {
            const engine::Vec3 a = p1->position();
            trPercent->setPosition(a + (p2->position() - a) * (t * 0.5f));
        }
        t += time().frameStep();
        co_await engine::waitEndOfFrame();
    }

    if (textPercen) textPercen->setText("100%");
    co_await engine::waitEndOfFrame();
    load_->allowSceneActivation = true;
    if (AdManager::Instance) AdManager::Instance->hideBanner();

    // The loading screen stays alive with its object; hide its canvas so it does not
    // cover the play scene. Only a canvas below this object is hidden here: hiding our
    // own object would end this sequence while it runs.
    if (canvas && &canvas->gameObject() != &gameObject() &&
        !gameObject().isChildOf(canvas->gameObject())) {
        canvas->gameObject().setActive(false);
    }
}
