#pragma once
// Builds a ramp as three generated meshes (body, top lid, bottom strip) and a polygon
// collider around the lid, from a width and two heights.
//
// The object that carries it has a mesh filter and mesh renderer (the body), a polygon
// collider (the lid's outline: the solid part of the ramp), child 0 with a mesh filter and
// mesh renderer (the lid) and child 1 with the same (the bottom strip). The ramp spans x
// from -width to +width in its own space; the top surface runs from height h1 at the left
// end to h2 at the right end. Every vertex has z = 0, every normal faces the camera, and
// every triangle winds clockwise as seen from the camera.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

class GenRamp : public engine::Component {
  public:
    float width = 6;
    float h1 = 0;
    float h2 = 0;
    // Stored by reGenRamp; the geometry does not use it.
    bool isLeftRight = false;
    // The body's four vertices, kept after each build.
    std::vector<engine::Vec3> _vertexArray;
    // The own mesh holder, taken at creation, and the body mesh it holds (reused by every
    // rebuild; the lid and the strip get new meshes each time).
    engine::MeshFilter* mf = nullptr;
    std::shared_ptr<engine::Mesh> mesh;

    void reGenRamp(float width, float h1, float h2, bool isLR);
    // Tints the body, the lid and the bottom strip with grey level deepColor.
    void setColor(float deepColor);

    void onCreate() override;

  private:
    void buildLid();
    void buildBody();
    void buildBottom();
};
