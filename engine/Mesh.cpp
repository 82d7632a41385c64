#include "engine/Mesh.h"

#include <utility>

namespace engine {
namespace {
// Versions come from one counter for all meshes, so a new mesh that happens to reuse a
// freed mesh's address never looks like the old one to a renderer's cache.
uint64_t nextVersion() {
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Mesh::Mesh() : version_(nextVersion()) {}

void Mesh::clear() {
    vertices_.clear();
    triangles_.clear();
    uv_.clear();
    colors_.clear();
    normals_.clear();
    version_ = nextVersion();
}

void Mesh::setVertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    version_ = nextVersion();
}

void Mesh::setTriangles(std::vector<int> triangles) {
    triangles_ = std::move(triangles);
    version_ = nextVersion();
}

void Mesh::setUV(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    version_ = nextVersion();
}

void Mesh::setColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    version_ = nextVersion();
}

void Mesh::setNormals(std::vector<Vec3> normals) {
    normals_ = std::move(normals);
    version_ = nextVersion();
}

bool Mesh::valid() const {
    if (triangles_.size() % 3 != 0) return false;
    const auto n = static_cast<int>(vertices_.size());
    for (int i : triangles_) {
        if (i < 0 || i >= n) return false;
    }
    return true;
}

}  // namespace engine
