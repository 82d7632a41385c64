#pragma once
// A triangle mesh in its object's local space: vertices (z is kept but drawing uses x and
// y), triangles as index triples, and optional texture coordinates (0..1 from the
// bottom-left of the texture; values past 1 repeat it), vertex colours and normals, each
// one per vertex when present. Every change gives a new version (unique across meshes), so
// renderers can cache what they derive from it.

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"

namespace engine {

class Mesh {
  public:
    Mesh();
    void clear();

    void setVertices(std::vector<Vec3> vertices);
    void setTriangles(std::vector<int> triangles);
    void setUV(std::vector<Vec2> uv);
    void setColors(std::vector<Color> colors);
    void setNormals(std::vector<Vec3> normals);

    [[nodiscard]] const std::vector<Vec3>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<int>& triangles() const { return triangles_; }
    [[nodiscard]] const std::vector<Vec2>& uv() const { return uv_; }
    [[nodiscard]] const std::vector<Color>& colors() const { return colors_; }
    [[nodiscard]] const std::vector<Vec3>& normals() const { return normals_; }

    [[nodiscard]] uint64_t version() const { return version_; }
    // Whole triples of indices, every one naming a vertex.
    [[nodiscard]] bool valid() const;

  private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<Vec3> normals_;
    uint64_t version_;
};

}  // namespace engine
