#pragma once
// The pictures of an archer's torso and limbs, in bone space (+x along the bone, the pivot
// where the bone starts). `dim` shades the far limbs a little darker.

#include <string>

namespace engine {
class Graphics;
}

namespace content {
struct ArcherLook;
}

namespace content::archer {

void drawUpperArm(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim);
void drawForearm(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim);
void drawHand(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim);
void drawThigh(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim);
void drawShin(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim);
void drawFoot(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim);
// The torso, with the belt, the quiver and the cape of its look.
void drawBody(engine::Graphics& g, const std::string& name, const ArcherLook& l);

}  // namespace content::archer
