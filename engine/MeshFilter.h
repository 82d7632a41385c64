#pragma once
// Holds the mesh of its object; the object's MeshRenderer draws it. Meshes are shared
// pointers so a mesh can be reused by a rebuild or shared between objects.

#include <memory>

#include "engine/Component.h"
#include "engine/Mesh.h"

namespace engine {

class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
