#pragma once
// Draws a sprite on its object through the object's full world matrix, so a negative x
// scale mirrors it. The drawn colour is `color` times the material colour.

#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
  public:
    // Nothing is drawn while the sprite has no texture.
    Sprite sprite;
    Color color = Color::white();
    // Mirror the sprite on its own axes (in addition to any negative scale).
    bool flipX = false;
    bool flipY = false;

    // The four corners in world space (bottom-left, bottom-right, top-right, top-left of
    // the unflipped sprite).
    void worldCorners(Vec2 out[4]) const;

    void render(RenderContext& ctx) override;
};

}  // namespace engine
