#include "world/BG.h"

#include "data/CanvasSize.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

void BG::onStart() {
    engine::GameObject* parent = gameObject().parent();
    if (auto* c = parent ? parent->getComponent<engine::Canvas>() : nullptr) {
        c->referenceHeight = kCanvasHeight;  // scale factor = screen height / 1280
    }
    const int x = random().range(-1024, 1024);
    engine::uiRect(gameObject()).setAnchoredPosition({static_cast<float>(x), 0});
}
