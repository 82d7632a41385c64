#pragma once
// Textures drawn by code at start-up, for content that needs soft shapes without image
// files: round particles and glows, rounded panels, vertical gradients. Each is made once
// per name and cached by Graphics; asking again returns the same texture.

#include <string>

#include "engine/Color.h"

namespace engine {

class Graphics;
class Texture;

namespace ProceduralTextures {

// A white disc on transparent, `size` pixels across. `hardness` 1 gives a crisp edge
// (one pixel of smoothing), 0 a glow that fades from the centre.
Texture& softCircle(Graphics& graphics, int size = 64, float hardness = 0.5f);
// A white rounded rectangle on transparent, with corners of `radius` pixels and a one
// pixel smoothed edge.
Texture& roundedRect(Graphics& graphics, int width, int height, int radius);

// Coverage of the pixel whose centre is (px, py) by those shapes (exposed for tests).
float circleCoverage(float px, float py, float size, float hardness);
float roundedRectCoverage(float px, float py, float width, float height, float radius);

}  // namespace ProceduralTextures

}  // namespace engine
