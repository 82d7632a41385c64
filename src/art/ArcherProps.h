#pragma once
// What the archers stand on and hide behind: the floating paddle ("paddle", with its glow
// "paddle_glow") and the shield bubble ("shield_bubble").

namespace engine {
class Graphics;
}

namespace content::archer {

void drawPaddle(engine::Graphics& g);
void drawShield(engine::Graphics& g);

}  // namespace content::archer
