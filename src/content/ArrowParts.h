#pragma once

// The parts both archers' arrows are built from (PlayerArrow.cpp, EnemyArrow.cpp): the body
// that flies and sticks, the trail from the fletching, and the spray of blood on a hit. Each
// arrow sets its own look on top.

#include "engine/Color.h"

namespace engine {
class FixedJoint;
class GameObject;
class Graphics;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

namespace content::arrow_parts {

// A kinematic bullet body of `mass` on `root`, a thin collider ending at `point` (ahead of the
// root along +x) and the weld the arrow sticks with, left for the arrow to switch on.
engine::FixedJoint& flyingBody(engine::GameObject& root, float mass, float point);

struct TrailLook {
    float width;
    engine::Color start;
    engine::Color end;
    float minVertexDistance;
};

// A short trail that fades from `look.start` at the arrow to `look.end` behind it.
engine::TrailRenderer& trail(engine::GameObject& o, const TrailLook& look, int sortingOrder);

// A one-off burst of dark red drops, falling and fading, in world space; shape, spread and
// speed are the arrow's to set.
engine::ParticleSystem& bloodSpray(engine::GameObject& o, engine::Graphics& g, int sortingOrder);

}  // namespace content::arrow_parts
