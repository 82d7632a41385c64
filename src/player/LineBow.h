#pragma once
// A bow's string, drawn as a polyline from the near tip (this object) through the drawing
// hand to the far tip while drawing, or straight from tip to tip at rest.

#include "engine/Component.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

class LineBow : public engine::Component {
  public:
    engine::GameObject* hand = nullptr;
    engine::LineRenderer* lineRender = nullptr;
    engine::GameObject* p2 = nullptr;

    void updateKhiKeoday();  // update while the string is drawn
    void updateWhenIdle();

    void onStart() override;
};
