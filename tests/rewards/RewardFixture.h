#pragma once
// The play scene of the game screen's tests with the wall clock pinned, and helpers to
// open a reward screen, tap its controls and read the stored progress.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/PlaySceneFixture.h"
#include "engine/Calendar.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/Progress.h"

namespace rewardtest {

using engine::DateTime;

class RewardScene : public playtest::PlayScene {
  public:
    explicit RewardScene(DateTime now, int w = 360, int h = 640)
        : PlayScene(w, h), clock(std::make_shared<engine::FixedClock>(now)) {
        rt.setClock(clock);
    }

    // Loads the play scene and runs its first frame (the home screen).
    void start() {
        load();
        frame();
    }

    // Taps the middle of `obj` as a player would: down, then up a frame later.
    void tap(const engine::GameObject& obj) {
        const auto* canvas = cs().gameObject().getComponent<engine::Canvas>();
        auto& rect = engine::uiRect(const_cast<engine::GameObject&>(obj));
        const engine::Vec2 at = canvas->canvasToScreen(rect.canvasBounds().centre());
        rt.queuePointer({engine::PointerPhase::Down, 7, at});
        frame();
        rt.queuePointer({engine::PointerPhase::Up, 7, at});
        frame();
    }

    void advance(int64_t seconds) { clock->set(engine::addSeconds(clock->now(), seconds)); }

    [[nodiscard]] int storedCoins() const {
        return Progress::read(const_cast<RewardScene*>(this)->rt.store(), Progress::coins);
    }

    std::shared_ptr<engine::FixedClock> clock;
};

inline std::string textOf(const engine::GameObject* obj) {
    const auto* t = obj ? obj->getComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string("<no label>");
}

}  // namespace rewardtest
