#pragma once
// Builds a ramp as three generated meshes (body, top lid, bottom strip) and a polygon
// collider around the lid, from a width and two heights.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class MeshRenderer;
struct Mesh;
}  // namespace engine

class GenRamp : public engine::Component {
public:
    float width = 6;
    float h1 = 0;
    float h2 = 0;
    bool isLeftRight = false;
    std::vector<engine::Vec3> _vertexArray;

    void reGenRamp(float width, float h1, float h2, bool isLR);
    void setColor(float deepColor);

    void onCreate() override;
};
