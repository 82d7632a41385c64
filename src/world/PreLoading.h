#pragma once
// The loading screen: loads the play scene in the background while a percentage and a
// sliding marker show progress for about two seconds, then switches to it.

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace engine {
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

    void onCreate() override;
    void onStart() override;

private:
    engine::Sequence loading();
};
