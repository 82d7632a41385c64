#pragma once
// Signed distances to simple shapes (negative inside), the building blocks of the art the
// game paints in code: archers, icons, backdrops.

#include <vector>

#include "engine/Math.h"

namespace content::sdf {

float circle(engine::Vec2 p, engine::Vec2 c, float r);
// A box of half size `half` centred at c, its corners rounded by `radius`.
float box(engine::Vec2 p, engine::Vec2 c, engine::Vec2 half, float radius = 0);
// A capsule from a to b of radius r.
float segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float r);
// A capsule whose radius runs from ra at a to rb at b.
float taper(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float ra, float rb);
// An axis-aligned ellipse of radii r (approximate away from the outline).
float ellipse(engine::Vec2 p, engine::Vec2 c, engine::Vec2 r);
float polygon(engine::Vec2 p, const std::vector<engine::Vec2>& v);
float smoothUnion(float a, float b, float k);

}  // namespace content::sdf
