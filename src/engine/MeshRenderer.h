#pragma once
// Draws the mesh of its object's MeshFilter through the object's world matrix, with its
// own material: colour tint (times the vertex colours unless the material turns them
// off) and texture. Texture coordinates beyond 0..1 repeat the texture: the mesh is cut
// along the texture's edges once per mesh change, since SDL clamps coordinates.

#include <cstdint>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class Mesh;

class MeshRenderer : public Renderer {
  public:
    // The mesh drawn: the MeshFilter's on the same object (null when there is none).
    [[nodiscard]] Mesh* mesh() const;

    void render(RenderContext& ctx) override;

  private:
    struct LocalVertex {
        Vec2 position;
        Vec2 uv;
        Color color;
    };
    // Cuts the mesh into pieces that each lie in one repeat of the texture.
    void buildRepeated(const Mesh& mesh);

    const Mesh* cachedMesh_ = nullptr;
    uint64_t cachedVersion_ = 0;
    bool cachedRepeat_ = false;
    bool warned_ = false;
    std::vector<LocalVertex> pieces_;
    std::vector<int> pieceIndices_;
    std::vector<Vertex> scratch_;
};

}  // namespace engine
