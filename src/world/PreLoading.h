#pragma once
// The loading screen: loads the play scene in the background while a percentage and a
// sliding marker show progress for about two seconds, then switches to it. Its object is
// kept alive across scene loads; once the play scene is active its canvas is hidden so it
// does not cover the play scene.

#include <memory>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace engine {
class AsyncLoad;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

class PreLoading : public engine::Component {
  public:
    engine::Text* textPercen = nullptr;
    engine::GameObject* trPercent = nullptr;
    engine::GameObject* p1 = nullptr;
    engine::GameObject* p2 = nullptr;
    engine::Canvas* canvas = nullptr;

    // The background load of the play scene, once it has been asked for.
    [[nodiscard]] const std::shared_ptr<engine::AsyncLoad>& loadOperation() const { return load_; }

    void onCreate() override;
    void onStart() override;

  private:
    engine::Sequence loading();

    std::shared_ptr<engine::AsyncLoad> load_;
};
