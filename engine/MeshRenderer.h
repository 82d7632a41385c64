#pragma once
// Draws the mesh of its object's MeshFilter through the object's world matrix, with its
// own material: colour tint (times the vertex colours unless the material turns them
// off) and texture. Texture coordinates beyond 0..1 repeat the texture (SDL cannot wrap):
// the mesh is drawn with a cached texture holding every repeat it spans, or, for render
// textures and huge repeat counts, cut along the texture's edges once per mesh change.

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
    bool piecesBuilt_ = false;
    Vec2 tileOrigin_;
    int tilesX_ = 1;
    int tilesY_ = 1;
    const Texture* tiledBase_ = nullptr;
    Texture* tiled_ = nullptr;
    bool warned_ = false;
    std::vector<LocalVertex> pieces_;
    std::vector<int> pieceIndices_;
    std::vector<Vertex> scratch_;
};

}  // namespace engine
